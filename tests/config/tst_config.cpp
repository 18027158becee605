// The configuration store: remembered accounts, scrambled passwords, the
// files and their failure cases, the version text, the current login.

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <sys/stat.h>

#include "core/cconfig.h"
#include "logcapture.h"
#include "scratchmount.h"

// Drives the one CConfig store of the process through its public calls and checks both its answers
// and the bytes, modes and names it leaves on disk. The cases share that store and a temporary
// home, so initTestCase() sets the environment before the store is first asked for. Before each
// case or data row, init() clears config.json, the copies kept aside and the accounts in memory.
// It leaves flag.json and the login alone, so cases that depend on those set or restore them
// themselves. Failed saves are checked from two sides: the handler a case installs and the
// captured log.
class tst_config : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void configFolderUnderDocuments();
    void foldersAreOwnerOnly();
    void keepsFiveMostRecent();
    void readdMovesToFront();
    void namesAreCaseSensitive();
    void handWrittenSevenTrimmedOnNextAdd();
    void deleteAccount();
    void scramblingRoundTrip();
    void zeroUnitSurvivesFile();
    void scramblingPerUnit();
    void storedFileLayout();
    void readsFileInStoredLayout();
    void brokenFilesGiveDefaults_data();
    void brokenFilesGiveDefaults();
    void unreadableFileIsKeptAside_data();
    void unreadableFileIsKeptAside();
    void otherThanFileIsLeftAlone_data();
    void otherThanFileIsLeftAlone();
    void missingFileChangesNothing();
    void filesAreOwnerOnly();
    void flagFile();
    void fullDiskKeepsFiles();
    void versionText_data();
    void versionText();
    void versionMissingFileGivesBuildVersion();
    void rootLoginGetsAllRights();
    void loginFieldsAcrossThreads();
    void languageFromLocale_data();
    void languageFromLocale();
    void editionTexts();

private:
    // Not a plain getter: getConfigPath() creates the folder when it is gone and sets it back to
    // owner-only, so each use of this path does so too.
    QString configFile() const { return m_config->getConfigPath() + "/config.json"; }
    void writeConfig(const QByteArray& text);
    // A text as the JSON writer puts it into a file, quotes and escapes included.
    static QByteArray jsonText(const QString& text)
    {
        // A string is wrapped in an array because the document takes only an array or an object at
        // its top; the brackets are then cut off. For pw the writer gives ["pw"], 6 bytes, and
        // mid(1, 4) leaves "pw" with its quotes.
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return array.mid(1, array.size() - 2);
    }
    static mode_t modeOf(const QString& path)
    {
        struct stat st{};
        // The mask drops the file type bits, so a folder gives 0700 and not 040700. A failed stat
        // gives a value with bits above 07777, which no real mode has after the mask, so a
        // comparison with an expected mode fails.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
    }
    static sLoginInfo account(const char* name, const char* password, bool remember = true);

    // Removed with all its contents when the test object ends.
    QTemporaryDir m_home;
    // Not owned: the process-wide instance, fetched in initTestCase() once the environment is set.
    CConfig* m_config = nullptr;
    LogCapture m_log;
};

void tst_config::initTestCase()
{
    QVERIFY(m_home.isValid());
    // A private home: the store writes below Documents and the working folder.
    qputenv("HOME", m_home.path().toUtf8());
    // With XDG_CONFIG_HOME set, Qt would look there for user-dirs.dirs, which can move Documents
    // out of the private home.
    qunsetenv("XDG_CONFIG_HOME");
    // The version cases write softversion/softVersion.txt by a relative path, so the working
    // folder has to be the private one as well.
    QVERIFY(QDir::setCurrent(m_home.path()));
    m_config = CConfig::getInstance();
    QVERIFY(m_log.start());
}

void tst_config::init()
{
    QFile::remove(configFile());
    // The pattern also finds the numbered copies, such as config.json.bad.2; one left behind would
    // change which name the next bad file gets.
    const QStringList keptAside = QDir(m_config->getConfigPath()).entryList({"config.json.bad*"}, QDir::Files);
    for (const QString& name : keptAside)
        QFile::remove(m_config->getConfigPath() + "/" + name);
    m_config->loadJsonFile(); // missing: nothing held from an earlier case
    // Loading a missing file leaves the accounts as they are (see missingFileChangesNothing), so
    // it is this empty object that clears them.
    m_config->jsonDataParse(QJsonObject());
    // The limit the expected lists of keepsFiveMostRecent and handWrittenSevenTrimmedOnNextAdd are
    // built on.
    m_config->setMaxAccountRecoder(5);
}

