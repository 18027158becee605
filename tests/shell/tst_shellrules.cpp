// The shell's pure rules: which modules and tabs a user's rights show and
// which page is taken instead, the frameless window's geometry, and the
// restart road's arguments (with the reason a lost link hands on) and
// once-per-process latch.
#include <QDateTime>
#include <QStringList>
#include <QtTest>

#include "core/csingleinstance.h"
#include "core/capprestart.h"
#include "dialog/cshellgeometry.h"
#include "dialog/cshellrights.h"

namespace {

// Builds a rights record from a positional list, so a table row can give ten numbers instead of
// naming fields. A list shorter than ten leaves the remaining fields as KorvaneRights initialises
// them, and values past the tenth are ignored.
KorvaneRights rightsOf(const QList<int>& values)
{
    KorvaneRights r;
    // The order of these pointers is what gives a number in a row its meaning: index 4 is
    // signalRights and index 9 deviceStatusRights. Reordering them changes the sense of the rights
    // rows in modules, tabs and bindingTabsFollowSignalRights without a compile error.
    int* fields[] = {&r.scrnRights,   &r.matrixRights,  &r.centerCtrlRights, &r.ipcCtrlRights,
                     &r.signalRights, &r.IPCRights,     &r.scrnCtrlRights,   &r.kvmCtrlRights,
                     &r.permissionRights, &r.deviceStatusRights};
    for (int i = 0; i < values.size() && i < 10; ++i) {
        *fields[i] = values[i];
    }
    return r;
}

} // namespace

