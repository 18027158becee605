#include "cconfig.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

#include "core/cfilesaver.h"
#include "core/cnameorder.h"
#include "logger/clogger.h"
#include "player/playutils.h"
#include "utils.h"

#ifndef KORVANE_PASSWORD_KEY
#error "KORVANE_PASSWORD_KEY must come from the build (CMake cache variable of the same name)"
#endif

namespace {

// The scrambling key of stored passwords: six ASCII characters, a setting of
// the build so that it is not written into the sources.
constexpr char kPasswordKey[] = KORVANE_PASSWORD_KEY;
static_assert(sizeof(kPasswordKey) == 7, "the password key has six characters");

constexpr bool isPlainAscii(const char* text)
{
    return *text == '\0' || ((static_cast<unsigned char>(*text) & 0x80) == 0 && isPlainAscii(text + 1));
}
// A byte outside ASCII would be sign-extended into the high bits of a unit.
static_assert(isPlainAscii(kPasswordKey), "the password key is ASCII");

// Our own files are small; anything larger is not ours and is not read.
constexpr qint64 kMaxJsonFileBytes = 1024 * 1024;
constexpr qint64 kMaxVersionFileBytes = 64 * 1024;

const QString kConfigFileName = QStringLiteral("/config.json");
const QString kFlagFileName = QStringLiteral("/flag.json");

enum class EJsonRead { Missing, Read, Bad };

// Reads a whole JSON file of ours. A file that cannot be opened, is larger
// than ours ever are, or is not a JSON object is Bad and leaves `obj` empty.
EJsonRead readJsonFile(const QString& path, QJsonObject& obj)
{
    obj = QJsonObject();
    QFile file(path);
    if (!file.exists()) {
        return EJsonRead::Missing;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > kMaxJsonFileBytes) {
        return EJsonRead::Bad;
    }
    // Decoded as UTF-8 text first: a stray byte that is not UTF-8 (a file
    // edited by hand) becomes a replacement character instead of making the
    // whole file unreadable, which would drop every remembered account.
    const QByteArray data = QString::fromUtf8(file.read(kMaxJsonFileBytes)).toUtf8();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return EJsonRead::Bad;
    }
    obj = doc.object();
    return EJsonRead::Read;
}

// The flag file's older contract: missing or unopenable gives false, any
// other trouble an empty object.
bool readJsonObject(const QString& path, QJsonObject& obj)
{
    const EJsonRead result = readJsonFile(path, obj);
    return result == EJsonRead::Read || (result == EJsonRead::Bad && QFileInfo(path).isReadable());
}