void tst_config::writeConfig(const QByteArray& text)
{
    QFile file(configFile());
    // A failed check leaves only this helper, not the case that called it. The file is closed at
    // the end of the function, so the text is on disk before the caller loads it.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

sLoginInfo tst_config::account(const char* name, const char* password, bool remember)
{
    sLoginInfo info;
    info.userName = name;
    info.password = password;
    info.remeberPsw = remember;
    return info;
}

void tst_config::configFolderUnderDocuments()
{
    const QString expected = m_home.path() + "/Documents/Marrowin/Korvane/config";
    // Removed first, so that the folder found below can only come from getConfigPath().
    QDir(expected).removeRecursively();
    QCOMPARE(m_config->getConfigPath(), expected);
    QVERIFY(QFileInfo(expected).isDir()); // created with its parents
}

void tst_config::foldersAreOwnerOnly()
{
    // Created below Documents: owner-only, each level; Documents keeps the
    // mode a user folder gets.
    const QString documents = m_home.path() + "/Documents";
    // Removing the topmost of our folders makes the store create all three levels again, so the
    // mode of each one is its own doing.
    QDir(documents + "/Marrowin").removeRecursively();
    const mode_t documentsMode = modeOf(documents);
    const QString path = m_config->getConfigPath();
    for (const QString& folder : {documents + "/Marrowin", documents + "/Marrowin/Korvane", path})
        QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(modeOf(documents), documentsMode);

    // A configuration folder an older version left open is tightened.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // Makes sure the folder really was opened up; otherwise the 0700 below could be the mode it
    // had all along.
    QCOMPARE(modeOf(path), mode_t(0755));
    QCOMPARE(m_config->getConfigPath(), path);
    QCOMPARE(modeOf(path), mode_t(0700));
}

void tst_config::keepsFiveMostRecent()
{
    // Each add goes to the front. At the sixth the limit of five is passed and user1, the one
    // added longest ago, falls out.
    for (int i = 1; i <= 6; ++i) {
        sLoginInfo info = account(qPrintable(QString("user%1").arg(i)), "pw");
        m_config->addUpdateUserInfo(info);
    }
    const QStringList expected{"user6", "user5", "user4", "user3", "user2"};
    QCOMPARE(m_config->getUserNameList(), expected);

    // What reached the disk is the same list.
    m_config->jsonDataParse(QJsonObject());
    // The memory was emptied just before, so a list that comes back can only be the one in the
    // file.
    m_config->loadJsonFile();
    QCOMPARE(m_config->getUserNameList(), expected);
}

void tst_config::readdMovesToFront()
{
    for (const char* name : {"a", "b", "c"}) {
        sLoginInfo info = account(name, "old");
        m_config->addUpdateUserInfo(info);
    }
    // After the loop the order is c, b, a. Adding a again takes its old entry out and puts the new
    // one in front: a, c, b. Password and remember flag are replaced together.
    sLoginInfo again = account("a", "new", false);
    m_config->addUpdateUserInfo(again);
    QCOMPARE(m_config->getUserNameList(), (QStringList{"a", "c", "b"}));
    // The password can be read back even though it was added with the remember flag off.
    QCOMPARE(m_config->getUserPassword("a"), std::string("new"));
    QCOMPARE(m_config->getRemberPassword("a"), false);
    // The account added last is also the current one.
    QCOMPARE(m_config->GetCurUserName(), QString("a"));
    QCOMPARE(m_config->GetCurUserPassword(), QString("new"));
    // An unknown name is no error: it reads as an empty password that is not remembered.
    QCOMPARE(m_config->getUserPassword("nobody"), std::string());
    QCOMPARE(m_config->getRemberPassword("nobody"), false);
}

void tst_config::namesAreCaseSensitive()
{
    sLoginInfo lower = account("admin", "1");
    sLoginInfo upper = account("Admin", "2");
    m_config->addUpdateUserInfo(lower);
    m_config->addUpdateUserInfo(upper);
    // Names matched without regard to case would leave one entry here instead of two.
    QCOMPARE(m_config->getUserNameList(), (QStringList{"Admin", "admin"}));
}

void tst_config::handWrittenSevenTrimmedOnNextAdd()
{
    QJsonArray users;
    for (int i = 1; i <= 7; ++i) {
        // The loader unscrambles what it reads, so a file written by hand has to hold the
        // scrambled form.
        users.append(QJsonObject{{"userName", QString("u%1").arg(i)},
                                 {"password", CConfig::EncryptionStr("pw")},
                                 {"remeberPsw", true}});
    }
    writeConfig(QJsonDocument(QJsonObject{{"user", users}}).toJson());
    m_config->loadJsonFile();
    // Loading does not apply the limit: all seven accounts are there, and the last one can be
    // used.
    QCOMPARE(m_config->getUserNameList().size(), 7);
    QCOMPARE(m_config->getUserPassword("u7"), std::string("pw"));

    sLoginInfo info = account("new", "x");
    m_config->addUpdateUserInfo(info);
    // Only an add trims. The new account goes in front of u1 to u7 and the list is cut to five, so
    // u5, u6 and u7 go.
    QCOMPARE(m_config->getUserNameList(), (QStringList{"new", "u1", "u2", "u3", "u4"}));
}

void tst_config::deleteAccount()
{
    sLoginInfo info = account("keep", "1");
    m_config->addUpdateUserInfo(info);
    // With the file gone, its presence after a call tells whether that call saved.
    QVERIFY(QFile::remove(configFile()));

    QVERIFY(!m_config->deleteUserInfo("nobody"));
    QVERIFY(!QFile::exists(configFile())); // no rewrite

    QVERIFY(m_config->deleteUserInfo("keep"));
    QVERIFY(m_config->getUserNameList().isEmpty());
    // A deletion that finds its account writes the file at once, even when the list is then empty.
    QVERIFY(QFile::exists(configFile()));
}

void tst_config::scramblingRoundTrip()
{
    const QString password = QStringLiteral("S3cret-密码!");
    const QString scrambled = CConfig::EncryptionStr(password);
    // One unit in, one unit out: the password has 10 UTF-16 units and so has its scrambled form.
    QCOMPARE(scrambled.size(), password.size());
    QVERIFY(scrambled != password);
    // There is no separate way back: XOR with the same key a second time restores the text.
    QCOMPARE(CConfig::EncryptionStr(scrambled), password);

    sLoginInfo info = account("user", "S3cret-密码!");
    m_config->addUpdateUserInfo(info);
    QFile file(configFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    QVERIFY(!onDisk.contains("S3cret"));
    const QJsonObject obj = QJsonDocument::fromJson(onDisk).object();
    QCOMPARE(obj.value("user").toArray().at(0).toObject().value("password").toString(), scrambled);
    // Adding an account writes the whole configuration, not just the account list.
    QVERIFY(obj.contains("bPreview"));
    QVERIFY(obj.contains("language"));

    m_config->jsonDataParse(QJsonObject());
    m_config->loadJsonFile();
    QCOMPARE(m_config->getUserPassword("user"), std::string("S3cret-密码!"));
    QCOMPARE(m_config->getRemberPassword("user"), true);
}

void tst_config::zeroUnitSurvivesFile()
{
    // Scrambling zeros gives the key itself; a password equal to the key
    // scrambles to zero units, which must survive the JSON file.
    const QString key = CConfig::EncryptionStr(QString(6, QChar(0)));
    QCOMPARE(key.size(), 6);
    // XOR of a unit with itself is 0, so the key scrambles to six zero units. They count as
    // characters of the string, which keeps its size of 6.
    QVERIFY(CConfig::EncryptionStr(key) == QString(6, QChar(0)));

    // The plain password holds no zero and passes through a C string whole. Its scrambled form
    // starts with six zero units, followed by four for the tail; code that ended the text at a
    // zero would lose all ten.
    sLoginInfo info = account("zero", qPrintable(key + "tail"));
    m_config->addUpdateUserInfo(info);
    m_config->jsonDataParse(QJsonObject());
    m_config->loadJsonFile();
    QCOMPARE(QString::fromStdString(m_config->getUserPassword("zero")), key + "tail");
}

void tst_config::scramblingPerUnit()
{
    // The key is six ASCII characters and unit i is XORed with key[i % 6],
    // counted in UTF-16 units (a character outside the BMP is two units).
    const QString key = CConfig::EncryptionStr(QString(6, QChar(0)));
    for (const QChar c : key) {
        // A zero in the key would leave every sixth unit of a password readable. Below 0x80 the
        // key changes only the low seven bits of a unit.
        QVERIFY(c.unicode() > 0 && c.unicode() < 0x80);
    }
    // 16 units: two letters, two Chinese characters, a surrogate pair at 4 and 5, then the digits
    // from 6 on. The digit 0 at index 6 meets key[0] again, and so does the digit 6 at index 12.
    // Counting characters instead of units would shift the key by one after the pair.
    const QString plain = QStringLiteral("ab密码") + QString::fromUcs4(U"\U00020000") + QStringLiteral("0123456789");
    const QString scrambled = CConfig::EncryptionStr(plain);
    QCOMPARE(scrambled.size(), plain.size());
    for (int i = 0; i < plain.size(); ++i) {
        QCOMPARE(scrambled.at(i).unicode(), ushort(plain.at(i).unicode() ^ key.at(i % 6).unicode()));
    }
}

void tst_config::storedFileLayout()
{
    // The files keep the layout the program has always written: one object,
    // indented by four blanks, keys in alphabetical order, typed values.
    sLoginInfo older = account("older", "", false);
    m_config->addUpdateUserInfo(older);
    m_config->setScrnPreviewOpen(true);
    m_config->SetLanguageType("CN");
    sLoginInfo newer = account("newer", "pw");
    // This add comes last, so the file it writes also holds the preview and language values set
    // above, and newer stands before older in the list.
    m_config->addUpdateUserInfo(newer);

    // Scrambled text may hold characters JSON has to escape, so the expected bytes take it from
    // the JSON writer instead of pasting it in raw.
    const QByteArray scrambled = jsonText(CConfig::EncryptionStr("pw"));
    const QByteArray expected = "{\n"
                                "    \"bPreview\": true,\n"
                                "    \"language\": \"CN\",\n"
                                "    \"user\": [\n"
                                "        {\n"
                                "            \"password\": " + scrambled + ",\n"
                                "            \"remeberPsw\": true,\n"
                                "            \"userName\": \"newer\"\n"
                                "        },\n"
                                "        {\n"
                                "            \"password\": \"\",\n"
                                "            \"remeberPsw\": false,\n"
                                "            \"userName\": \"older\"\n"
                                "        }\n"
                                "    ]\n"
                                "}\n";
    QFile config(configFile());
    QVERIFY(config.open(QIODevice::ReadOnly));
    QCOMPARE(config.readAll(), expected);

    m_config->SaveTipDlgOpenFlag(true);
    QFile flag(m_config->getConfigPath() + "/flag.json");
    QVERIFY(flag.open(QIODevice::ReadOnly));
    QCOMPARE(flag.readAll(), QByteArray("{\n    \"softIsOpen\": true\n}\n"));
    // init() does not touch flag.json, and otherThanFileIsLeftAlone expects the flag to read false
    // while config.json is the folder, so it is set back here.
    m_config->SaveTipDlgOpenFlag(false);
}

void tst_config::readsFileInStoredLayout()
{
    // A file as an earlier version wrote it (Windows line ends included).
    const QByteArray scrambled = jsonText(CConfig::EncryptionStr("pw"));
    writeConfig("{\r\n    \"bPreview\": true,\r\n    \"language\": \"EN\",\r\n    \"user\": [\r\n"
                "        {\r\n            \"password\": " + scrambled + ",\r\n"
                "            \"remeberPsw\": true,\r\n            \"userName\": \"admin\"\r\n        }\r\n"
                "    ]\r\n}\r\n");
    m_config->loadJsonFile();
    QCOMPARE(m_config->getUserNameList(), QStringList{"admin"});
    QCOMPARE(m_config->getUserPassword("admin"), std::string("pw"));
    QCOMPARE(m_config->getRemberPassword("admin"), true);
    QCOMPARE(m_config->isScrnPreveiewOpen(), true);
    QCOMPARE(m_config->GetLanguageType(), QString("EN"));
}

void tst_config::brokenFilesGiveDefaults_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("not JSON") << QByteArray("{ user: [") << QStringList();
    // The length is given because the first byte is zero: without it the text would end there and
    // the row would test an empty file.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01", 4) << QStringList();
    QTest::newRow("array at top") << QByteArray("[1,2,3]") << QStringList();
    // Valid JSON with a wrong type under each key. Every value falls back to its own default and
    // nothing is converted: the number 1 is not taken as true.
    QTest::newRow("user not array") << QByteArray(R"({"user": "x", "bPreview": 1, "language": 5})") << QStringList();
    // 0xE9 starts a longer UTF-8 sequence that the closing quote breaks off. The byte becomes
    // U+FFFD, and the account and the one after it are still read.
    QTest::newRow("byte that is not UTF-8")
        << QByteArray("{\"user\": [{\"userName\": \"ab\xe9\"}, {\"userName\": \"ok\"}]}")
        << QStringList{QStringLiteral("ab\uFFFD"), "ok"};
    // The number, the empty object and null give no account. The object with wrong types does: its
    // name reads as empty, hence the empty entry before ok.
    QTest::newRow("odd elements skipped")
        << QByteArray(R"({"user": [1, {}, null, {"userName": 5, "password": 7, "remeberPsw": "yes"}, {"userName": "ok"}]})")
        << QStringList{"", "ok"};
}

void tst_config::brokenFilesGiveDefaults()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    // The account, preview and language are set away from the defaults first, so that the defaults
    // found after the load cannot be values that were there before.
    sLoginInfo info = account("before", "x");
    m_config->addUpdateUserInfo(info);
    m_config->setScrnPreviewOpen(true);
    m_config->SetLanguageType("EN");

    writeConfig(text);
    m_config->loadJsonFile();
    QCOMPARE(m_config->getUserNameList(), names);
    QCOMPARE(m_config->isScrnPreveiewOpen(), false);
    QCOMPARE(m_config->GetLanguageType(), QString());
    for (const QString& name : names) {
        // In the row with odd elements the text "yes" stands for the flag; it does not count as
        // true.
        QCOMPARE(m_config->getRemberPassword(name.toStdString()), false);
    }
}

