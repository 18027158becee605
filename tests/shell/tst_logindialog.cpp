// The login dialog across the namespace pair: discovery (60) crosses the veth
// pair, keys are typed, the login request is exactly what was typed, the
// dialog accepts when the progress bar reaches 100 and the account is
// remembered (its password only when asked to); every failure shows its
// message and logs its outcome. Plus the account list, the name limit, the
// keys the dialog ignores, the language and the background per scale.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

#include "commonDefine.h"
#include "core/capprestart.h"
#include "core/cconfig.h"
#include "dialog/clogindlg.h"
#include "dialog/customUI/ccustomdialog.h"
#include "dialog/systemsetting/rightmanage/autofittextcombobox.h"
#include "fakemanagerprocess.h"
#include "logger/clogger.h"
#include "net/cmanagerdetect.h"
#include "statewait.h"
#include "testlink.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/ccustomlistview.h"
#include "ui/ceyepasswordedit.h"

namespace {

// Answers the next modal kit dialog: records its texts, then presses OK
// (accept) or closes it (reject).
class ModalAnswer : public QObject
{
public:
    // Polls every 20 ms for as long as the object lives and answers each kit dialog it meets, not
    // just the first. Tests therefore create it before the step that opens a dialog and limit it
    // with a block when a later dialog needs another answer.
    explicit ModalAnswer(bool acceptIt)
        : m_accept(acceptIt)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Other modal windows, or none at all, give null here, and the next tick looks again.
            auto* dialog = qobject_cast<CCustomDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                return;
            }
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                texts << label->text();
            }
            // Counted before the dialog is closed, so the number is already right when the code
            // that opened the dialog continues.
            ++count;
            if (m_accept) {
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        m_timer.start(20);
    }
    // Grows with every answered dialog and is not cleared in between, so tests ask whether it
    // contains a message.
    QStringList texts;
    int count = 0;

private:
    QTimer m_timer;
    bool m_accept;
};

// Types any text, one key event per character (keyClicks knows ASCII only).
void typeText(QWidget* widget, const QString& text)
{
    // Goes through UTF-16 units, so a character outside the basic plane would arrive as two key
    // events.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The password edit is a composite widget; the keys have to go to the line edit inside it. Null if
// it has no such child.
QLineEdit* passwordLine(CLoginDlg& dialog)
{
    return dialog.passwordEdit()->findChild<QLineEdit*>();
}

sLoginInfo account(const char* name, const char* password, bool remember)
{
    sLoginInfo info;
    info.userName = name;
    info.password = password;
    info.remeberPsw = remember;
    return info;
}

} // namespace

class TestLoginDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failure in initTestCase keeps the test functions from running, so nothing is tried
        // outside the namespace pair.
        QVERIFY(FakeManagerProcess::inNamespacePair());
        QVERIFY(m_home.isValid());
        // Set before the first use of CConfig in this class, so that the accounts and config.json
        // of the tests go to the temporary directory. XDG_CONFIG_HOME is removed because it would
        // take precedence over HOME.
        qputenv("HOME", m_home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        setLogType(CLogger::SinkFile);
        setLogLevel(1);
        // Path and name together give the file that logText() reads back; both are set before the
        // logger starts.
        setLogPath(m_home.path().toLocal8Bit().constData());
        setLogName("/basic_log.txt");
        startLogger();
        FakeManagerOptions options = FakeManagerProcess::managerNamespaceOptions();
        options.scenarioPath = QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json");
        QVERIFY2(m_manager.start(options), qPrintable(m_manager.errorString()));
        // Shortened link timings, so that rows with a broken link do not hold up the run.
        CSender::getInstance().setLinkTimings(fastLinkTimings());
    }

    void cleanupTestCase() { takeShutdownRoad(); }

    void init()
    {
        // The configuration is a singleton shared by all tests, so accounts left by the previous
        // one are removed. The list is asked for again in each pass because every deletion changes
        // it.
        CConfig* config = CConfig::getInstance();
        while (!config->getUserNameList().isEmpty()) {
            config->deleteUserInfo(config->getUserNameList().first().toStdString());
        }
        // Takes back the reply rules a previous test set, loads the demo and turns listening on
        // again, which the refused TCP row switches off. The frames are cleared last so that
        // counts start at zero.
        m_manager.resetScenario();
        m_manager.loadScenario(demoScenario());
        m_manager.setListening(true);
        m_manager.clearFrames();
    }

    void loginAccepted_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("remembered") << true;
        QTest::newRow("not remembered") << false;
    }
    void loginAccepted()
    {
        QFETCH(bool, remember);
        // An earlier stored password of the same account goes when not remembered.
        sLoginInfo old = account("admin", "old-password", true);
        // With this entry in place, the row without remembering shows that a stored password is
        // removed, and not merely that none is added.
        CConfig::getInstance()->addUpdateUserInfo(old);
        CLoginDlg dialog;
        // A tick of 2 ms shortens the progress run that has to finish before the dialog accepts.
        dialog.setProgressTickMs(2);
        dialog.InitData();
        dialog.show();
        // The stored account may already be filled in by InitData(), so both fields are emptied
        // before typing.
        dialog.accountBox()->lineEdit()->clear();
        QTest::keyClicks(dialog.accountBox()->lineEdit(), QStringLiteral("admin"));
        passwordLine(dialog)->clear();
        QTest::keyClicks(passwordLine(dialog), QStringLiteral("admin123"));
        dialog.rememberBox()->setChecked(remember);
        // Created before the key press, so that the signal cannot be missed.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        // Sent to the dialog itself and not to the login button: Return alone has to start the
        // login.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(accepted.wait(kStateWaitMs));
        QCOMPARE(dialog.progressBar()->value(), CLoginDlg::TIMES);

        const QList<QJsonObject> frames = m_manager.frames();
        // Checked before the list is indexed. Discovery has to come first, over UDP, and the login
        // request second.
        QVERIFY(frames.size() >= 2);
        QCOMPARE(frames[0].value("transport").toString(), QString("udp"));
        QCOMPARE(frames[0].value("code").toInt(), 60);
        QCOMPARE(frames[1].value("code").toInt(), 3001);
        // The whole body is compared, so any additional field in the request would fail.
        QCOMPARE(frames[1].value("body").toObject(),
                 (QJsonObject{{"username", "admin"}, {"password", "admin123"}}));

        CConfig* config = CConfig::getInstance();
        QCOMPARE(config->getUserNameList().first(), QString("admin"));
        QCOMPARE(config->getRemberPassword("admin"), remember);
        QCOMPARE(QString::fromStdString(config->getUserPassword("admin")), remember ? QString("admin123") : QString());
        // The checks above read the values in memory; from here on the file on disk is examined,
        // which is what a later start would load.
        QFile file(config->getConfigPath() + "/config.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray users = QJsonDocument::fromJson(file.readAll()).object().value("user").toArray();
        QCOMPARE(users.first().toObject().value("userName").toString(), QString("admin"));
        // Only whether a password is stored is compared, not the form in which it is stored.
        QCOMPARE(users.first().toObject().value("password").toString().isEmpty(), !remember);
        // This session keeps the password in memory whatever the flag.
        QCOMPARE(config->GetSessionPassword(), QString("admin123"));
        // Polled, because the line may reach the log file a little after the dialog has accepted.
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains("Login_Result SetRes: 1, Return: success"), kStateWaitMs);
    }

    void loginFails_data()
    {
        QTest::addColumn<QJsonValue>("rule");   // rule for 3001; null: listening off
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("logLine");
        // Builds an answer in which the request itself succeeds (res 0) and the login status
        // inside data tells why the login was turned down.
        const auto status = [](int s) {
            return QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", 0}, {"data", QJsonObject{{"loginStatus", s}}}}}});
        };
        QTest::newRow("status 1") << status(1) << "无权限" << "SetRes: 1, Return: user no permission";
        QTest::newRow("status 2") << status(2) << "账号或密码错误" << "SetRes: 1, Return: Wrong password or username";
        QTest::newRow("status 3") << status(3) << "当前用户未启用" << "SetRes: 1, Return: Current user is not enabled";
        QTest::newRow("status 4") << status(4) << "网络连接超时"
                                  << "SetRes: 1, Return: The result of network connection timed out";
        // A status without a text of its own in this table's other rows gets the general failure
        // message.
        QTest::newRow("status 7") << status(7) << "登录失败" << "SetRes: 1, Return: Login failed!";
        // A negative result, a missing answer and a refused connection share one message and one
        // log line with SetRes: 0. The rows with a login status have SetRes: 1, since there the
        // manager did answer.
        QTest::newRow("res -1") << QJsonValue(QJsonObject{{"reply", QJsonObject{{"res", -1}}}}) << "网络连接失败"
                                << "SetRes: 0, Return: The result of network connection failed";
        QTest::newRow("no reply") << QJsonValue(QStringLiteral("noreply")) << "网络连接失败"
                                  << "SetRes: 0, Return: The result of network connection failed";
        QTest::newRow("TCP refused") << QJsonValue() << "网络连接失败"
                                     << "SetRes: 0, Return: The result of network connection failed";
    }
    void loginFails()
    {
        QFETCH(QJsonValue, rule);
        // A link left open by an earlier row would let the login go through without a new
        // connection, and the refused TCP row would then test nothing.
        CSender::getInstance().tcpClient()->CloseTcpLink();
        if (rule.isNull()) {
            QVERIFY(m_manager.setListening(false));
        } else {
            QVERIFY(m_manager.setReply(3001, rule));
        }
        CLoginDlg dialog;
        dialog.setProgressTickMs(2);
        dialog.InitData();
        dialog.show();
        dialog.accountBox()->lineEdit()->setText(QStringLiteral("admin"));
        passwordLine(dialog)->setText(QStringLiteral("admin123"));
        // Has to exist before the login starts, since the failure box is modal and waits for an
        // answer.
        ModalAnswer answer(false);
        // Several rows expect the same log line, so only the text added after this length is
        // searched.
        const int logBefore = logText().size();
        dialog.loginAccount();
        // The failure box comes after the progress run has started, so the count is polled and not
        // read at once.
        QTRY_COMPARE_WITH_TIMEOUT(answer.count, 1, kStateWaitMs);
        QFETCH(QString, message);
        QVERIFY2(answer.texts.contains(message), qPrintable(answer.texts.join('|')));
        QFETCH(QString, logLine);
        QTRY_VERIFY_WITH_TIMEOUT(logText().mid(logBefore).contains(logLine), kStateWaitMs);
        QVERIFY(dialog.result() != QDialog::Accepted);
        // The dialog has to go back to its entry page, index 0, so that the user can try again.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.pages()->currentIndex(), 0, kStateWaitMs);
        // The entered account and password stay.
        QCOMPARE(dialog.accountBox()->lineEdit()->text(), QString("admin"));
        QCOMPARE(dialog.passwordEdit()->getPsw(), QString("admin123"));
        // Without an answer the request has still been sent, exactly once. With the connection
        // refused it cannot arrive at all.
        if (rule.isNull() || rule.isString()) {
            QVERIFY(m_manager.frameCount(3001) == (rule.isNull() ? 0 : 1));
        }
    }

    void noManagerAnswersAtOnce()
    {
        // Only discovery over UDP is silenced; the manager still listens, so the message has to
        // come from the missing discovery answer.
        QVERIFY(m_manager.setNoReply(60, QStringLiteral("udp")));
        CLoginDlg dialog;
        dialog.InitData();
        dialog.show();
        dialog.accountBox()->lineEdit()->setText(QStringLiteral("admin"));
        passwordLine(dialog)->setText(QStringLiteral("admin123"));
        ModalAnswer answer(false);
        QElapsedTimer elapsed;
        elapsed.start();
        dialog.loginAccount();
        QCOMPARE(answer.count, 1); // shown inside the call, without the progress run
        QVERIFY(answer.texts.contains(QStringLiteral("未探测到设备，请检查网络或设备配置")));
        // The upper bound keeps the wait for discovery short for the user.
        QVERIFY(elapsed.elapsed() < 1500);
        QCOMPARE(dialog.pages()->currentIndex(), 0);
        // Without a discovered manager no login request is sent.
        QCOMPARE(m_manager.frameCount(3001), 0);
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains("SetRes: 1, Return: No device detected"), kStateWaitMs);
    }

    void emptyFieldsSendNothing()
    {
        CLoginDlg dialog;
        dialog.InitData();
        dialog.show();
        // One object answers both boxes below; its texts add up over the two attempts.
        ModalAnswer answer(false);
        dialog.accountBox()->lineEdit()->clear();
        dialog.loginAccount();
        QVERIFY(answer.texts.contains(QStringLiteral("账号输入不能为空")));
        // With the account filled in, the second attempt gets past the first check and stops at
        // the password.
        dialog.accountBox()->lineEdit()->setText(QStringLiteral("admin"));
        passwordLine(dialog)->clear();
        dialog.loginAccount();
        QVERIFY(answer.texts.contains(QStringLiteral("密码输入不能为空")));
        // Counts frames of every code, so not even discovery may have been sent.
        QCOMPARE(m_manager.frameCount(), 0);
    }

    void rememberedAccounts()
    {
        CConfig* config = CConfig::getInstance();
        const char* names[] = {"a1", "a2", "a3", "a4", "a5", "a6"};
        for (int i = 0; i < 6; ++i) {
            // Even positions are remembered: a1, a3 and a5 have the flag, a2, a4 and a6 do not.
            // Adding the sixth account pushes out a1, the oldest.
            sLoginInfo info = account(names[i], "pw", i % 2 == 0);
            config->addUpdateUserInfo(info);
        }
        CLoginDlg dialog;
        dialog.InitData();
        // Five kept, newest first; its password only with the flag.
        QCOMPARE(config->getUserNameList(), (QStringList{"a6", "a5", "a4", "a3", "a2"}));
        QVERIFY(dialog.accountList());
        QCOMPARE(dialog.accountBox()->currentText(), QString("a6"));
        // The newest account, a6, was stored without the flag, so the box is unchecked and the
        // password empty although "pw" was passed in.
        QVERIFY(!dialog.rememberBox()->isChecked());
        QCOMPARE(dialog.passwordEdit()->getPsw(), QString());
        // Switching to a5, which has the flag, has to bring back both the check mark and the
        // password.
        dialog.scrnUserChanged("a5");
        QVERIFY(dialog.rememberBox()->isChecked());
        QCOMPARE(dialog.passwordEdit()->getPsw(), QString("pw"));

        // Refused deletion changes nothing; confirmed deletion of the shown
        // account shows the first remaining one.
        {
            // The block ends the polling of this object, so that it cannot reject the dialog the
            // next block wants to confirm.
            ModalAnswer refuse(false);
            dialog.deleteUserRecoder("a5");
            QCOMPARE(refuse.count, 1);
        }
        QCOMPARE(config->getUserNameList().size(), 5);
        {
            ModalAnswer confirm(true);
            dialog.deleteUserRecoder("a5");
            QCOMPARE(confirm.count, 1);
        }
        QCOMPARE(config->getUserNameList(), (QStringList{"a6", "a4", "a3", "a2"}));
        QCOMPARE(dialog.accountBox()->currentText(), QString("a6"));
        {
            // One object confirms all four remaining deletions, as it keeps answering until the
            // block ends.
            ModalAnswer confirm(true);
            for (const QString& name : config->getUserNameList()) {
                dialog.deleteUserRecoder(name);
            }
        }
        // With no account left, neither the name nor the password of the last one may stay in the
        // fields.
        QCOMPARE(dialog.accountBox()->currentText(), QString());
        QCOMPARE(dialog.passwordEdit()->getPsw(), QString());
    }

    void accountNameLimit()
    {
        CLoginDlg dialog;
        dialog.InitData();
        dialog.show();
        QLineEdit* edit = dialog.accountBox()->lineEdit();
        edit->clear();
        // Nine Han characters are 18 GBK bytes: eight stay (16 bytes).
        typeText(edit, QStringLiteral("一二三四五六七八九"));
        QCOMPARE(edit->text(), QStringLiteral("一二三四五六七八"));
        // The limit counts GBK bytes, not characters: eight Han characters of two bytes each fill
        // the same 16 bytes as sixteen Latin letters.
        QCOMPARE(QTextCodec::codecForName("GBK")->fromUnicode(edit->text()).size(), 16);
        // Typing in the middle keeps the cursor where it was.
        edit->setText(QStringLiteral("abcdefghijklmnop"));
        // The field is full with 16 letters. The X goes in at position 4, which makes 17 bytes, so
        // one character has to go: the length stays 16 and the cursor stands at 5, right after the
        // X.
        edit->setCursorPosition(4);
        QTest::keyClicks(edit, QStringLiteral("X"));
        QCOMPARE(edit->text().size(), 16);
        QCOMPARE(edit->cursorPosition(), 5);
        // Blanks cannot be typed.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("a b"));
        QCOMPARE(edit->text(), QStringLiteral("ab"));
    }

    void ignoredKeys()
    {
        CLoginDlg dialog;
        dialog.InitData();
        dialog.show();
        // A plain QDialog closes on Escape, so staying visible shows that the key is held back.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Period);
        QVERIFY(dialog.isVisible());
        // Neither key may start a login or a discovery.
        QCOMPARE(m_manager.frameCount(), 0);
    }

    void languageSwitchAndRestore()
    {
        // A fixed starting language, so that the result does not depend on the test that ran
        // before.
        CConfig::getInstance()->SetLanguageType(QStringLiteral("CN"));
        {
            CLoginDlg dialog;
            dialog.InitData();
            QCOMPARE(dialog.loginButton()->text(), QStringLiteral("登录"));
            // Changing the selection takes effect at once: the button text changes and the
            // configuration holds the new language without a login.
            dialog.languageBox()->setCurrentIndex(1);
            QCOMPARE(dialog.loginButton()->text(), QStringLiteral("Log in"));
            QCOMPARE(CConfig::getInstance()->GetLanguageType(), QStringLiteral("EN"));
        }
        // English is written to the file, then the value in memory is set to Chinese. Only a real
        // read of the file by loadConfig() can bring English back for the next dialog.
        CConfig::getInstance()->saveConfig();
        CConfig::getInstance()->SetLanguageType(QStringLiteral("CN"));
        CConfig::getInstance()->loadConfig();
        CLoginDlg next;
        next.InitData();
        QCOMPARE(next.loginButton()->text(), QStringLiteral("Log in"));
        QCOMPARE(next.languageBox()->currentIndex(), 1);
        next.languageBox()->setCurrentIndex(0);
        QCOMPARE(next.loginButton()->text(), QStringLiteral("登录"));
    }

    // A copy started by the restart after a lost link says on its entry page
    // when the link was lost, in the chosen language, and keeps saying it
    // after a failed attempt; a plain start and a log-out restart say nothing.
    void linkLostNotice_data()
    {
        // A fixed moment in UTC, so that the arguments do not depend on the clock or the time zone
        // of the machine.
        const QDateTime lostAt(QDate(2026, 12, 13), QTime(14, 2, 11), Qt::UTC);
        // Passed to the log-out restarts only. Should it ever appear in a notice, it can be told
        // apart from the moment of the loss.
        const QDateTime later = lostAt.addSecs(600);
        const QStringList afterLoss = CAppRestart::restartArguments({}, CAppRestart::Reason::LinkLost, lostAt);
        const QStringList afterRefusal =
            CAppRestart::restartArguments({}, CAppRestart::Reason::LoginRefused, lostAt, login_user_unactive);
        QTest::addColumn<QStringList>("arguments"); // the new copy's, without argv[0]
        QTest::addColumn<QDateTime>("shown");       // invalid: no notice
        QTest::addColumn<QString>("reason");        // the refused login's line, Chinese then English
        QTest::addColumn<QString>("reasonEn");
        QTest::newRow("plain start") << QStringList() << QDateTime() << QString() << QString();
        QTest::newRow("after a lost link") << afterLoss << lostAt << QString() << QString();
        // The copy that logs out was itself started with the notice arguments. Restarting with
        // Reason::None has to drop them, or the old loss would be announced again.
        QTest::newRow("log-out after a lost link")
            << CAppRestart::restartArguments(afterLoss, CAppRestart::Reason::None, later) << QDateTime() << QString()
            << QString();
        // The reason ends with a line break because it is inserted before the last sentence. An
        // empty reason then leaves no blank line.
        QTest::newRow("after a login refused on a link made again")
            << afterRefusal << lostAt << QStringLiteral("当前用户未启用\n")
            << QStringLiteral("The current user is not enabled.\n");
        QTest::newRow("log-out after a refused login")
            << CAppRestart::restartArguments(afterRefusal, CAppRestart::Reason::None, later) << QDateTime()
            << QString() << QString();
    }
    void linkLostNotice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QDateTime, shown);
        QFETCH(QString, reason);
        QFETCH(QString, reasonEn);
        CConfig::getInstance()->SetLanguageType(QStringLiteral("CN"));
        CLoginDlg dialog;
        dialog.InitData();
        // Handed on by no later restart.
        QCOMPARE(CAppRestart::refusedLoginStatus(arguments).has_value(), !reason.isEmpty());
        // Both values are read back from the arguments, so the test covers the way from one copy's
        // restart to the next copy's notice.
        dialog.showLinkLost(CAppRestart::linkLostAt(arguments), CAppRestart::refusedLoginStatus(arguments));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLabel* notice = dialog.noticeLabel();
        QVERIFY(notice);
        // The rows without a notice end here; an empty label must not take part in the layout as a
        // visible field.
        if (!shown.isValid()) {
            QVERIFY(!notice->isVisible());
            QVERIFY(notice->text().isEmpty());
            return;
        }
        // The arguments carry UTC but the user reads local time: 14:02:11 UTC shows as 22:02:11 on
        // a machine eight hours ahead.
        const QString time = shown.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("与管理设备的连接已于 %1 断开\n%2请重新登录").arg(time, reason));
        // Wholly inside the dialog, not under another field, all its lines
        // shown once the layout has taken the text.
        QTRY_VERIFY_WITH_TIMEOUT(notice->height() >= notice->heightForWidth(notice->width()), kStateWaitMs);
        // Position and size are mapped into the dialog's coordinates, since the notice and the
        // button may have different parents and could not be compared otherwise.
        const QRect noticeArea(notice->mapTo(&dialog, QPoint(0, 0)), notice->size());
        QVERIFY(dialog.rect().contains(noticeArea));
        QVERIFY(!noticeArea.intersects(QRect(dialog.loginButton()->mapTo(&dialog, QPoint(0, 0)),
                                             dialog.loginButton()->size())));

        // The notice is already visible when the language changes, so its text has to be built
        // again, including the reason line.
        dialog.languageBox()->setCurrentIndex(1);
        QCOMPARE(notice->text(),
                 QStringLiteral("The connection to the manager was lost at %1.\n%2Please log in again.").arg(time, reasonEn));
        // The English text wraps differently, so the height is checked once more.
        QTRY_VERIFY_WITH_TIMEOUT(notice->height() >= notice->heightForWidth(notice->width()), kStateWaitMs);

        // A failed attempt (no password) does not take the notice away.
        dialog.accountBox()->lineEdit()->setText(QStringLiteral("admin"));
        passwordLine(dialog)->clear();
        // The box about the empty password has to be answered, or loginAccount() would not come
        // back.
        ModalAnswer answer(true);
        dialog.loginAccount();
        QTRY_COMPARE_WITH_TIMEOUT(answer.count, 1, kStateWaitMs);
        QVERIFY(notice->isVisible());
        QVERIFY(notice->text().contains(time));
        // Back to Chinese, because the dialog stores the choice in the shared configuration.
        dialog.languageBox()->setCurrentIndex(0);
    }

    void backgroundPerScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("picture");
        QTest::newRow("1.0") << 1.0 << "gradient_100x.png";
        // A scale without a picture of its own falls back to the 100x picture: 1.3 is not rounded
        // to 1.5.
        QTest::newRow("1.3 unlisted") << 1.3 << "gradient_100x.png";
        QTest::newRow("1.5") << 1.5 << "gradient_150x.png";
        QTest::newRow("3.5") << 3.5 << "gradient_350x.png";
    }
    void backgroundPerScale()
    {
        QFETCH(double, scale);
        QFETCH(QString, picture);
        const QString sheet = CLoginDlg::GetBkgImgSheet(scale);
        QVERIFY2(sheet.contains(":/res/res/image/login/" + picture), qPrintable(sheet));
        // The name in the style sheet alone proves little; the picture also has to be present in
        // the compiled resources.
        QVERIFY(QFile::exists(":/res/res/image/login/" + picture));
    }

private:
    // Reads the same file the manager was started with, so init() can restore that state for each
    // test. An unreadable file would give an empty object.
    QJsonObject demoScenario()
    {
        QFile file(QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json"));
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // Reads the whole file anew on each call, so polling sees lines written in the meantime.
    // Before the file exists the result is empty.
    QString logText()
    {
        QFile file(m_home.path() + "/basic_log.txt");
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // Declared before the manager, so the directory is removed only after the manager object is
    // gone.
    QTemporaryDir m_home;
    FakeManagerProcess m_manager;
};

KORVANE_NETNS_TEST_MAIN(TestLoginDialog)
#include "tst_logindialog.moc"