// Moves a config file that could not be read out of the way, so that no
// later save replaces it: "<name>.bad", or "<name>.bad.<n>" when that is
// taken. The copy stays readable by the owner only (it holds the accounts).
// Only for a regular file: a folder would lose its search bit to that mode.
QString moveAside(const QString& path)
{
    QString target = path + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(target) && n < 100; ++n) {
        target = path + QStringLiteral(".bad.") + QString::number(n);
    }
    if (QFileInfo::exists(target) || !QFile::rename(path, target)) {
        return QString();
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

// Whether something other than a regular file (a folder, a link, a pipe)
// holds the name; such a thing is never replaced, renamed or given a mode.
bool isOtherThanFile(const QString& path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The configuration folder holds the remembered accounts, the log and the
// lock: the folders below Documents that the client creates are its owner's
// only, and so is the configuration folder itself (older versions left it
// readable by everyone). Documents is the user's and keeps its usual mode.
void makeOwnerOnlyFolder(const QString& documents, const QString& path)
{
    if (!QFileInfo::exists(documents)) {
        QDir().mkpath(documents);
    }
    QString folder = documents;
    for (const QString& part : path.mid(documents.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        folder += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
            return;
        }
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat st{};
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0) {
        ::chmod(name.constData(), 0700);
    }
}

struct EditionTexts
{
    const char* applicationName;
    const char* folderSuffix;
    const char* softName; // translated under the context QObject
    const char* logo;
    const char* companyName; // translated under the context QObject
    const char* companyUrl;
};

const EditionTexts& editionTexts(int edition)
{
    static const char* const kLogo = ":/res/res/image/title/applogo.svg";
    static const EditionTexts kEditions[] = {
        /* 0 */ {"Korvane", "/Korvane/config", QT_TRANSLATE_NOOP("QObject", "Korvane"), kLogo, "", ""},
        /* 1 */ {"Korvane", "/Marrowin/Korvane/config", QT_TRANSLATE_NOOP("QObject", "FenwarraKorvane"), kLogo,
                 QT_TRANSLATE_NOOP("QObject", "Marrowin Cloud Technology Co."),
                 "https://www.marrowin.example> www.marrowin.example"},
        /* 2 */ {"Tavimor", "/Velstra/Tavimor/config", QT_TRANSLATE_NOOP("QObject", "Orlenta V1.1"),
                 ":/res/res/image/title/velstra_app_png.png", QT_TRANSLATE_NOOP("QObject", "Velstra Co."), ""},
        /* 3 */ {"Korvane", "/Korvane/config", QT_TRANSLATE_NOOP("QObject", "Ostrelle可视化管理软件"), kLogo,
                 QT_TRANSLATE_NOOP("QObject", "Darnvik Technology Co."),
                 "https://www.darnvik.example> www.darnvik.example"},
        /* 4 */ {"Korvane", "/Korvane/config", QT_TRANSLATE_NOOP("QObject", "Korvane"), kLogo, "", ""},
        /* 5 */ {"Korvane", "/Korvane/config", QT_TRANSLATE_NOOP("QObject", "Sivrane"), kLogo, "", ""},
        /* 6 */ {"Quellis", "/Quellis/config", QT_TRANSLATE_NOOP("QObject", "PelluskKorvane"),
                 ":/res/res/image/title/Pellusk_logo.png", QT_TRANSLATE_NOOP("QObject", "Sendrake Technology Co."),
                 "https://www.sendrake.example> www.sendrake.example"},
        /* 7 */ {"Korvane", "/Korvane/config", QT_TRANSLATE_NOOP("QObject", "Korvane"), kLogo, "", ""},
    };
    if (edition < 0 || edition >= static_cast<int>(sizeof(kEditions) / sizeof(kEditions[0]))) {
        return kEditions[0];
    }
    return kEditions[edition];
}

QString translated(const char* text)
{
    if (text == nullptr || *text == '\0') {
        return QString();
    }
    return QCoreApplication::translate("QObject", text);
}

} // namespace

CConfig* CConfig::getInstance()
{
    // Never destroyed: no save happens at exit through a destructor.
    static CConfig* const instance = new CConfig();
    return instance;
}

// ---- files ------------------------------------------------------------------

void CConfig::loadConfig()
{
    loadJsonFile();
    InitVersion();
}

bool CConfig::saveConfig()
{
    if (m_saveHeld) {
        return true; // the file that could not be read stays until the user changes something
    }
    QJsonObject obj;
    jsonDataGen(obj);
    if (!writeJsonObject(getConfigPath() + kConfigFileName, obj)) {
        qDebug() << "JsonFile <<< can't open error!";
        return false;
    }
    return true;
}

void CConfig::loadJsonFile()
{
    m_loaded = true;
    m_saveHeld = false;
    const QString path = getConfigPath() + kConfigFileName;
    QJsonObject obj;
    switch (readJsonFile(path, obj)) {
    case EJsonRead::Missing:
        return;
    case EJsonRead::Read:
        break;
    case EJsonRead::Bad: {
        if (isOtherThanFile(path)) {
            // Left as it is; the saves fail on it and the operator is told.
            LOG_OUTPUT(4, "%s is not a file; it is left as it is, settings run on defaults and are not kept",
                       qPrintable(path));
            break;
        }
        // Read as defaults, but the accounts in it are not thrown away: the
        // file is kept aside and no automatic save writes over it.
        const QString keptAs = moveAside(path);
        if (keptAs.isEmpty()) {
            LOG_OUTPUT(4, "%s cannot be read and cannot be moved aside; it is left as it is", qPrintable(path));
        } else {
            LOG_OUTPUT(4, "%s cannot be read; it was moved aside to %s", qPrintable(path), qPrintable(keptAs));
        }
        m_saveHeld = true;
        break;
    }
    }
    jsonDataParse(obj);
}

bool CConfig::isLoaded() const
{
    return m_loaded;
}

void CConfig::jsonDataGen(QJsonObject& obj) const
{
    QJsonArray users;
    for (const sLoginInfo& info : m_vLoginInfo) {
        QJsonObject user;
        user.insert(QStringLiteral("userName"), QString::fromStdString(info.userName));
        user.insert(QStringLiteral("password"), EncryptionStr(QString::fromStdString(info.password)));
        user.insert(QStringLiteral("remeberPsw"), info.remeberPsw);
        users.append(user);
    }
    obj.insert(QStringLiteral("user"), users);
    obj.insert(QStringLiteral("bPreview"), m_bScrnPreviewOpen);
    obj.insert(QStringLiteral("language"), m_pLanguage);
}

void CConfig::jsonDataParse(const QJsonObject& obj)
{
    m_vLoginInfo.clear();
    const QJsonArray users = obj.value(QStringLiteral("user")).toArray();
    for (const QJsonValue& value : users) {
        if (!value.isObject() || value.toObject().isEmpty()) {
            continue;
        }
        const QJsonObject user = value.toObject();
        sLoginInfo info;
        info.userName = user.value(QStringLiteral("userName")).toString().toStdString();
        info.password = EncryptionStr(user.value(QStringLiteral("password")).toString()).toStdString();
        info.remeberPsw = user.value(QStringLiteral("remeberPsw")).toBool(false);
        m_vLoginInfo.push_back(info);
    }
    // Only the flag: no preview stream is opened or closed while loading.
    m_bScrnPreviewOpen = obj.value(QStringLiteral("bPreview")).toBool(false);
    m_pLanguage = obj.value(QStringLiteral("language")).toString();
}

bool CConfig::GetTipDlgOpenFlag()
{
    QJsonObject obj;
    if (!readJsonObject(getConfigPath() + kFlagFileName, obj)) {
        LOG_OUTPUT(3, "can't open error!");
        return false;
    }
    return obj.value(QStringLiteral("softIsOpen")).toBool(false);
}

bool CConfig::SaveTipDlgOpenFlag(bool isOpen)
{
    QJsonObject obj;
    obj.insert(QStringLiteral("softIsOpen"), isOpen);
    // A failure is logged (one warning) by the saver.
    return writeJsonObject(getConfigPath() + kFlagFileName, obj);
}

void CConfig::setSaveFailedHandler(SaveFailedHandler handler)
{
    m_saveFailed = std::move(handler);
}

// Replaces the file in one step, readable by the owner only: it holds the
// remembered accounts. A failed save keeps the old file and is told to the
// handler.
bool CConfig::writeJsonObject(const QString& path, const QJsonObject& obj) const
{
    QString reason;
    bool saved = false;
    const QFileInfo info(path);
    if (isOtherThanFile(path) && !info.isFile() && !info.isDir()) {
        // A pipe, a socket or a broken link: the saver would replace it. A
        // folder the saver refuses itself; a link to a file is written
        // through, as always.
        reason = QStringLiteral("not a regular file");
        LOG_OUTPUT(3, "%s not saved, the previous file is kept: %s", qPrintable(QDir::toNativeSeparators(path)),
                   qPrintable(reason));
    } else {
        saved = CFileSaver::save(path, QJsonDocument(obj).toJson(QJsonDocument::Indented),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner, &reason);
    }
    if (!saved && m_saveFailed) {
        m_saveFailed(path, reason);
    }
    return saved;
}

QString CConfig::getConfigPath() const
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = documents + QLatin1String(editionTexts(VERSION_TYPE).folderSuffix);
    // A failure is not reported here: the file operations in it then fail.
    makeOwnerOnlyFolder(documents, path);
    return path;
}