void tst_config::unreadableFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("keptAside");
    // Left without its closing brace on purpose: each row that uses it adds its own ending, so
    // only that ending or the size is wrong with the file.
    const QByteArray accounts = R"({"user": [{"userName": "kept", "password": "", "remeberPsw": false}])";
    QTest::newRow("trailing comma") << QByteArray(accounts + ",}") << true;
    QTest::newRow("array at top") << QByteArray("[1,2,3]") << true;
    // This row is well-formed JSON. The padding alone is 1 MiB, so the file is refused for its
    // length and not for its content.
    QByteArray oversized = accounts + ", \"pad\": \"";
    oversized += QByteArray(1024 * 1024, 'x') + "\"}";
    QTest::newRow("over the size limit") << oversized << true;
    // An object at the top is enough for the file to count as readable. A wrong type inside it
    // costs only that value, and the file stays in place.
    QTest::newRow("readable with odd values") << QByteArray(R"({"user": "x"})") << false;
}

void tst_config::unreadableFileIsKeptAside()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, keptAside);
    const QString badFile = configFile() + ".bad";
    writeConfig(text);
    m_config->loadJsonFile();
    QCOMPARE(m_config->getUserNameList(), QStringList());
    QCOMPARE(QFileInfo::exists(badFile), keptAside);
    if (!keptAside)
        return;

    // The accounts are not lost: the bytes are kept aside, owner-only, and the
    // automatic saves (state change, quit) do not write a file of defaults.
    QVERIFY(!QFileInfo::exists(configFile()));
    // Stays open to the end of the case; the second comparison reads through it again.
    QFile kept(badFile);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), text);
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(badFile).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    m_config->saveConfig();
    QVERIFY(!QFileInfo::exists(configFile()));

    // The next start reads defaults; a second bad file does not replace the first.
    m_config->loadJsonFile();
    QCOMPARE(m_config->getUserNameList(), QStringList());
    // init() removed earlier copies, so the first bad file took the plain .bad name and this one
    // has to get a number.
    writeConfig("{,");
    m_config->loadJsonFile();
    QVERIFY(QFileInfo::exists(badFile + ".2"));
    // The first readAll() left the position at the end, so it is moved back before the second one.
    QVERIFY(kept.seek(0));
    QCOMPARE(kept.readAll(), text);

    // The user's next change is saved as usual.
    sLoginInfo info = account("new", "x");
    // Unlike the saveConfig() call above, a change made by the user ends the holding back and
    // writes a new file, although the one kept aside is still there.
    m_config->addUpdateUserInfo(info);
    QVERIFY(QFileInfo::exists(configFile()));
}