// Qt Test runs the private slots in declaration order and calls a slot once for each row its _data
// partner adds. QTEST(value, "column") compares a value with that column of the current row, while
// QFETCH copies a column into a local. The geometry and rights tests work on values alone; the
// restart tests share CAppRestart's process-wide state, which is why they reset it around their
// checks.
class TestShellRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other slots, so the environment is in place before any of
    // them touches the configuration.
    void initTestCase()
    {
        // The restart saves the configuration: into a private home.
        QVERIFY(m_home.isValid());
        // XDG_CONFIG_HOME takes precedence over HOME when Qt looks up the configuration directory,
        // so setting HOME alone would still let a value from the caller's environment lead to the
        // real configuration.
        qputenv("HOME", m_home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Hidden and editable are not opposites: 1 and 3 are visible but locked, and only 0 may edit.
    // Values outside 0 to 3 fall on the restrictive side, hidden and not editable, just as 2 does.
    void rightValues_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("editable");
        QTest::newRow("0 full") << 0 << false << true;
        QTest::newRow("1 read only") << 1 << false << false;
        QTest::newRow("2 hidden") << 2 << true << false;
        QTest::newRow("3 none") << 3 << false << false;
        QTest::newRow("-1 out of range") << -1 << true << false;
        QTest::newRow("4 out of range") << 4 << true << false;
    }
    void rightValues()
    {
        QFETCH(int, right);
        QFETCH(bool, hidden);
        QFETCH(bool, editable);
        QCOMPARE(CShellRights::isHidden(right), hidden);
        QCOMPARE(CShellRights::isEditable(right), editable);
    }

    // Rights in field order: scrn, matrix, centerCtrl, ipcCtrl, signal, IPC,
    // scrnCtrl, kvmCtrl, permission, deviceStatus.
    void modules_data()
    {
        // The hidden column has one flag per module, in module index order, and first is the index
        // of the page to open. The first two flags follow scrnRights and matrixRights.
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<QList<bool>>("hidden");
        QTest::addColumn<int>("first");
        QTest::newRow("all full") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                  << QList<bool>{false, false, false, false} << 0;
        QTest::newRow("wall hidden") << QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}
                                     << QList<bool>{true, false, false, false} << 1;
        // Here ipcCtrlRights is 2 but centerCtrlRights is 0, and module 2 stays visible. The next
        // row swaps the two, so together they show that either right is enough to keep central
        // control.
        QTest::newRow("wall and matrix hidden") << QList<int>{2, 2, 0, 2, 0, 0, 0, 0, 0, 0}
                                                << QList<bool>{true, true, false, false} << 2;
        QTest::newRow("central control needs both hidden") << QList<int>{2, 2, 2, 0, 0, 0, 0, 0, 0, 0}
                                                           << QList<bool>{true, true, false, false} << 2;
        // Module 3 survives on deviceStatusRights alone: that last value is 1, read only, while
        // all the other rights are 2.
        QTest::newRow("only settings") << QList<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 1}
                                       << QList<bool>{true, true, true, false} << 3;
        // With nothing visible the answer is still 3, a valid page index, although module 3 is
        // itself hidden. firstVisibleTab differs here: it returns -1 when no tab is left.
        QTest::newRow("everything hidden") << QList<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}
                                           << QList<bool>{true, true, true, true} << 3;
        QTest::newRow("out of range counts as hidden") << QList<int>{7, -1, 0, 0, 0, 0, 0, 0, 0, 0}
                                                       << QList<bool>{true, true, false, false} << 2;
        // A mixed profile: the wall is read only (1), so module 0 is visible and comes first.
        // Modules 1 and 2 are hidden, and module 3 remains visible beside them.
        QTest::newRow("operator") << QList<int>{1, 2, 2, 2, 3, 2, 2, 2, 2, 1}
                                  << QList<bool>{false, true, true, false} << 0;
    }
    void modules()
    {
        QFETCH(QList<int>, rights);
        QFETCH(QList<bool>, hidden);
        const KorvaneRights r = rightsOf(rights);
        // The loop runs to e_moduleCount, so a new module also needs a flag in each row of
        // modules_data; otherwise hidden[module] reads past the end of the list.
        for (int module = 0; module < CShellRights::e_moduleCount; ++module) {
            QCOMPARE(CShellRights::isModuleHidden(module, r), hidden[module]);
        }
        QTEST(CShellRights::firstVisibleModule(r), "first");
    }

    // The first four rights are 0 in each row, so the outcome turns on the last six. With
    // signalRights at 2 the choice moves from tab 0 to tab 1, and with only deviceStatusRights
    // visible it moves to tab 5. The last row sets extended and still expects -1: the flag does
    // not bring back a tab when those six rights are hidden.
    void tabs_data()
    {
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("first");
        QTest::newRow("input groups first") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << false << 0;
        QTest::newRow("signal 2: IPC tab") << QList<int>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0} << false << 1;
        QTest::newRow("only nodes") << QList<int>{0, 0, 0, 0, 2, 2, 2, 2, 2, 1} << false << 5;
        QTest::newRow("all hidden") << QList<int>{0, 0, 0, 0, 2, 2, 2, 2, 2, 2} << true << -1;
    }
    void tabs()
    {
        QFETCH(QList<int>, rights);
        QFETCH(bool, extended);
        QTEST(CShellRights::firstVisibleTab(rightsOf(rights), extended), "first");
    }

    // signalRights is the only field set to 3, so a result of 3 can have come from nowhere else.
    // In particular, the KVM binding tab does not take kvmCtrlRights, which is 2 here.
    void bindingTabsFollowSignalRights()
    {
        const KorvaneRights r = rightsOf({0, 0, 0, 0, 3, 2, 2, 2, 2, 2});
        QCOMPARE(CShellRights::tabRight(CShellRights::e_kvmBindTab, r), 3);
        QCOMPARE(CShellRights::tabRight(CShellRights::e_avBindTab, r), 3);
        QCOMPARE(CShellRights::tabRight(CShellRights::e_ipcTab, r), 2);
    }

    // Width and height are limited independently to the smaller of the available size and 1366 x
    // 768. For 1024 x 1200 the width drops to 1024 while the height keeps its normal minimum of
    // 768, so the minimum never exceeds the screen in these rows.
    void minimumSize_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("small screen") << QSize(1280, 720) << QSize(1280, 720);
        QTest::newRow("full hd") << QSize(1920, 1040) << QSize(1366, 768);
        QTest::newRow("narrow tall") << QSize(1024, 1200) << QSize(1024, 768);
    }
    void minimumSize()
    {
        QFETCH(QSize, available);
        QTEST(CShellGeometry::minimumWindowSize(available), "minimum");
    }

    // A window at global (100, 100), 800 x 600: a = (99, 99), b = (900, 700).
    void hitTest_data()
    {
        // Both reference points lie one pixel outside the window, so distances count from there.
        // With a border of 3, x = 102 is 102 - 99 = 3 away and resizes, while x = 103 is 4 away
        // and does not. At the bottom, y = 697 is 700 - 697 = 3 away and still counts.
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("shape");
        QTest::newRow("local column 2 resizes") << QPoint(102, 300) << int(CShellGeometry::Left)
                                                << int(Qt::SizeHorCursor);
        QTest::newRow("local column 3 is arrow") << QPoint(103, 300) << int(CShellGeometry::None)
                                                 << int(Qt::ArrowCursor);
        // At (101, 101) the cursor is 2 from both the left and the top reference, so it lies in
        // both bands. A corner therefore has to be decided before the single edges, or the
        // diagonal could not be reached.
        QTest::newRow("top-left corner: diagonal wins") << QPoint(101, 101) << int(CShellGeometry::LeftTop)
                                                        << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right before bottom-left") << QPoint(899, 699)
                                                         << int(CShellGeometry::RightBottom)
                                                         << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left") << QPoint(100, 699) << int(CShellGeometry::LeftBottom)
                                     << int(Qt::SizeBDiagCursor);
        QTest::newRow("top-right") << QPoint(899, 100) << int(CShellGeometry::RightTop)
                                   << int(Qt::SizeBDiagCursor);
        QTest::newRow("right") << QPoint(898, 400) << int(CShellGeometry::Right) << int(Qt::SizeHorCursor);
        QTest::newRow("top") << QPoint(400, 102) << int(CShellGeometry::Up) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << QPoint(400, 697) << int(CShellGeometry::Down) << int(Qt::SizeVerCursor);
    }
    void hitTest()
    {
        // The direction found by hitTest goes straight into cursorFor, so a row checks the pair as
        // the two are used together. Enums are compared as int to match the int columns.
        QFETCH(QPoint, cursor);
        const auto direction = CShellGeometry::hitTest(QPoint(99, 99), QPoint(900, 700), cursor, 3);
        QTEST(int(direction), "direction");
        QTEST(int(CShellGeometry::cursorFor(direction)), "shape");
    }

    void stretch_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QPoint>("cursor");
        QTest::addColumn<QRect>("result");
        // QRect's right and bottom are inclusive, so this window ends at (1599, 999). Dragging the
        // left edge to 50 keeps that corner and gives a width of 1599 - 50 + 1 = 1550.
        const QRect window(100, 100, 1500, 900);
        QTest::newRow("left edge moves") << int(CShellGeometry::Left) << QPoint(50, 400)
                                         << QRect(QPoint(50, 100), window.bottomRight());
        // Moving the left edge to 300 would leave 1599 - 300 + 1 = 1300 columns, below 1366. The
        // whole rectangle is then returned unchanged; it is not narrowed to the minimum, which
        // would put the left edge at 234.
        QTest::newRow("left edge stops at minimum") << int(CShellGeometry::Left) << QPoint(300, 400) << window;
        // On the right and bottom the cursor marks the position just past the window: 1700 - 100 =
        // 1600 wide and 1100 - 100 = 1000 high.
        QTest::newRow("bottom-right grows") << int(CShellGeometry::RightBottom) << QPoint(1700, 1100)
                                            << QRect(100, 100, 1600, 1000);
        // The same refusal vertically: 999 - 300 + 1 = 700 rows is below 768, so the top stays at
        // 100.
        QTest::newRow("top stops at minimum") << int(CShellGeometry::Up) << QPoint(400, 300) << window;
    }
    void stretch()
    {
        QFETCH(int, direction);
        QFETCH(QPoint, cursor);
        // This must stay equal to the rectangle in stretch_data, because the expected results
        // there are worked out from it.
        const QRect window(100, 100, 1500, 900);
        QTEST(CShellGeometry::stretchRect(window, CShellGeometry::EDirection(direction), cursor, QSize(1366, 768)),
              "result");
    }

    // The varied inputs are whether the event names a screen, the full size tracked so far and the
    // last window size. A default QSize(), which is invalid, in resizeTo means that the window
    // keeps its size.
    void screenTracking_data()
    {
        QTest::addColumn<bool>("hasEventScreen");
        QTest::addColumn<QSize>("trackedFull");
        QTest::addColumn<QSize>("lastWindow");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QSize>("curScreen");
        QTest::addColumn<QSize>("resizeTo");
        // Event screen: 1920 x 1080 full, 1920 x 1040 available; cursor on it.
        QTest::newRow("onto another size: half the available area")
            << true << QSize(1280, 1024) << QSize(1000, 700) << true << QSize(1920, 1040) << QSize(960, 520);
        QTest::newRow("same size: nothing") << true << QSize(1920, 1080) << QSize(1000, 700) << false
                                            << QSize(1920, 1040) << QSize();
        // The screen has not changed, but the window is 1080 high, the full screen height, and the
        // available area is only 1040. It is fitted to 1920 x 1040, so a resize can be asked for
        // while screenChanged is false.
        QTest::newRow("as high as the screen: fitted") << true << QSize(1920, 1080) << QSize(1000, 1080) << false
                                                       << QSize(1920, 1040) << QSize(1920, 1040);
        QTest::newRow("no screen at the event: primary full size")
            << false << QSize(1920, 1080) << QSize(1000, 700) << false << QSize(2560, 1440) << QSize();
    }
    void screenTracking()
    {
        // The fixed values describe a move with a screen already tracked and the cursor on a 1920
        // x 1080 screen. The primary screen has a different size, 2560 x 1440, so a result taken
        // from it is recognisable.
        CShellGeometry::ScreenMove move;
        QFETCH(bool, hasEventScreen);
        move.hasEventScreen = hasEventScreen;
        move.eventAvailable = QSize(1920, 1040);
        move.eventFull = QSize(1920, 1080);
        move.primaryFull = QSize(2560, 1440);
        move.hasTracked = true;
        QFETCH(QSize, trackedFull);
        move.trackedFull = trackedFull;
        move.cursorFull = QSize(1920, 1080);
        QFETCH(QSize, lastWindow);
        move.lastWindowSize = lastWindow;
        const auto result = CShellGeometry::trackScreen(move);
        QTEST(result.screenChanged, "changed");
        QTEST(result.curScreenSize, "curScreen");
        QTEST(result.resizeTo, "resizeTo");
    }

    void centring_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("topLeft");
        // Half the spare space on each axis: (1920 - 420) / 2 = 750 and (1080 - 200) / 2 = 440.
        // Going through QRect::center() would give 959 - 210 = 749, because its right edge is
        // inclusive.
        QTest::newRow("first screen") << QRect(0, 0, 1920, 1080) << QPoint(750, 440);
        // Odd spare space rounds down: 861 / 2 gives 430 and 825 / 2 gives 412. The screen's own
        // left edge, 1920, is then added, so the result is in global coordinates.
        QTest::newRow("second screen, odd size") << QRect(1920, 0, 1281, 1025) << QPoint(1920 + 430, 412);
    }
    void centring()
    {
        QFETCH(QRect, screen);
        QTEST(CShellGeometry::centredOn(screen, QSize(420, 200)), "topLeft");
    }

    // Follows the latch through its states: a refused restart leaves it open, a successful one
    // closes it, and a further call returns false without reaching the starter.
    void restartOncePerProcess()
    {
        QStringList started;
        int starts = 0;
        CAppRestart::resetForTest();
        // Not armed (no client running): nothing starts.
        QVERIFY(!CAppRestart::isArmed());
        QVERIFY(!CAppRestart::restart());
        QVERIFY(!CAppRestart::hasRestarted());
        // Installing a starter is what lets restart() proceed here, and it records the command
        // instead of launching a process. It captures locals by reference, so it must not be
        // called once this test has returned; the tests below build argument lists but do not call
        // restart().
        CAppRestart::setStarter([&](const QString& program, const QStringList& arguments) {
            ++starts;
            started = QStringList{program} + arguments;
            return true;
        });
        QVERIFY(CAppRestart::restart());
        QVERIFY(CAppRestart::hasRestarted());
        QVERIFY(!CAppRestart::restart());
        QCOMPARE(starts, 1);
        // argv[0] is not repeated: the list does not grow from copy to copy.
        QCOMPARE(started, QStringList{QCoreApplication::applicationFilePath()}
                              + QCoreApplication::arguments().mid(1));
        QVERIFY(!CSingleInstance::getInstance()->isHeld());
        CAppRestart::resetForTest();
    }

    // The reason a restart hands on: a lost link adds its moment, a log-out
    // adds nothing, and the reason this copy was started with is never
    // handed on; the new copy reads the moment back.
    void restartReason_data()
    {
        const QString option = CAppRestart::linkLostOption();
        // A fixed UTC moment in whole seconds makes the expected text exact, with its trailing Z,
        // and survives Qt::ISODate, which drops milliseconds. The earlier moment differs, so an
        // old reason that slipped through would show up in the comparison.
        const QDateTime now(QDate(2026, 12, 13), QTime(14, 2, 11), Qt::UTC);
        const QDateTime earlier(QDate(2026, 12, 13), QTime(9, 30, 0), Qt::UTC);
        const QString earlierArg = option + earlier.toString(Qt::ISODate);
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QStringList>("handedOn");
        QTest::addColumn<QDateTime>("readBack");
        const int none = int(CAppRestart::Reason::None);
        const int lost = int(CAppRestart::Reason::LinkLost);
        QTest::newRow("log-out, plain start") << QStringList{"--extended-settings"} << none
                                              << QStringList{"--extended-settings"} << QDateTime();
        QTest::newRow("link lost, plain start")
            << QStringList{"--extended-settings"} << lost
            << QStringList{"--extended-settings", option + "2026-12-13T14:02:11Z"} << now;
        QTest::newRow("log-out after a lost link") << QStringList{earlierArg, "--extended-settings"} << none
                                                   << QStringList{"--extended-settings"} << QDateTime();
        // The old moment is replaced, not joined by a second one: 09:30:00 goes in and only
        // 14:02:11 comes out.
        QTest::newRow("link lost again") << QStringList{earlierArg} << lost
                                         << QStringList{option + "2026-12-13T14:02:11Z"} << now;
    }
    void restartReason()
    {
        QFETCH(QStringList, own);
        QFETCH(int, reason);
        const QDateTime now(QDate(2026, 12, 13), QTime(14, 2, 11), Qt::UTC);
        const QStringList handedOn = CAppRestart::restartArguments(own, CAppRestart::Reason(reason), now);
        QTEST(handedOn, "handedOn");
        QFETCH(QDateTime, readBack);
        QCOMPARE(CAppRestart::linkLostAt(handedOn), readBack);
        // Reading works with or without the program path in front, so linkLostAt accepts a bare
        // argument list as well as a full command line.
        QCOMPARE(CAppRestart::linkLostAt(QStringList{"/usr/bin/korvane"} + handedOn), readBack);
    }

    void unreadableReasonShowsNothing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << QString();
        QTest::newRow("not a time") << QStringLiteral("yesterday");
        // The text has the right form but names a day the calendar lacks, so matching the pattern
        // alone is not enough.
        QTest::newRow("no such day") << QStringLiteral("2026-02-30T10:00:00Z");
        // The start of this value is a readable moment; the hundred trailing spaces must still
        // make it invalid.
        QTest::newRow("overlong") << QStringLiteral("2026-12-13T14:02:11Z") + QString(100, QLatin1Char(' '));
    }
    void unreadableReasonShowsNothing()
    {
        QFETCH(QString, value);
        QVERIFY(!CAppRestart::linkLostAt({CAppRestart::linkLostOption() + value}).isValid());
        // ...and is not handed on either.
        QCOMPARE(CAppRestart::restartArguments({CAppRestart::linkLostOption() + value}, CAppRestart::Reason::None,
                                               QDateTime::currentDateTimeUtc()),
                 QStringList());
    }

    // Told once per launch: once this copy or an earlier one has told the
    // operator that settings are not kept, every later copy is told so, with
    // the option once, whatever the reason of the restart.
    void settingsNoticeHandedOn_data()
    {
        // The expected order is fixed: the remaining own arguments first, then the notice, then
        // the lost-link moment. In the third row the notice therefore moves from the front to the
        // end.
        const QString notice = CAppRestart::settingsNoticeOption();
        const QString lostNow = CAppRestart::linkLostOption() + "2026-12-13T14:02:11Z";
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<bool>("givenHere");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QStringList>("handedOn");
        const int none = int(CAppRestart::Reason::None);
        const int lost = int(CAppRestart::Reason::LinkLost);
        QTest::newRow("not told") << QStringList{"--extended-settings"} << false << none
                                  << QStringList{"--extended-settings"};
        QTest::newRow("told here") << QStringList{"--extended-settings"} << true << none
                                   << QStringList{"--extended-settings", notice};
        QTest::newRow("told by an earlier copy") << QStringList{notice, "--extended-settings"} << false << none
                                                 << QStringList{"--extended-settings", notice};
        // Both sources say the operator was told, yet the notice appears once, because the
        // inherited option is removed before one is added.
        QTest::newRow("told by both, link lost") << QStringList{notice} << true << lost
                                                 << QStringList{notice, lostNow};
    }
    void settingsNoticeHandedOn()
    {
        QFETCH(QStringList, own);
        QFETCH(bool, givenHere);
        QFETCH(int, reason);
        // The mark lives for the whole process, so without this reset the row that sets it would
        // make the following row, which expects givenHere to be false, start as already told.
        CAppRestart::resetForTest();
        QVERIFY(!CAppRestart::isSettingsNoticeGiven());
        if (givenHere) {
            CAppRestart::markSettingsNoticeGiven();
        }
        const QDateTime now(QDate(2026, 12, 13), QTime(14, 2, 11), Qt::UTC);
        const QStringList handedOn = CAppRestart::restartArguments(own, CAppRestart::Reason(reason), now);
        QTEST(handedOn, "handedOn");
        QCOMPARE(CAppRestart::settingsNoticeIn(handedOn), givenHere || CAppRestart::settingsNoticeIn(own));
        CAppRestart::resetForTest();
    }

private:
    // The directory is deleted when this object is destroyed. As a member it outlasts all the test
    // slots, during which HOME points into it.
    QTemporaryDir m_home;
};

// The macro creates the application object before the test object, which restartOncePerProcess
// needs for applicationFilePath() and arguments().
QTEST_MAIN(TestShellRules)
#include "tst_shellrules.moc"