void CConfig::InitVersion()
{
    // The version comes from the build; an installation may still give its
    // own code in softversion/softVersion.txt. Nothing is written here: the
    // working directory may be a checkout or read-only.
    _version = GetApplicationName() + QLatin1Char('_') + QStringLiteral(KORVANE_VERSION);
    QFile file(QDir(GetInstallPath()).absoluteFilePath(QStringLiteral("softversion/softVersion.txt")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QString version = GetApplicationName();
    QTextStream in(file.read(kMaxVersionFileBytes));
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.contains(QLatin1String("softcode"))) {
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        QString code = colon < 0 ? line : line.mid(colon + 1);
        code.remove(QLatin1Char('"'));
        version += QLatin1Char('_') + code;
    }
    _version = version;
}

QString CConfig::GetVersionName() const
{
    return _version;
}

QString CConfig::GetInstallPath() const
{
    return QDir::currentPath();
}

// ---- remembered accounts ----------------------------------------------------

void CConfig::addUpdateUserInfo(sLoginInfo& info)
{
    const auto same = std::find_if(m_vLoginInfo.begin(), m_vLoginInfo.end(),
                                   [&info](const sLoginInfo& known) { return known.userName == info.userName; });
    if (same != m_vLoginInfo.end()) {
        m_vLoginInfo.erase(same);
    }
    m_vLoginInfo.insert(m_vLoginInfo.begin(), info);
    m_saveHeld = false;
    const size_t limit = static_cast<size_t>(std::max(0, m_maxAccountRecoder));
    if (m_vLoginInfo.size() > limit) {
        m_vLoginInfo.resize(limit);
    }
    saveConfig();
}

bool CConfig::deleteUserInfo(std::string userName)
{
    const auto it = std::find_if(m_vLoginInfo.begin(), m_vLoginInfo.end(),
                                 [&userName](const sLoginInfo& known) { return known.userName == userName; });
    if (it == m_vLoginInfo.end()) {
        return false;
    }
    m_vLoginInfo.erase(it);
    m_saveHeld = false;
    saveConfig();
    return true;
}

QStringList CConfig::getUserNameList() const
{
    QStringList names;
    for (const sLoginInfo& info : m_vLoginInfo) {
        names.append(QString::fromStdString(info.userName));
    }
    return names;
}

std::string CConfig::getUserPassword(std::string userName) const
{
    for (const sLoginInfo& info : m_vLoginInfo) {
        if (info.userName == userName) {
            return info.password;
        }
    }
    return std::string();
}

bool CConfig::getRemberPassword(std::string userName) const
{
    for (const sLoginInfo& info : m_vLoginInfo) {
        if (info.userName == userName) {
            return info.remeberPsw;
        }
    }
    return false;
}

QString CConfig::GetCurUserName() const
{
    return m_vLoginInfo.empty() ? QString() : QString::fromStdString(m_vLoginInfo.front().userName);
}

QString CConfig::GetCurUserPassword() const
{
    return m_vLoginInfo.empty() ? QString() : QString::fromStdString(m_vLoginInfo.front().password);
}

void CConfig::setMaxAccountRecoder(int maxNum)
{
    m_maxAccountRecoder = maxNum;
}

// ---- current login ----------------------------------------------------------

void CConfig::setSessionPassword(const QString& password)
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    m_sessionPassword = password;
}