void tst_config::otherThanFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("config.json") << "config.json";
    QTest::newRow("flag.json") << "flag.json";
}

// A folder under the name of one of our files: nothing renames it, changes
// its mode or writes over it; the client runs on defaults and every save of
// that file fails, is logged and is told to the shell's handler.
void tst_config::otherThanFileIsLeftAlone()
{
    QFETCH(QString, name);
    const QString folder = m_config->getConfigPath() + "/" + name;
    // An earlier case may have left a file under this name, above all flag.json, which init() does
    // not remove; mkdir would then fail.
    QFile::remove(folder);
    QVERIFY(QDir().mkdir(folder));
    // Mode 0750 is neither the 0700 the store gives its folders nor the 0600 it gives its files,
    // so a change of mode would show at the end.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    QFile inside(folder + "/inside.txt");
    QVERIFY(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();
    QStringList failed;
    // The handler holds a reference to the local list, so it is taken away again before the case
    // ends.
    m_config->setSaveFailedHandler([&failed](const QString& path, const QString& reason) {
        failed << path + " | " + reason;
    });
    const QString reason = QString::fromLocal8Bit(std::strerror(EISDIR));

    m_config->loadConfig();
    QCOMPARE(m_config->getUserNameList(), QStringList());
    QCOMPARE(m_config->GetLanguageType(), QString());
    QCOMPARE(m_config->GetTipDlgOpenFlag(), false);
    if (name == "config.json") {
        QVERIFY(!m_config->saveConfig());
        sLoginInfo info = account("new", "x");
        m_config->addUpdateUserInfo(info); // the user's change fails the same way
        // Two entries: one from saveConfig(), one from the save that adding the account does by
        // itself.
        QCOMPARE(failed, (QStringList{folder + " | " + reason, folder + " | " + reason}));
    } else {
        QVERIFY(!m_config->SaveTipDlgOpenFlag(true));
        QCOMPARE(failed, QStringList{folder + " | " + reason});
    }
    // One warning for each failed save: two in the config.json row, one in the flag.json row.
    QCOMPARE(m_log.warnings({folder, "not saved", reason}), failed.size());
    m_config->setSaveFailedHandler({});

    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(modeOf(folder), mode_t(0750));
    QVERIFY(inside.open(QIODevice::ReadOnly));
    QCOMPARE(inside.readAll(), QByteArray("kept"));
    // AllEntries lists folders too, so a folder moved aside would be found as well as a file.
    QCOMPARE(QDir(m_config->getConfigPath()).entryList({name + ".bad*"}, QDir::AllEntries), QStringList());
    // init() removes config.json as a file, which does nothing to a folder; left here, it would
    // make the following cases fail.
    QVERIFY(QDir(folder).removeRecursively());
}

void tst_config::missingFileChangesNothing()
{
    sLoginInfo info = account("kept", "x");
    m_config->addUpdateUserInfo(info);
    QVERIFY(QFile::remove(configFile()));
    m_config->loadJsonFile();
    // A missing file differs from a broken one: the broken one resets the store to defaults, the
    // missing one leaves what is in memory.
    QCOMPARE(m_config->getUserNameList(), QStringList{"kept"});
}

void tst_config::filesAreOwnerOnly()
{
    // A file left readable by others is tightened on the next save.
    writeConfig("{}");
    // Mode 0644, wider than the 0600 expected after the save.
    QVERIFY(QFile::setPermissions(configFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    m_config->saveConfig();
    m_config->SaveTipDlgOpenFlag(false);
    for (const QString& path : {configFile(), m_config->getConfigPath() + "/flag.json"}) {
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }
    // Nothing of the atomic write is left behind.
    const QStringList left = QDir(m_config->getConfigPath()).entryList(QDir::Files);
    // The exact list also shows that no temporary file stayed; it relies on init() having removed
    // the copies kept aside.
    QCOMPARE(left, (QStringList{"config.json", "flag.json"}));
}

void tst_config::flagFile()
{
    const QString flag = m_config->getConfigPath() + "/flag.json";
    // init() leaves this file alone, so the case removes it to start from a missing one, which
    // reads as false.
    QFile::remove(flag);
    QCOMPARE(m_config->GetTipDlgOpenFlag(), false);
    m_config->SaveTipDlgOpenFlag(true);
    QCOMPARE(m_config->GetTipDlgOpenFlag(), true);
    m_config->SaveTipDlgOpenFlag(false);
    QCOMPARE(m_config->GetTipDlgOpenFlag(), false);

    QFile file(flag);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not json");
    // Closed before the flag is asked for, so the broken text is in the file by then and not in a
    // buffer.
    file.close();
    QCOMPARE(m_config->GetTipDlgOpenFlag(), false);
}

void tst_config::fullDiskKeepsFiles()
{
    // A save on a full disk must not replace the remembered accounts (or
    // the flag) with an empty file: the old bytes stay and the save says so.
    ScratchMount scratch;
    // The mount hides the real folder and starts out empty, so both files are saved again below
    // while there is still room. It ends with the object, and the real files show again.
    if (!scratch.mount(m_config->getConfigPath(), 64 * 1024)) {
        QSKIP(qPrintable("no private file system: " + scratch.error()));
    }
    sLoginInfo info = account("kept", "secret");
    m_config->addUpdateUserInfo(info);
    QVERIFY(m_config->SaveTipDlgOpenFlag(true));
    const QString flag = m_config->getConfigPath() + "/flag.json";
    auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    const QByteArray config = bytesOf(configFile());
    const QByteArray flagBytes = bytesOf(flag);
    QVERIFY(config.contains("kept"));
    // Comes after both good saves: from here on not even a single byte fits.
    QVERIFY(scratch.fill());
    QStringList failed;
    m_config->setSaveFailedHandler([&failed](const QString& path, const QString& reason) {
        failed << path + " | " + reason;
    });

    // Changes memory only. The handler is already in place, and the list checked below has a
    // single entry for config.json, the one from saveConfig().
    m_config->SetLanguageType(QStringLiteral("EN"));
    QVERIFY(!m_config->saveConfig());
    QVERIFY(!m_config->SaveTipDlgOpenFlag(false));
    m_config->setSaveFailedHandler({});
    // The shell learns of each failed save, with the file and the reason.
    QCOMPARE(failed, (QStringList{configFile() + " | No space left on device", flag + " | No space left on device"}));

    QCOMPARE(bytesOf(configFile()), config);
    QCOMPARE(bytesOf(flag), flagBytes);
    QCOMPARE(modeOf(configFile()), mode_t(0600));
    // Hidden files are listed too, so a half-written temporary file with a leading dot would show;
    // filler is the file that used up the space.
    QCOMPARE(QDir(m_config->getConfigPath()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"config.json", "filler", "flag.json"}));
    QCOMPARE(m_log.warnings({configFile(), "No space left on device"}), 1);
    QCOMPARE(m_log.warnings({flag, "No space left on device"}), 1);
    // The accounts in memory are untouched: the next save that fits writes them.
    QCOMPARE(m_config->getUserNameList(), QStringList{"kept"});
}

void tst_config::versionText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("version");
    // Each line that contains softcode adds an underscore and the text after its first colon to
    // the application name.
    QTest::newRow("code") << QByteArray("name: x\nsoftcode:V1.2.3\n") << "Korvane_V1.2.3";
    QTest::newRow("blank kept") << QByteArray("softcode: 1.0\n") << "Korvane_ 1.0";
    // Quotes and the line end are dropped, but the blank after the colon stays: the rest is "
    // 2.0", giving "Korvane_ 2.0".
    QTest::newRow("quotes removed") << QByteArray("\"softcode\": \"2.0\"\r\n") << "Korvane_ 2.0";
    QTest::newRow("after first colon") << QByteArray("softcode:a:b\n") << "Korvane_a:b";
    // Without a colon the whole line is taken as the text.
    QTest::newRow("no colon") << QByteArray("softcode\n") << "Korvane_softcode";
    QTest::newRow("case-sensitive") << QByteArray("SOFTCODE: 9\n") << "Korvane";
    QTest::newRow("two lines") << QByteArray("softcode:1\nsoftcode:2\n") << "Korvane_1_2";
    QTest::newRow("no code line") << QByteArray("version 3\n") << "Korvane";
    QTest::newRow("empty") << QByteArray() << "Korvane";
}

void tst_config::versionText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, version);
    QVERIFY(QDir().mkpath("softversion"));
    QFile file("softversion/softVersion.txt");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // InitVersion() opens the file by its name, so the text has to be written out first.
    file.close();
    m_config->InitVersion();
    QCOMPARE(m_config->GetVersionName(), version);
}

