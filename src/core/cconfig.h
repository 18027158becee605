#pragma once
// The process-wide store of what the client keeps between runs (remembered
// accounts, preview switch, language: config.json; the dialog-shown flag of
// the single-instance check: flag.json; the version name: softVersion.txt),
// the edition of this build with its names, the current login, and the table
// of Mandarin readings that the name order uses.
//
// Threads: the current login is written by observers on the socket thread and
// read everywhere, so it sits behind m_loginMutex and leaves only as a copy.
// Everything else belongs to the GUI thread; the reading table is filled once
// at start-up, before any other thread exists, and is read-only afterwards.

#include <QHash>
#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "commonDefine.h"
#include "cprotocoldata.h"

class CConfig
{
public:
    static CConfig* getInstance();

    // Files.
    void loadConfig();
    // Writes config.json, except after a read that failed: then the file
    // stays as it was until the user changes an account or a setting. False
    // when the file could not be written (it then keeps its old content).
    bool saveConfig();
    // A config.json that cannot be read (unopenable, oversized, not a JSON
    // object) is moved aside to config.json.bad and defaults are used. One
    // that is not a regular file (a folder, say) is left where it is, as it
    // is: defaults are used and every save fails, as in a read-only folder.
    void loadJsonFile();
    bool isLoaded() const;
    void jsonDataGen(QJsonObject& obj) const;
    void jsonDataParse(const QJsonObject& obj);
    bool GetTipDlgOpenFlag();
    // False when flag.json could not be written (it keeps its old content).
    bool SaveTipDlgOpenFlag(bool isOpen);
    QString getConfigPath() const;

    // Told after each failed save of config.json or flag.json, with the file
    // and the system's reason (the saver has logged it). The shell installs
    // it to tell the operator; this store calls no widget. Called on the
    // thread that saved; an empty handler (the default) does nothing.
    using SaveFailedHandler = std::function<void(const QString& path, const QString& reason)>;
    void setSaveFailedHandler(SaveFailedHandler handler);

    void InitVersion();
    QString GetVersionName() const;
    QString GetInstallPath() const;
    // The camera account offered for cameras found by ONVIF (a build
    // setting). Never logged.
    QString onvifDefaultUser() const;
    QString onvifDefaultPassword() const;

    // Remembered accounts, most recent first.
    void addUpdateUserInfo(sLoginInfo& info);
    bool deleteUserInfo(std::string userName);
    QStringList getUserNameList() const;
    std::string getUserPassword(std::string userName) const;
    bool getRemberPassword(std::string userName) const;
    QString GetCurUserName() const;
    QString GetCurUserPassword() const;
    void setMaxAccountRecoder(int maxNum);

    // Current login (any thread).
    void setLoginInfo(const sManagerLoginInfo& loginInfo);
    sManagerLoginInfo getLoginInfo() const;
    int GetUserRole() const;
    qint64 getUserID() const;
    KorvaneRights getModuleRights() const;
    void setModuleRights(const KorvaneRights& rights);
    // Password of this session's login, held in memory only (whatever the
    // remember flag): the users page compares the operator's own password with it.
    void setSessionPassword(const QString& password);
    QString GetSessionPassword() const;

    // Settings.
    bool isScrnPreveiewOpen() const;
    void setScrnPreviewOpen(bool bOpen);
    QString GetLanguageType() const;
    void SetLanguageType(QString language);
    // "CN" for the Chinese language in China, "EN" for every other locale.
    static QString languageForLocale(const QLocale& locale);

    // Edition of this build and its texts.
    int GetVersionType() const;
    QString GetApplicationName() const;
    QString GetSoftName() const;
    QString GetSoftLogoImgPath() const;
    QString GetCompanyName() const;
    QString GetCompanyUrl() const;

    // Mandarin readings of the name order (core/cnameorder.h, which holds the
    // table): read once, on the first call of either function, any thread.
    void LoadPinyinTable();
    QString GetPinYinFirstLetter(const QString& hanzi) const;

    // Scrambles and unscrambles a stored password (one symmetric operation).
    static QString EncryptionStr(QString str);

private:
    CConfig() = default;
    CConfig(const CConfig&) = delete;
    CConfig& operator=(const CConfig&) = delete;

    const VerType VERSION_TYPE = E_Main_Ver;
    QString _version = QStringLiteral("Korvane");
    std::vector<sLoginInfo> m_vLoginInfo;
    // std::mutex: ThreadSanitizer sees its ordering (not that of QMutex).
    mutable std::mutex m_loginMutex; // guards m_loginInfo
    sManagerLoginInfo m_loginInfo;
    QString m_sessionPassword; // guarded by m_loginMutex
    bool m_bScrnPreviewOpen = false;
    int m_maxAccountRecoder = 5;
    QString m_pLanguage;
    bool m_loaded = false;
    bool m_saveHeld = false; // set by a failed read, cleared by the user's next change
    SaveFailedHandler m_saveFailed; // set at start-up, before any other thread exists

    bool writeJsonObject(const QString& path, const QJsonObject& obj) const;
};