QString CConfig::GetSessionPassword() const
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    return m_sessionPassword;
}

void CConfig::setLoginInfo(const sManagerLoginInfo& loginInfo)
{
    sManagerLoginInfo info = loginInfo;
    if (info.role == e_root_user) {
        KorvaneRights& r = info.moduleRights;
        r.scrnRights = e_all_right;
        r.matrixRights = e_all_right;
        r.centerCtrlRights = e_all_right;
        r.ipcCtrlRights = e_all_right;
        r.signalRights = e_all_right;
        r.IPCRights = e_all_right;
        r.scrnCtrlRights = e_all_right;
        r.kvmCtrlRights = e_all_right;
        r.permissionRights = e_all_right;
        r.deviceStatusRights = e_all_right;
        r.loginRights = true;
    }
    std::lock_guard<std::mutex> lock(m_loginMutex);
    m_loginInfo = info;
}

sManagerLoginInfo CConfig::getLoginInfo() const
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    return m_loginInfo;
}

int CConfig::GetUserRole() const
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    return m_loginInfo.role;
}

qint64 CConfig::getUserID() const
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    return m_loginInfo.userID;
}

KorvaneRights CConfig::getModuleRights() const
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    return m_loginInfo.moduleRights;
}

void CConfig::setModuleRights(const KorvaneRights& rights)
{
    std::lock_guard<std::mutex> lock(m_loginMutex);
    m_loginInfo.moduleRights = rights;
}