void tst_config::versionMissingFileGivesBuildVersion()
{
    // A missing file is not the same as an empty one: the empty one gives the bare application
    // name, the missing one a version of three numbers.
    QDir("softversion").removeRecursively();
    m_config->InitVersion();
    // The build's version; the working directory is left as it was.
    const QString prefix = m_config->GetApplicationName() + "_";
    const QString version = m_config->GetVersionName();
    QVERIFY2(version.startsWith(prefix), qPrintable(version));
    QVERIFY2(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(version.mid(prefix.size())).hasMatch(), qPrintable(version));
    QVERIFY(!QFileInfo::exists("softversion"));
}

void tst_config::rootLoginGetsAllRights()
{
    sManagerLoginInfo login;
    login.userID = 42;
    login.role = e_operator;
    login.moduleRights.scrnRights = e_hide;
    login.moduleRights.loginRights = false;
    // For an operator the rights are stored as they came, the hidden and refused ones included.
    m_config->setLoginInfo(login);
    QCOMPARE(m_config->getUserID(), qint64(42));
    QCOMPARE(m_config->GetUserRole(), int(e_operator));
    QCOMPARE(m_config->getModuleRights().scrnRights, int(e_hide));
    QCOMPARE(m_config->getModuleRights().loginRights, false);

    // The record is used again, so it still carries the hidden screen right and the refused login
    // right; both have to be overruled, as does the matrix right set below.
    login.role = e_root_user;
    login.moduleRights.matrixRights = e_none;
    m_config->setLoginInfo(login);
    const KorvaneRights r = m_config->getModuleRights();
    for (int right : {r.scrnRights, r.matrixRights, r.centerCtrlRights, r.ipcCtrlRights, r.signalRights,
                      r.IPCRights, r.scrnCtrlRights, r.kvmCtrlRights, r.permissionRights, r.deviceStatusRights}) {
        QCOMPARE(right, int(e_all_right));
    }
    QCOMPARE(r.loginRights, true);

    KorvaneRights changed = r;
    changed.signalRights = e_read_only;
    // The full rights are filled in when the login is stored. Rights set later are kept as given,
    // even with the root user logged in.
    m_config->setModuleRights(changed);
    QCOMPARE(m_config->getModuleRights().signalRights, int(e_read_only));
}

void tst_config::loginFieldsAcrossThreads()
{
    // The socket thread writes the login while the GUI thread reads it: a
    // reader must never see a half-written record.
    sManagerLoginInfo first;
    first.role = e_operator;
    // Replaces the login of an earlier case, whose rights need not match its user id and could
    // count as torn before the writer's first store.
    m_config->setLoginInfo(first);
    std::atomic<bool> stop{false};
    // std::thread: ThreadSanitizer sees its join, not QThread::wait().
    std::thread writer([this, &stop] {
        for (int k = 0; !stop.load(); k = (k + 1) % 4) {
            sManagerLoginInfo login;
            login.userID = k;
            // Not the root role: the store would replace its rights with full ones, and the three
            // fields would no longer hold the same number.
            login.role = e_operator;
            login.moduleRights.scrnRights = k;
            login.moduleRights.deviceStatusRights = k;
            m_config->setLoginInfo(login);
        }
    });
    int torn = 0;
    for (int i = 0; i < 20000; ++i) {
        const sManagerLoginInfo copy = m_config->getLoginInfo();
        // The writer puts one number, 0 to 3, into all three fields. A copy with user id 2 and a
        // screen right of 1 would be a mix of two records.
        if (copy.moduleRights.scrnRights != copy.userID || copy.moduleRights.deviceStatusRights != copy.userID) {
            // Counted here and compared after the join: a failed check returns from the function,
            // and a std::thread destroyed while it can still be joined ends the program.
            ++torn;
        }
    }
    stop = true;
    writer.join();
    QCOMPARE(torn, 0);
}