// ---- settings ---------------------------------------------------------------

bool CConfig::isScrnPreveiewOpen() const
{
    return m_bScrnPreviewOpen;
}

void CConfig::setScrnPreviewOpen(bool bOpen)
{
    m_bScrnPreviewOpen = bOpen;
    m_saveHeld = false;
    std::vector<qint64> ids;
    getIPCSignalIdList(ids, false);
    for (qint64 id : ids) {
        if (bOpen) {
            addSignal(id);
        } else {
            deleteSignal(id);
        }
    }
}

QString CConfig::GetLanguageType() const
{
    return m_pLanguage;
}

void CConfig::SetLanguageType(QString language)
{
    m_pLanguage = language;
}

QString CConfig::languageForLocale(const QLocale& locale)
{
    const bool chineseInChina = locale.language() == QLocale::Chinese && locale.country() == QLocale::China;
    return chineseInChina ? QStringLiteral("CN") : QStringLiteral("EN");
}

// ---- edition ----------------------------------------------------------------

int CConfig::GetVersionType() const
{
    return VERSION_TYPE;
}

QString CConfig::GetApplicationName() const
{
    return QLatin1String(editionTexts(VERSION_TYPE).applicationName);
}

QString CConfig::GetSoftName() const
{
    return translated(editionTexts(VERSION_TYPE).softName);
}

QString CConfig::GetSoftLogoImgPath() const
{
    return QLatin1String(editionTexts(VERSION_TYPE).logo);
}

QString CConfig::GetCompanyName() const
{
    return translated(editionTexts(VERSION_TYPE).companyName);
}

QString CConfig::GetCompanyUrl() const
{
    return QLatin1String(editionTexts(VERSION_TYPE).companyUrl);
}

// ---- readings ---------------------------------------------------------------

void CConfig::LoadPinyinTable()
{
    CNameOrder::loadReadings();
}

QString CConfig::GetPinYinFirstLetter(const QString& hanzi) const
{
    return CNameOrder::firstLetter(hanzi);
}

// ---- scrambling -------------------------------------------------------------

QString CConfig::EncryptionStr(QString str)
{
    constexpr int keyLength = static_cast<int>(sizeof(kPasswordKey) - 1);
    for (int i = 0; i < str.size(); ++i) {
        str[i] = QChar(static_cast<ushort>(str.at(i).unicode() ^ static_cast<ushort>(kPasswordKey[i % keyLength])));
    }
    return str;
}

#ifndef KORVANE_ONVIF_USER
#error "KORVANE_ONVIF_USER must come from the build (CMake cache variable of the same name)"
#endif
#ifndef KORVANE_ONVIF_PASSWORD
#error "KORVANE_ONVIF_PASSWORD must come from the build (CMake cache variable of the same name)"
#endif

QString CConfig::onvifDefaultUser() const
{
    return QStringLiteral(KORVANE_ONVIF_USER);
}

QString CConfig::onvifDefaultPassword() const
{
    return QStringLiteral(KORVANE_ONVIF_PASSWORD);
}