void tst_config::languageFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("zh_CN") << "zh_CN" << "CN";
    // The country counts as well as the language: of these locales only zh_CN gives CN.
    QTest::newRow("zh_TW") << "zh_TW" << "EN";
    QTest::newRow("en_US") << "en_US" << "EN";
    QTest::newRow("de_DE") << "de_DE" << "EN";
    QTest::newRow("C") << "C" << "EN";
}

void tst_config::languageFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QCOMPARE(CConfig::languageForLocale(QLocale(locale)), language);
}

void tst_config::editionTexts()
{
    QCOMPARE(m_config->GetVersionType(), int(E_Main_Ver));
    QCOMPARE(m_config->GetApplicationName(), QString("Korvane"));
    QCOMPARE(m_config->GetSoftLogoImgPath(), QString(":/res/res/image/title/applogo.svg"));
    // The path points into the resources built into the program, so this also shows that the
    // picture was linked into the test.
    QVERIFY(QFile::exists(m_config->GetSoftLogoImgPath()));
    QCOMPARE(m_config->GetSoftName(), QString("FenwarraKorvane")); // no translation loaded
    QCOMPARE(m_config->GetCompanyName(), QString("Marrowin Cloud Technology Co."));
    const QString url = m_config->GetCompanyUrl();
    QVERIFY(url.contains("> "));
    QVERIFY(url.startsWith("https://"));

    QTranslator english;
    QVERIFY(english.load(":/res/res/systrans/english_en.qm"));
    QCoreApplication::installTranslator(&english);
    // The same store now answers with the English text, so the name is looked up at each call and
    // not kept from the first one.
    QCOMPARE(m_config->GetSoftName(), QString("Korvane"));
    QCOMPARE(m_config->GetCompanyName(), QString("Marrowin Cloud Tech Ltd."));
    // Taken out again so that later lookups give the untranslated texts.
    QCoreApplication::removeTranslator(&english);
}

// Runs with a QCoreApplication only, so the cases need no display.
QTEST_GUILESS_MAIN(tst_config)
#include "tst_config.moc"
