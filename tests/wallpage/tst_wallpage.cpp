// The video-wall page in the main window against the fake manager, on a
// private Xvfb: entering the module, the empty page, window pushes, the
// fold bar, switching groups, and the operator's main road from a dropped
// signal through presets to a running loop.
#include "core/cconfig.h"
#include "core/cscenemode.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "core/dragpayload.h"
#include "core/itemroles.h"
#include "dialog/ckvmclient.h"
#include "dialog/cpageregistry.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cloopitemwidget.h"
#include "dialog/scrn/clooptipswidget.h"
#include "dialog/scrn/cpreviewlistwidget.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnloopwidget.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnscalefloatwidget.h"
#include "dialog/scrn/cscrnscenewidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrntoolwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "dialog/scrn/cwndgonetip.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnotsenttip.h"
#include "dialog/scrn/scrndialog/cloopsetdlg.h"
#include "dialog/scrn/scrndialog/csavescenedlg.h"
#include "dialog/scrn/scrndialog/cscrnosdsetdlg.h"
#include "dialog/scrn/scrndialog/cwndpropertydlg.h"
#include "dialog/signalList/cosdrenderwidget.h"
#include "dialog/signalList/csignallistwidget.h"
#include "job/cscrnosdwidgetjob.h"
#include "job/cscrnwidgetjob.h"
#include "job/csignallistwidgetjob.h"
#include "logcapture.h"
#include "modalanswer.h"
#include "screengrab.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "observer/cscrnwidgetobserver.h"
#include "pagetestfixture.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "sender/csender.h"
#include "statewait.h"
#include "toastprobe.h"
#include "ui/cautofittextbutton.h"
#include "ui/cfoldopenbutton.h"
#include "ui/clineedit.h"
#include "ui/cscalewidget.h"
#include "ui/cscrollarea.h"
#include "ui/ctoolbutton.h"
#include "ui/ctreeview.h"
#include "ui/lineedit.h"
#include "ui/listwidget.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QThread>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace {

constexpr qint64 kNorth = 11; // 1920 x 1080, two windows, one guide each way, a preset and a loop
constexpr qint64 kSouth = 12; // 1920 x 1080, empty
constexpr qint64 kEast = 13;  // 3840 x 1080, one window; added by the tests that need a third wall
constexpr qint64 kSignalA = 301;
constexpr qint64 kSignalB = 302;
constexpr qint64 kLoop = 701;
constexpr qint64 kNoon = 503; // north's preset "noon", added by the tests that recall two presets
constexpr qint64 kSecondLoop = 703; // north's "second rounds", added by the tests that switch loops
constexpr qint64 kBanner = 601;
// A change's patience shortened, so that the read it brings comes soon.
constexpr int kShortPatienceMs = 1500;

// Closes every message box shown while it lives and keeps their texts.
class MessageBoxes
{
public:
    MessageBoxes()
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<CMessageDialog*>(widget); box && box->isVisible()) {
                    for (QLabel* label : box->findChildren<QLabel*>())
                        texts << label->text();
                    box->reject();
                }
            }
        });
        m_poll.start(10);
    }

    QStringList texts;

private:
    QTimer m_poll;
};

QJsonObject window(qint64 id, qint64 signal, QRect r, int layer)
{
    return QJsonObject{{"wndID", id},        {"signalID", signal},  {"x", r.x()},          {"y", r.y()},
                       {"w", r.width()},     {"h", r.height()},     {"index", int(id % 100)}, {"layer", layer},
                       {"isLocked", false},  {"keepRatio", false},  {"isAudioOutput", false}, {"isSvep", false},
                       {"contrastLine", false}};
}

QJsonObject screen(qint64 id, const QString& name, QJsonArray lines, QJsonArray windows)
{
    return QJsonObject{{"scrnID", id}, {"name", name}, {"width", 1920}, {"height", 1080},
                       {"splitLine", lines}, {"wndInfo", windows}};
}

QJsonObject eastWall()
{
    QJsonObject east = screen(kEast, "east", {QJsonObject{{"direction", 0}, {"pos", 1920}}},
                              {window(1301, kSignalB, QRect(0, 0, 1920, 1080), 1)});
    east.insert("width", 3840);
    return east;
}

// South's own preset.
QJsonObject eveningPreset()
{
    return QJsonObject{{"id", 502},
                       {"scrnID", kSouth},
                       {"name", "evening"},
                       {"wndInfo", QJsonArray{}},
                       {"splitLine", QJsonArray{}}};
}

// North's preset list and loop list as the manager answers their reads
// (nothing in them names the wall).
QJsonObject northPresetsReply()
{
    return QJsonObject{{"res", 0},
                       {"data", QJsonObject{{"sceneGroupInfo", QJsonArray{}},
                                            {"sceneInfo", QJsonArray{QJsonObject{{"id", 501}, {"name", "morning"}}}}}}};
}

QJsonObject northLoopsReply()
{
    return QJsonObject{
        {"res", 0},
        {"data",
         QJsonArray{QJsonObject{{"loopID", kLoop}, {"name", "rounds"}, {"speed", 1}, {"sceneID", QJsonArray{501}}}}}};
}

// North as the installation has it, with a third window (1103) opened elsewhere.
QJsonObject northWithThirdWindow()
{
    const QJsonArray guides{QJsonObject{{"direction", 0}, {"pos", 960}}, QJsonObject{{"direction", 1}, {"pos", 540}}};
    return screen(kNorth, "north", guides,
                  {window(1101, kSignalA, QRect(0, 0, 960, 540), 1),
                   window(1102, kSignalB, QRect(960, 540, 960, 540), 2),
                   window(1103, kSignalA, QRect(0, 540, 960, 540), 3)});
}

QJsonObject signal(qint64 id, const QString& name, qint64 source = 0)
{
    return QJsonObject{{"signalID", id}, {"sourceID", source}, {"signalName", name}, {"signalType", 0},
                       {"status", 2},    {"streamUrl", ""},    {"sourceWidth", 1920}, {"sourceHeight", 1080},
                       {"clipEnable", source != 0}, {"audioType", 0}, {"volume", 50}};
}

QJsonObject installation(bool withScreens = true, bool withBanner = false)
{
    const QJsonArray guides{QJsonObject{{"direction", 0}, {"pos", 960}}, QJsonObject{{"direction", 1}, {"pos", 540}}};
    QJsonArray screens;
    QJsonArray osds;
    if (withScreens) {
        QJsonObject north = screen(kNorth, "north", guides,
                                   {window(1101, kSignalA, QRect(0, 0, 960, 540), 1),
                                    window(1102, kSignalB, QRect(960, 540, 960, 540), 2)});
        if (withBanner) {
            // A still banner across the top of the wall, switched on.
            north.insert("osdEnable", true);
            north.insert("curOSDID", kBanner);
            osds.append(QJsonObject{{"osdID", kBanner}, {"scrnID", kNorth}, {"osdName", "notice"},
                                    {"content", "notice"}, {"fontSize", 40}, {"alpha", 255}, {"bAnimate", false},
                                    {"x", 0}, {"y", 0}, {"w", 1920}, {"h", 120}});
        }
        screens = QJsonArray{north, screen(kSouth, "south", {}, {})};
    }
    return QJsonObject{
        {"osds", osds},
        {"screens", screens},
        {"scenes", QJsonArray{QJsonObject{{"id", 501}, {"scrnID", kNorth}, {"name", "morning"},
                                          {"wndInfo", QJsonArray{window(1501, kSignalB, QRect(0, 0, 1920, 1080), 1)}},
                                          {"splitLine", QJsonArray{}}}}},
        {"sceneGroups", QJsonArray{}},
        {"loops", QJsonArray{QJsonObject{{"loopID", kLoop}, {"scrnID", kNorth}, {"name", "rounds"}, {"speed", 1},
                                         {"sceneID", QJsonArray{501}}}}},
        {"loopTickMs", 300},
        {"signals", QJsonArray{signal(kSignalA, "alpha"), signal(kSignalB, "beta")}},
        {"signalGroups", QJsonArray{}},
        {"cameras", QJsonArray{}}};
}

// A loop or preset list read the page asked for itself (the loop tab's, the
// one the editor's opening asks) may still be on its way when the loop
// editor opens with replies delayed: the editor then waits for it, every
// control but Cancel off, and takes no edit. A test's edits wait for it to
// be filled (the delayed answer comes within seconds).
bool loopEditorFilled(CLoopSetDlg* editor)
{
    return QTest::qWaitFor([editor] { return !editor->awaitsLists() && editor->okButton()->isEnabled(); },
                           kStateWaitMs);
}

// The windows the manager holds on a wall.
QList<QJsonObject> managerWindows(FakeManagerProcess& manager, qint64 scrnID)
{
    QList<QJsonObject> held;
    const QJsonArray screens =
        manager.command(QStringLiteral("getInstallation"), {{"kind", "screens"}}).value("installation").toArray();
    for (const QJsonValue& value : screens) {
        if (value.toObject().value("scrnID").toVariant().toLongLong() != scrnID)
            continue;
        for (const QJsonValue& wnd : value.toObject().value("wndInfo").toArray())
            held << wnd.toObject();
    }
    return held;
}

QSet<qint64> managerWindowIds(FakeManagerProcess& manager, qint64 scrnID)
{
    QSet<qint64> ids;
    for (const QJsonObject& wnd : managerWindows(manager, scrnID))
        ids << wnd.value("wndID").toVariant().toLongLong();
    return ids;
}

} // namespace

// Counts the replies of one code that reach the observers, from any thread.
class ReplyCount : public IObserver
{
public:
    explicit ReplyCount(int replyCode)
        : m_replyCode(replyCode)
    {
        CObserverContainer::getInstance().addObserver(this);
    }
    ~ReplyCount() override { CObserverContainer::getInstance().removeObserver(this); }
    ReplyCount(const ReplyCount&) = delete;
    ReplyCount& operator=(const ReplyCount&) = delete;

    void responseData(int cmd, void* pData, int res) override
    {
        Q_UNUSED(pData);
        Q_UNUSED(res);
        if (cmd == m_replyCode)
            ++m_count;
    }
    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    const int m_replyCode;
    std::atomic<int> m_count{0};
};

// Counts the descriptions of the shown wall the canvas has drawn: the page
// announces each (CScrnWidget::sigScrnSwitch) and the canvas draws it
// CScrnMainWidget::kCanvasDelayMs later; a timer of that delay armed at the
// announcement runs after the drawing.
class DrawnDescriptions : public QObject
{
public:
    explicit DrawnDescriptions(CScrnWidget* wall)
    {
        connect(wall, &CScrnWidget::sigScrnSwitch, this, [this] {
            QTimer::singleShot(CScrnMainWidget::kCanvasDelayMs, this, [this] { ++m_drawn; });
        });
    }
    int count() const { return m_drawn; }

private:
    int m_drawn = 0;
};

// Calls `look` each time a window item of the canvas is restacked: every
// raise or stackUnder sends the item a z-order change.
class RestackWatch : public QObject
{
public:
    RestackWatch(QWidget* canvas, std::function<void()> look)
        : m_canvas(canvas)
        , m_look(std::move(look))
    {
        canvas->installEventFilter(this);
        for (QObject* child : canvas->children())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_canvas && event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        else if (watched != m_canvas && event->type() == QEvent::ZOrderChange)
            m_look();
        return false;
    }

private:
    QWidget* m_canvas;
    std::function<void()> m_look;
};

class tst_WallPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void enteringReadsTheGroupTwice();
    void noGroupShowsTheEmptyPage();
    void listLeftOutOrNullShowsTheEmptyPage_data();
    void listLeftOutOrNullShowsTheEmptyPage();
    void unreadableListKeepsTheLastGoodOne_data();
    void unreadableListKeepsTheLastGoodOne();
    void unansweredWallReadKeepsTheWindows();
    void unansweredReadIsReadAgain_data();
    void unansweredReadIsReadAgain();
    void windowPushes_data();
    void windowPushes();
    void foldButtonHidesTheStrip();
    void switchingWaitsForTheGroup_data();
    void switchingWaitsForTheGroup();
    void chosenWallShownWhileAwaited_data();
    void chosenWallShownWhileAwaited();
    void replyForAnotherWallLeavesTheReadOpen();
    void refusedWallReadIsReadAgain_data();
    void refusedWallReadIsReadAgain();
    void refusedPushReadKeepsTheWall();
    void listsBelongToTheWallTheyWereReadFor_data();
    void listsBelongToTheWallTheyWereReadFor();
    void failedListReadSettles_data();
    void failedListReadSettles();
    void duplicateListIsMended();
    void anotherWallsPushedListIsMended();
    void guideGridGoesOut();
    void firstWallFitsTheShownWindow();
    void resizeKeepsTheChosenZoom();
    void reenteringShowsTheWallFitted();
    void syncPushesKeepTheWallFitted_data();
    void syncPushesKeepTheWallFitted();
    void listReadKeepsTheWallSize();
    void toolBarForgetsAGoneWindow_data();
    void toolBarForgetsAGoneWindow();
    void cropDeleteClosesWindowsOnTheirScreens();
    void presetKeepsTheBanner_data();
    void presetKeepsTheBanner();
    void viewOnlyActionsSayWhy_data();
    void viewOnlyActionsSayWhy();
    void viewOnlyDropSaysWhy_data();
    void viewOnlyDropSaysWhy();
    void awaitedWallSaysWhy_data();
    void awaitedWallSaysWhy();
    void refusedLoopRequestIsTakenBack_data();
    void refusedLoopRequestIsTakenBack();
    void refusedLoopStartOfAWallLeft();
    void refusedRecallSaysSo();
    void lateAnswerIsNotAFailure_data();
    void lateAnswerIsNotAFailure();
    void awaitedListSaysSo_data();
    void awaitedListSaysSo();
    void awaitedWallPanelsShowTheLastRead();
    void refusedPushReadSaysSo_data();
    void refusedPushReadSaysSo();
    void shownWallIsReadAgainWhileOthersAreRead_data();
    void shownWallIsReadAgainWhileOthersAreRead();
    void quickSwitchesShowOnlyTheWallsOwnLists_data();
    void quickSwitchesShowOnlyTheWallsOwnLists();
    void lostLoopAnswerIsSettledByTheWall_data();
    void lostLoopAnswerIsSettledByTheWall();
    void slowLoopRequestIsToldOnce_data();
    void slowLoopRequestIsToldOnce();
    void lostLoopRequestIsToldOnce_data();
    void lostLoopRequestIsToldOnce();
    void lateAnswersAreEachCommandsOwn_data();
    void lateAnswersAreEachCommandsOwn();
    void heldRecallsAreEachToldTheirOwn_data();
    void heldRecallsAreEachToldTheirOwn();
    void recallWaitingTooLongIsNotSent();
    void recallAnsweredTwice_data();
    void recallAnsweredTwice();
    void recallAnsweredTwiceSaysTheOutcomeMayBeWrong();
    void stalePresetListCopiesAreReadAgainEachTime();
    void anotherWallsListsAreKeptForNeither();
    void unaskedOsdSwitchChangesNothing();
    void slowManagerShowsEachWallOnce();
    void droppedRecallCostsLittle_data();
    void droppedRecallCostsLittle();
    void lossyManagerNeverCrossesWalls();
    void heldPresetListsOfAWallLeftStayItsOwn();
    void stalledReadComesRightSoonAfter_data();
    void stalledReadComesRightSoonAfter();
    void loopEditorWaitsForTheList_data();
    void loopEditorWaitsForTheList();
    void failedLoopRereadSaysSo_data();
    void failedLoopRereadSaysSo();
    void presetDeleteSendsTheWallsOwnLoops_data();
    void presetDeleteSendsTheWallsOwnLoops();
    void loopEditorLeavesOutDeletedPresets();
    void presetDeleteKeepsALoopSavedAfterIt_data();
    void presetDeleteKeepsALoopSavedAfterIt();
    void secondLoopEditorWaitsForTheListAfterTheFirstSave_data();
    void secondLoopEditorWaitsForTheListAfterTheFirstSave();
    void waitingLoopEditorNeverClosesOnEnter_data();
    void waitingLoopEditorNeverClosesOnEnter();
    void lateLoopSaveIsTold_data();
    void lateLoopSaveIsTold();
    void burstOfRecallsWaitsOnce();
    void burstOfRecallsWithTheOsdOnWaitsOnce();
    void burstOfPushesWaitsOnce();
    void pushedChangeShowsBeforeTheList();
    void renewalLeavesTheScreenAsItWas();
    void presetDeleteCleanupGoesOnAcrossARenewal();
    void givenUpLoopCleanupIsTold_data();
    void givenUpLoopCleanupIsTold();
    void lateLoopCleanupIsTold_data();
    void lateLoopCleanupIsTold();
    void presetDeleteTakesOnlyTheLoopsNamed();
    void givenUpLoopSaveIsTold_data();
    void givenUpLoopSaveIsTold();
    void loopEditorKeepsTheListOfItsOwnRead();
    void releasedLoopReadIsNoFailure();
    void recallOfAPresetGoneSaysFailed();
    void doubtedListsGiveNoIds_data();
    void doubtedListsGiveNoIds();
    void slowDropsKeepBothWindows_data();
    void slowDropsKeepBothWindows();
    void lateDropAnswerWaitsForNothing();
    void slowLoopStopIsNeverUndone_data();
    void slowLoopStopIsNeverUndone();
    void slowMoveAndCloseStayAsAsked_data();
    void slowMoveAndCloseStayAsAsked();
    void slowLayerPressStaysAsPressed_data();
    void slowLayerPressStaysAsPressed();
    void lostCreationComesToTheManagersWord_data();
    void lostCreationComesToTheManagersWord();
    void givenUpCreationWaitsForTheManager_data();
    void givenUpCreationWaitsForTheManager();
    void givenUpCreationLeavesThoughALaterOneIsHeld();
    void givenUpWindowChangeIsToldAsTheOperatorsOwn_data();
    void givenUpWindowChangeIsToldAsTheOperatorsOwn();
    void givenUpRecallTellsAnotherClientsApart_data();
    void givenUpRecallTellsAnotherClientsApart();
    void droppedMoveIsToldNotSent();
    void lateRefusedCreationLeavesAtOnce();
    void withdrawnCreationLeavesAtOnce();
    void heldSwitchReadNeverTurnsTheOsdBackOn();
    void mainRoad();
    void presetNameEnterSaves();
    void staleWallDescriptionCopiesAreReadAgainEachTime_data();
    void staleWallDescriptionCopiesAreReadAgainEachTime();
    void selectionOutlivesTheMovesRead();
    void pressJustAfterAReadIsSent_data();
    void pressJustAfterAReadIsSent();
    void dragHeldAcrossAReadIsCarriedOut();
    void dragEndedWithoutItsReleaseSendsNothing_data();
    void dragEndedWithoutItsReleaseSendsNothing();
    void readOfAnotherClientsChangeKeepsTheHand_data();
    void readOfAnotherClientsChangeKeepsTheHand();
    void actionOnAWindowThatLeftIsTold_data();
    void actionOnAWindowThatLeftIsTold();
    void pressBeforeAPushsReadWaitsForIt();
    void moveBeforeAPushsReadWaitsForIt_data();
    void moveBeforeAPushsReadWaitsForIt();
    void heldMoveWithdrawnGoesBack();
    void confirmedQuestionLeavesNoBoxDuringTheWait();

private:
    // Drags the window's item by `by` canvas pixels from the middle of its
    // picture, in three steps; `release` lets the button go at the end.
    void dragWindow(qint64 wndID, QPoint by, bool release = true);
    // Waits until the tool bar shows the figures of the window the model
    // holds, enabled (true), or no window at all.
    bool toolBarShows(qint64 wndID);
    // Clicks the window's item, as the operator selects it; true once it is
    // current and the tool bar shows it.
    bool selectWindow(qint64 wndID);
    // North's windows bottom to top, as the canvas stacks their items.
    QList<qint64> drawnStacking() const;
    // Enters the page with the manager set to take north's next creation
    // (1522) by `rule` (a one-shot rule of the fake manager); true once the
    // reads have settled and the manager's record of frames is cleared.
    bool enterForCreation(const QJsonValue& rule);
    // Drops signal A on north's free top-right cell; the id of the window
    // it added to north, 0 when none.
    qint64 dropNewWindow();
    // Another client leaves north's four cells holding `windows`, and the
    // manager pushes `syncType` for north; true once the manager took it.
    bool northWrittenElsewhere(const QJsonArray& windows, int syncType);
    // Opens the window's "Window properties" dialog from its menu and has
    // `answer` act in it; a dialog left open (a check in `answer` failed) is
    // closed behind it. True once answered.
    bool answerPropertyDialog(qint64 wndID, const std::function<void(CWndPropertyDlg*)>& answer);
    // Presses the dialog's OK button (a check fails when it has none).
    static void pressOk(CWndPropertyDlg* dialog);
    // Triggers the menu's entry of that text.
    static void triggerEntry(const QMenu& menu, const QString& text);
    // Waits until the read watch has nothing in its wait, held back or
    // armed, and what it asked for has been handled: from then on nothing
    // is read again unless the manager or the operator says something.
    bool readsSettled();
    // Waits until the current wall is that wall and holds its own preset and
    // loop (north: morning, rounds; south: evening, south rounds), then
    // checks that both tabs show them.
    bool showsOwnLists(qint64 scrnID);
    bool enter();
    // Enters the page; true once the canvas takes input and the reads have
    // settled.
    bool enterSettled();
    QList<QJsonObject> waitForBodies(int code, int count = 1)
    {
        QList<QJsonObject> bodies;
        (void)QTest::qWaitFor([&] { return (bodies = m_manager.bodies(code)).size() >= count; }, kStateWaitMs);
        return bodies;
    }
    CScrnCtrlWidget* page() const { return m_main->findChild<CScrnCtrlWidget*>(); }
    CScrnWidgetData* data() const { return page()->scrnData(); }
    CScrnViewWidget* canvas() const { return page()->scrnWidget()->mainWidget()->canvas(); }
    CScrnToolWidget* toolBar() const { return page()->scrnWidget()->toolBar(); }
    CScrnMainWidget* frame() const { return page()->scrnWidget()->mainWidget(); }
    // The fit of the current wall for the frame's present size.
    double expectedFit() const;
    QList<int> codes(const QList<int>& wanted);
    // True when the last request for the screen list (1554) is followed by
    // a request for the wall's own description (1502).
    bool wallReadAfterLastList(qint64 scrnID);
    // What the canvas answered to a drag that enters, moves and is released
    // at one point: sent as the window system sends it, so a disabled
    // canvas passes it on to its parent as in a real drag.
    struct DragAnswer
    {
        bool moveAccepted = false;
        bool dropAccepted = false;
    };
    DragAnswer dragAndDrop(QMimeData* mime, const QPoint& pos);
    void dropSignal(qint64 signalID, const QPoint& pos);
    std::unique_ptr<QMimeData> treePayload(qint64 signalID);
    // Recalls the preset "morning": a double-click on its row, or the start
    // button of the loop that holds it. True once the click was made.
    bool recallMorning(bool byLoop);
    // Double-clicks the preset of that name once the panel lists it; true
    // once the click was made.
    bool recallPreset(const QString& name);
    // Does one of the commands of lateAnswerIsNotAFailure on north.
    void runWaitedCommand(int code);
    // Does one of the actions of awaitedWallSaysWhy on the current wall.
    void tryAwaitedAction(const QString& action);
    // The start or stop button of the loop "rounds" on the loops tab.
    CLoopItemWidget* roundsRow();
    // Gives north a second loop, "second rounds" (kSecondLoop), listed
    // after "rounds".
    bool addSecondLoop();
    // Gives north its second loop and enters the page, with "rounds"
    // started when `running`; true once the reads have settled and the
    // page holds the loop as asked.
    bool enterWithTwoLoops(bool running);
    // The row of the loop at `index` (name order) once the loops tab lists
    // north's two loops. Looked up at each use: the list is rebuilt
    // whenever the page draws the loops again.
    CLoopItemWidget* northLoopRow(int index);
    // Clicks the switch bar's button of a wall; true once clicked.
    bool clickWall(qint64 scrnID);
    // True once the page shows the wall from its own reply.
    bool waitShown(qint64 scrnID);
    // Checks that everything the page shows belongs to the chosen wall.
    void verifyShowsOnly(qint64 scrnID, bool described);
    // Gives south a preset "evening" (502) and a loop "south rounds" (702).
    bool addSouthLists();
    // Gives north a second preset, "noon" (kNoon), enters the page and waits
    // until both of north's presets are listed and the reads have settled.
    bool enterWithNoon();
    // Loads the demo installation and shows its wall 101 with its presets
    // and loops read.
    bool enterDemoHall();
    // Carries out that entry of a preset's menu in the presets tree; true
    // once done.
    bool runPresetEntry(const QString& preset, const QString& entry);
    // The names the loop panel shows.
    QStringList loopNames();
    // The ids of the loops the manager holds for that wall; `sceneID` 0:
    // every loop, else only those with a step of that preset.
    QList<qint64> managerLoops(qint64 scrnID, qint64 sceneID = 0);
    // Waits until every request of `code` recorded since the manager's
    // record was last cleared has been answered (`replies` counts the
    // answers come since then) and the read watch is idle: no late answer
    // is on its way any more, nor a read it brought.
    bool lateAnswersIn(const ReplyCount& replies, int code);
    // The presets panel's line that the shown tab's list has not come yet;
    // empty when the panel shows no such line.
    QString listNoteShown() const
    {
        const auto* note = page()->sceneWidget()->findChild<QLabel*>(QStringLiteral("sceneListNote"));
        return note && note->isVisible() ? note->text() : QString();
    }
    // Whether the presets tree lists a preset of that name.
    bool presetListed(const QString& name) const
    {
        const QAbstractItemModel* model = page()->sceneWidget()->treeView()->model();
        return !model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive)
                    .isEmpty();
    }

    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    std::unique_ptr<MainWindow> m_main;
    LogCapture m_log;
};

void tst_WallPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Only the video-wall page is real: the others would fetch their own data.
    for (int slot = 1; slot < e_pageSlotCount; ++slot)
        CPageRegistry::registerPage(EPageSlot(slot), [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
    // Each test loads its own installation; no login record, no sync observer.
    PageTestFixture::Options options;
    options.scenarioPath.clear();
    options.loginUserId = 0;
    options.observers.clear();
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    CConfig::getInstance()->setScrnPreviewOpen(false);
    QVERIFY(m_log.start());
}

void tst_WallPage::init()
{
    // Reads a test left open (the manager told to drop them) would take the
    // answers of this test's reads: forgotten as a lost link forgets them.
    CReadWatch::getInstance()->replied(host_disconnect_state, nullptr, 0);
    COpenRequests::getInstance().forgetAll();
    KorvaneRights rights;
    rights.scrnRights = e_all_right;
    CConfig::getInstance()->setModuleRights(rights);
    QVERIFY(m_manager.resetScenario());
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation()}}));
    m_main = std::make_unique<MainWindow>();
    m_main->resize(1400, 900);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    QVERIFY(page());
}

void tst_WallPage::cleanup()
{
    closeToasts();
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A late answer left by this test must not be taken for the next one's:
    // the settle's marker is answered as late, after them (a marker answered
    // at once would overtake them), and only then are answers made prompt.
    const bool settled = m_fixture.settle();
    QVERIFY(m_manager.setReplyDelay(0));
    QVERIFY2(settled, qPrintable(m_fixture.errorString()));
}

void tst_WallPage::cleanupTestCase()
{
    m_fixture.cleanup();
}

QList<int> tst_WallPage::codes(const QList<int>& wanted)
{
    QList<int> out;
    for (const QJsonObject& frame : m_manager.frames()) {
        const int code = frame.value("code").toInt();
        if (wanted.contains(code))
            out << code;
    }
    return out;
}

bool tst_WallPage::wallReadAfterLastList(qint64 scrnID)
{
    bool read = false;
    for (const QJsonObject& frame : m_manager.frames(-1, QStringLiteral("tcp"))) {
        const int code = frame.value("code").toInt();
        if (code == 1554)
            read = false;
        else if (code == 1502 && frame.value("body").toObject().value("scrnID").toVariant().toLongLong() == scrnID)
            read = true;
    }
    return read;
}

// The module switcher's road into the page; true once the canvas shows the
// current group's windows.
bool tst_WallPage::enter()
{
    if (!m_manager.clearFrames())
        return false;
    // Entering reads the group twice. Each description shown is drawn on
    // the canvas CScrnMainWidget::kCanvasDelayMs later, so the test goes on
    // only after the drawing of the last description: a timer of the same
    // delay armed when the page announces the description runs after it.
    int shown = 0;
    int rebuilt = 0;
    QObject marks;
    connect(page()->scrnWidget(), &CScrnWidget::sigScrnSwitch, &marks, [&shown, &rebuilt, &marks] {
        const int number = ++shown;
        QTimer::singleShot(CScrnMainWidget::kCanvasDelayMs, &marks, [&rebuilt, number] { rebuilt = number; });
    });
    m_main->kvmClient()->UpdateWidget();
    return QTest::qWaitFor(
        [&] {
            const qint64 scrnID = data()->getCurScrnID();
            return shown >= 2 && rebuilt == shown && scrnID > 0 && !data()->getScrnWnd(scrnID).isEmpty()
                   && canvas()->wndItems().size() == data()->getScrnWnd(scrnID).size();
        },
        kStateWaitMs);
}

bool tst_WallPage::enterSettled()
{
    return enter() && QTest::qWaitFor([this] { return canvas()->isEnabled(); }, kStateWaitMs) && readsSettled();
}

std::unique_ptr<QMimeData> tst_WallPage::treePayload(qint64 signalID)
{
    CTreeView* tree = page()->signalListWidget()->signalTree();
    const QModelIndexList rows = tree->model()->match(tree->model()->index(0, 0), Qt::UserRole + 1,
                                                      QVariant::fromValue(signalID), 1,
                                                      Qt::MatchExactly | Qt::MatchRecursive);
    // The view starts a drag only from a row its model lets go.
    if (rows.isEmpty() || !(rows.first().flags() & Qt::ItemIsDragEnabled))
        return nullptr;
    return std::unique_ptr<QMimeData>(tree->dragDataFor(rows.first()));
}

tst_WallPage::DragAnswer tst_WallPage::dragAndDrop(QMimeData* mime, const QPoint& pos)
{
    DragAnswer answer;
    QDragEnterEvent enter(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &move);
    answer.moveAccepted = enter.isAccepted() && move.isAccepted();
    QDropEvent drop(pos, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &drop);
    answer.dropAccepted = drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
    return answer;
}

void tst_WallPage::dropSignal(qint64 signalID, const QPoint& pos)
{
    std::unique_ptr<QMimeData> mime = treePayload(signalID);
    QVERIFY(mime);
    dragAndDrop(mime.get(), pos);
}

bool tst_WallPage::recallMorning(bool byLoop)
{
    if (byLoop) {
        page()->sceneWidget()->switchToLoop();
        ListWidget* loops = page()->sceneWidget()->loopWidget()->loopList();
        if (!QTest::qWaitFor([loops] { return loops->count() > 0; }, kStateWaitMs))
            return false;
        auto* row = qobject_cast<CLoopItemWidget*>(loops->itemWidget(loops->item(0)));
        if (row == nullptr)
            return false;
        QTest::mouseClick(row->button(), Qt::LeftButton);
        return true;
    }
    return recallPreset(QStringLiteral("morning"));
}

bool tst_WallPage::recallPreset(const QString& name)
{
    CTreeView* presets = page()->sceneWidget()->treeView();
    QModelIndex row;
    const bool listed = QTest::qWaitFor(
        [&] {
            row = presets->model()
                      ->match(presets->model()->index(0, 0), Qt::DisplayRole, name, 1,
                              Qt::MatchExactly | Qt::MatchRecursive)
                      .value(0);
            return row.isValid();
        },
        kStateWaitMs);
    if (!listed)
        return false;
    presets->scrollTo(row);
    const QPoint at = presets->visualRect(row).center();
    QTest::mouseClick(presets->viewport(), Qt::LeftButton, Qt::NoModifier, at); // the view needs the press first
    QTest::mouseDClick(presets->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The basic list (waited for by the module switcher), then the current group
// twice: once from entering, once from the list's own notice.
void tst_WallPage::enteringReadsTheGroupTwice()
{
    QVERIFY(enter());
    QTRY_COMPARE_WITH_TIMEOUT(codes({1554, 1502}), (QList<int>{1554, 1502, 1502}), kStateWaitMs);
    for (const QJsonObject& body : m_manager.bodies(1502))
        QCOMPARE(body.value("scrnID").toVariant().toLongLong(), kNorth);
    QVERIFY(!page()->isEmptyPageShown());
    QCOMPARE(canvas()->wndItems().size(), 2);
}

void tst_WallPage::noGroupShowsTheEmptyPage()
{
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(false)}}));
    QVERIFY(m_manager.clearFrames());
    m_main->kvmClient()->UpdateWidget();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1554) >= 1, kStateWaitMs);
    QTest::qWait(300); // the list's notice comes queued
    QTRY_VERIFY_WITH_TIMEOUT(page()->isEmptyPageShown(), kStateWaitMs);
    QCOMPARE(m_manager.frameCount(1502), 0);
}

// A list of screen groups left out or sent as null is an empty list: every
// group was deleted, and the page shows its empty page.
void tst_WallPage::listLeftOutOrNullShowsTheEmptyPage_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::newRow("data left out") << QJsonObject{{"res", 0}};
    QTest::newRow("data null") << QJsonObject{{"res", 0}, {"data", QJsonValue::Null}};
}

void tst_WallPage::listLeftOutOrNullShowsTheEmptyPage()
{
    QFETCH(QJsonObject, reply);
    QVERIFY(enter());
    QCOMPARE(data()->getScrnCount(), 2);
    QVERIFY(m_manager.setReplyBody(1554, reply));
    m_main->kvmClient()->UpdateWidget(); // waits for the list
    QTRY_VERIFY_WITH_TIMEOUT(page()->isEmptyPageShown(), kStateWaitMs);
    QCOMPARE(data()->getScrnCount(), 0);
}

// A screen-group list the client cannot read is not "no screen group": the
// page keeps the groups it shows and goes on reading the current one.
void tst_WallPage::unreadableListKeepsTheLastGoodOne_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::newRow("data an object") << QJsonObject{{"res", 0}, {"data", QJsonObject{{"scrnID", kNorth}}}};
    QTest::newRow("entries with wrong keys")
        << QJsonObject{{"res", 0}, {"data", QJsonArray{QJsonObject{{"id", kNorth}, {"name", "north"}}}}};
    QTest::newRow("entries that are no objects") << QJsonObject{{"res", 0}, {"data", QJsonArray{1, "north"}}};
}

void tst_WallPage::unreadableListKeepsTheLastGoodOne()
{
    QFETCH(QJsonObject, reply);
    QVERIFY(enter());
    QCOMPARE(data()->getScrnCount(), 2);
    QVERIFY(m_manager.setReplyBody(1554, reply));
    QVERIFY(m_manager.clearFrames());
    m_main->kvmClient()->UpdateWidget(); // waits for the list
    // Entering reads the current group again only while the page has one.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 1, 60000);
    QCOMPARE(m_manager.frameCount(1554), 1);
    QVERIFY(!page()->isEmptyPageShown());
    QCOMPARE(data()->getScrnCount(), 2);
    QCOMPARE(data()->getCurScrnID(), kNorth);
}

// A new window on another client re-reads the list of walls, then the shown
// wall; when the manager leaves the wall's read unanswered, no answer came:
// the wall keeps the windows it shows (ids, signals, rights), also when a
// signal's new name comes meanwhile, and the read is logged once.
void tst_WallPage::unansweredWallReadKeepsTheWindows()
{
    QVERIFY(enter());
    const QList<sScrnWnd> before = data()->getScrnWnd(kNorth);
    QCOMPARE(before.size(), 2);
    QMap<qint64, int> rights;
    for (const sScrnWnd& wnd : before) {
        rights[wnd.wndID] = data()->GetSignalRight(kNorth, wnd.wndID);
        QVERIFY(rights[wnd.wndID] != e_hide);
    }
    QVERIFY(m_manager.setNoReply(1502));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.sendFrame(
        21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", 1522}, {"scrnID", kNorth}}}}));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 1, kStateWaitMs);
    QVERIFY(m_manager.frameCount(1554) >= 1);
    // The signal poll brings the new name while the wall's read is open.
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "signals"}, {"record", signal(kSignalA, "alpha renamed")}}));
    QTRY_COMPARE_WITH_TIMEOUT(CSignalSource::getInstance()->getSignalName(kSignalA), QStringLiteral("alpha renamed"),
                              kStateWaitMs);
    // Logged once the read's wait has passed.
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings({"1502", "wall 11"}) >= 1, kStateWaitMs);

    QCOMPARE(data()->getCurScrnID(), kNorth);
    QList<qint64> shown;
    for (CScrnWndWidget* item : canvas()->wndItems())
        shown << item->getWndID();
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, (QList<qint64>{1101, 1102}));
    for (const sScrnWnd& wnd : before) {
        const std::optional<sScrnWnd> kept = data()->getScrnWnd(kNorth, wnd.wndID);
        QVERIFY2(kept, qPrintable(QString::number(wnd.wndID)));
        QCOMPARE(kept->signalID, wnd.signalID);
        QCOMPARE(kept->curPos, wnd.curPos);
        QCOMPARE(data()->getWndIndex(kNorth, wnd.wndID), wnd.index);
        QCOMPARE(data()->GetSignalRight(kNorth, wnd.wndID), rights.value(wnd.wndID));
    }
    QCOMPARE(data()->getSignalName(kNorth, 1101), QStringLiteral("alpha renamed"));
    QCOMPARE(data()->getSignalName(kNorth, 1102), QStringLiteral("beta"));
    // Each answered poll reads the wall again; a third read means the second
    // went unanswered too, and the warning stands for both.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 3, kStateWaitMs);
    QCOMPARE(m_log.warnings({"1502", "wall 11"}), 1);
    QCOMPARE(canvas()->wndItems().size(), 2);
}

void tst_WallPage::unansweredReadIsReadAgain_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("list of walls") << 1554;
    QTest::newRow("shown wall") << 1502;
}

// A read the manager leaves unanswered while the installation changes
// without a push: once the manager answers again (the next signal poll) the
// page reads it again and shows the change, with no push to prompt it.
void tst_WallPage::unansweredReadIsReadAgain()
{
    QFETCH(int, code);
    QVERIFY(enter());
    QVERIFY(m_manager.setNoReply(code));
    QVERIFY(m_manager.clearFrames());
    if (code == 1554) {
        QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                             {{"kind", "screens"}, {"record", screen(13, "east", {}, {})}}));
        m_main->kvmClient()->UpdateWidget(); // waits for the list in vain
    } else {
        QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", northWithThirdWindow()}}));
        emit CMultiDevSyncObserver::getInstanceObject()->sigScrnWndSync(kNorth);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(code) >= 1, kStateWaitMs);
    QVERIFY(m_manager.clearReply(code));
    if (code == 1554) {
        QTRY_COMPARE_WITH_TIMEOUT(page()->scrnWidget()->switchBar()->buttons().size(), size_t(3), kStateWaitMs);
        QVERIFY(data()->scrnIsExist(13));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(canvas()->wndItems().size(), 3, kStateWaitMs);
        QVERIFY(canvas()->findWnd(1103));
    }
}

void tst_WallPage::windowPushes_data()
{
    QTest::addColumn<qint64>("pushed");
    QTest::addColumn<bool>("toast");
    QTest::newRow("current group") << kNorth << true;
    QTest::newRow("another group") << kSouth << false;
}

void tst_WallPage::windowPushes()
{
    QFETCH(qint64, pushed);
    QFETCH(bool, toast);
    QVERIFY(enter());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1502), 2, kStateWaitMs);
    closeToasts();
    QVERIFY(m_manager.clearFrames());
    emit CMultiDevSyncObserver::getInstanceObject()->sigScrnWndSync(pushed);
    const QList<QJsonObject> bodies = waitForBodies(1502);
    QCOMPARE(bodies.size(), 1);
    QCOMPARE(bodies[0].value("scrnID").toVariant().toLongLong(), pushed);
    QCOMPARE(toastTexts().contains(QStringLiteral("窗口数据已被修改")), toast);
}

void tst_WallPage::foldButtonHidesTheStrip()
{
    QVERIFY(enter());
    CPreviewListWidget* strip = page()->previewWidget();
    QCOMPARE(strip->height(), CScrnCtrlWidget::kPreviewHeightPx);
    QTest::mouseClick(page()->showButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(strip->height(), 0, kStateWaitMs);
    QTest::mouseClick(page()->showButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(strip->height(), CScrnCtrlWidget::kPreviewHeightPx, kStateWaitMs);
}

// A switch names the new group at once, but until its description comes
// back nothing may be edited. A read-only operator still switches.
void tst_WallPage::switchingWaitsForTheGroup_data()
{
    QTest::addColumn<int>("moduleRight");
    QTest::newRow("full control") << int(e_all_right);
    QTest::newRow("read only") << int(e_read_only);
}

void tst_WallPage::switchingWaitsForTheGroup()
{
    QFETCH(int, moduleRight);
    KorvaneRights rights;
    rights.scrnRights = moduleRight;
    CConfig::getInstance()->setModuleRights(rights);
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled() == (moduleRight == e_all_right), kStateWaitMs);
    QVERIFY(m_manager.setNoReply(1502));
    QVERIFY(m_manager.clearFrames());
    CScrnSwitchWidget* bar = page()->scrnWidget()->switchBar();
    QCOMPARE(int(bar->buttons().size()), 2);
    QTest::mouseClick(bar->buttons()[1], Qt::LeftButton);
    QCOMPARE(data()->getCurScrnID(), kSouth);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1502), 1, kStateWaitMs);
    QVERIFY(!canvas()->isEnabled());
    QVERIFY(!toolBar()->saveButton()->isEnabled());
    QVERIFY(!page()->sceneWidget()->treeView()->isEnabled()
            || !page()->scrnWidget()->editPermission());
    QVERIFY(m_manager.clearReply(1502));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(CSender::getInstance().getOneScrn(0, kSouth, false) != COutcome::notSent());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().isEmpty(), kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->isEnabled(), moduleRight == e_all_right, kStateWaitMs);
    QCOMPARE(toolBar()->saveButton()->isEnabled(), moduleRight == e_all_right);
}

bool tst_WallPage::clickWall(qint64 scrnID)
{
    for (CAutoFitTextButton* button : page()->scrnWidget()->switchBar()->buttons()) {
        if (button->data().toLongLong() == scrnID) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

bool tst_WallPage::waitShown(qint64 scrnID)
{
    auto ids = [](QList<qint64> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    return QTest::qWaitFor(
        [&] {
            if (data()->getCurScrnID() != scrnID || page()->scrnWidget()->awaitedScrnID() != 0
                || !canvas()->isVisible() || !data()->isScrnDescribed(scrnID))
                return false;
            QList<qint64> shown;
            for (CScrnWndWidget* item : canvas()->wndItems())
                shown << item->getWndID();
            QList<qint64> known;
            for (const sScrnWnd& wnd : data()->getScrnWnd(scrnID))
                known << wnd.wndID;
            return ids(shown) == ids(known);
        },
        kStateWaitMs);
}

void tst_WallPage::verifyShowsOnly(qint64 scrnID, bool described)
{
    QCOMPARE(data()->getCurScrnID(), scrnID);
    for (CAutoFitTextButton* button : page()->scrnWidget()->switchBar()->buttons())
        QCOMPARE(button->isChecked(), button->data().toLongLong() == scrnID);
    // The canvas: the chosen wall's windows, each found in its wall with its
    // own number and signal (a look-up against another wall gives number 0).
    QList<qint64> shown;
    for (CScrnWndWidget* item : canvas()->wndItems()) {
        shown << item->getWndID();
        const std::optional<sScrnWnd> wnd = data()->getScrnWnd(scrnID, item->getWndID());
        QVERIFY2(wnd, qPrintable(QString::number(item->getWndID())));
        QVERIFY(data()->getWndIndex(scrnID, item->getWndID()) > 0);
        QVERIFY(!data()->getSignalName(scrnID, item->getWndID()).isEmpty());
    }
    QList<qint64> known;
    for (const sScrnWnd& wnd : data()->getScrnWnd(scrnID))
        known << wnd.wndID;
    std::sort(shown.begin(), shown.end());
    std::sort(known.begin(), known.end());
    QCOMPARE(shown, described ? known : QList<qint64>());
    // Canvas and rulers are the chosen wall's size, or not shown at all.
    QCOMPARE(canvas()->isVisible(), described);
    QCOMPARE(frame()->horizontalRuler()->isVisible(), described);
    if (described) {
        const QSize wall = data()->getScrnSize(scrnID);
        const double s = data()->getCurScrnScale();
        QCOMPARE(canvas()->size(), QSizeF(wall.width() * s, wall.height() * s).toSize());
    }
    // Banner and presets of another wall are gone: no banner is shown while
    // awaited, and the presets panel lists the chosen wall's.
    QVERIFY(!canvas()->findChild<COSDRenderWidget*>());
    CTreeView* presets = page()->sceneWidget()->treeView();
    const QModelIndex all = presets->model()->index(0, 0); // "all presets"
    QCOMPARE(presets->model()->rowCount(all), int(data()->getScrnScene(scrnID).size()));
    // Nothing can be changed while the wall's description is awaited.
    QVERIFY(!canvas()->isEnabled());
    QVERIFY(!toolBar()->saveButton()->isEnabled());
}

// Each wall's description read once, then walls chosen while the manager
// leaves their reads unanswered: the page shows the chosen wall from what it
// last knew of it (or nothing of a wall never read), marked as awaited, and
// a reply for a wall the operator left changes nothing on screen.
void tst_WallPage::chosenWallShownWhileAwaited_data()
{
    QTest::addColumn<bool>("visited");
    QTest::addColumn<QList<qint64>>("clicks");
    QTest::addColumn<QList<qint64>>("replies");
    QTest::newRow("one switch") << true << QList<qint64>{kEast} << QList<qint64>{};
    QTest::newRow("two quick switches") << true << QList<qint64>{kEast, kSouth} << QList<qint64>{};
    QTest::newRow("left wall answers late") << true << QList<qint64>{kEast, kSouth} << QList<qint64>{kSouth, kEast};
    QTest::newRow("left wall answers first") << true << QList<qint64>{kSouth, kEast} << QList<qint64>{kSouth};
    QTest::newRow("wall never read") << false << QList<qint64>{kSouth} << QList<qint64>{};
}

void tst_WallPage::chosenWallShownWhileAwaited()
{
    QFETCH(bool, visited);
    QFETCH(QList<qint64>, clicks);
    QFETCH(QList<qint64>, replies);
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(true, true)}}));
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", eastWall()}}));
    QVERIFY(enter());
    QTRY_COMPARE_WITH_TIMEOUT(page()->scrnWidget()->switchBar()->buttons().size(), size_t(3), kStateWaitMs);
    if (visited) {
        for (qint64 scrnID : {kEast, kSouth, kNorth}) {
            if (data()->getCurScrnID() != scrnID)
                QVERIFY(clickWall(scrnID));
            QVERIFY2(waitShown(scrnID), qPrintable(QString::number(scrnID)));
        }
        QVERIFY(canvas()->findWnd(1101));
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->findChild<COSDRenderWidget*>(), kStateWaitMs); // north's banner
    }
    QVERIFY(!canvas()->wndItems().isEmpty());

    // Replies are told to the test after the page has taken them.
    QList<qint64> taken;
    QObject marks;
    connect(page()->scrnObserver(), &CScrnWidgetObserver::singleScrnDataBack, &marks,
            [&taken](qint64 scrnID) { taken << scrnID; });
    QVERIFY(m_manager.setNoReply(1502));
    QVERIFY(m_manager.clearFrames());
    const int warned = m_log.warnings({"1502", QStringLiteral("wall %1").arg(clicks.last())});
    for (qint64 scrnID : clicks)
        QVERIFY(clickWall(scrnID));
    const qint64 chosen = clicks.last();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= clicks.size(), kStateWaitMs);
    // Each reply brings a window the wall did not have.
    for (qint64 scrnID : replies) {
        QJsonObject body = eastWall();
        if (scrnID == kEast)
            body.insert("wndInfo", QJsonArray{window(1301, kSignalB, QRect(0, 0, 1920, 1080), 1),
                                              window(1302, kSignalA, QRect(1920, 0, 1920, 1080), 2)});
        else
            body = screen(kSouth, "south", {}, {window(1201, kSignalA, QRect(0, 0, 960, 540), 1)});
        body.insert("rights", 0);
        QVERIFY(m_manager.sendFrame(11502, QJsonObject{{"res", 0}, {"data", body}}));
    }
    QTRY_COMPARE_WITH_TIMEOUT(taken, replies, kStateWaitMs);
    if (replies.contains(chosen)) {
        // Shown from its own reply; a later reply for a wall left changes
        // only the model.
        QVERIFY(waitShown(chosen));
        QVERIFY(!frame()->waitNote()->isVisible());
        QCOMPARE(data()->getCurScrnID(), chosen);
        QCOMPARE(canvas()->wndItems().size(), 1);
        QVERIFY(canvas()->findWnd(1201));
        QVERIFY(data()->getScrnWnd(kEast, 1302));
        return;
    }
    const bool described = data()->isScrnDescribed(chosen);
    QCOMPARE(described, visited);
    verifyShowsOnly(chosen, described);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(page()->scrnWidget()->awaitedScrnID(), chosen);
    // Marked as awaited once the wait is noticeable, in the operator's words.
    QTRY_VERIFY_WITH_TIMEOUT(frame()->waitNote()->isVisible(), kStateWaitMs);
    QVERIFY(frame()->waitNote()->text().contains(described ? QStringLiteral("上次读取") : QStringLiteral("等待")));
    // Still the chosen wall after the read's time-out.
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings({"1502", QStringLiteral("wall %1").arg(chosen)}) > warned,
                             kStateWaitMs);
    verifyShowsOnly(chosen, described);
    if (QTest::currentTestFailed())
        return;

    // The operator makes the window larger meanwhile.
    m_main->resize(1600, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(frame()->width() > 1100, kStateWaitMs);
    QVERIFY(frame()->waitNote()->geometry().center().x() - frame()->scrollArea()->geometry().center().x() <= 1);

    // The manager answers again: the chosen wall alone is read again and shown.
    QVERIFY(m_manager.clearReply(1502));
    QVERIFY(waitShown(chosen));
    QVERIFY(!frame()->waitNote()->isVisible());
    QVERIFY(!frame()->scaleFloat()->isVisible()); // shown only when the operator zooms
    for (const QJsonObject& body : m_manager.bodies(1502).mid(clicks.size()))
        QCOMPARE(body.value("scrnID").toVariant().toLongLong(), chosen);
}

// A reply for one wall is no answer to another wall's read: with the chosen
// wall's read unanswered, a duplicate reply for the wall left leaves the read
// open, and the chosen wall is read again once the manager answers.
void tst_WallPage::replyForAnotherWallLeavesTheReadOpen()
{
    QVERIFY(enter());
    QVERIFY(m_manager.setNoReply(1502));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(clickWall(kSouth));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1502), 1, kStateWaitMs);
    QJsonObject north = installation().value("screens").toArray().at(0).toObject();
    north.insert("rights", 0);
    QVERIFY(m_manager.sendFrame(11502, QJsonObject{{"res", 0}, {"data", north}}));
    QVERIFY(m_manager.clearReply(1502));
    QVERIFY(waitShown(kSouth));
    const QList<QJsonObject> bodies = m_manager.bodies(1502);
    QVERIFY(bodies.size() >= 2);
    for (const QJsonObject& body : bodies)
        QCOMPARE(body.value("scrnID").toVariant().toLongLong(), kSouth);
}

// The chosen wall's description refused, or sent so that it cannot be read:
// the page says so, reads the wall again with a back-off until the manager
// answers (never a flood of reads) and reads the list of walls, in case the
// wall is gone; then it shows the wall from its reply. A wall gone meanwhile
// gives way to the wall chosen by default.
void tst_WallPage::refusedWallReadIsReadAgain_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<bool>("gone");
    QTest::newRow("refused") << false << false;
    QTest::newRow("unreadable") << true << false;
    QTest::newRow("refused, wall gone") << false << true;
}

void tst_WallPage::refusedWallReadIsReadAgain()
{
    QFETCH(bool, unreadable);
    QFETCH(bool, gone);
    QVERIFY(enter());
    const QJsonObject refusal =
        unreadable
            ? QJsonObject{{"res", 0},
                          {"data", QJsonObject{{"scrnID", kSouth}, {"name", "south"}, {"wndInfo", QJsonObject{}}}}}
            : QJsonObject{{"res", -1}};
    const QString reason = unreadable ? QStringLiteral("cannot be read") : QStringLiteral("refused");
    const int warned = m_log.warnings({"1502", "wall 12", reason});
    if (gone) {
        // Deleted elsewhere, without a push: the refusal is the first sign.
        QVERIFY(m_manager.queueReply(1502, QJsonObject{{"reply", refusal}}));
        QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "screens"}, {"key", kSouth}}));
    } else {
        QVERIFY(m_manager.setReply(1502, QJsonObject{{"reply", refusal}}));
    }
    QVERIFY(m_manager.clearFrames());
    QVERIFY(clickWall(kSouth));
    if (gone) {
        QVERIFY(waitShown(kNorth));
        QCOMPARE(page()->scrnWidget()->switchBar()->buttons().size(), size_t(1));
        QVERIFY(!frame()->waitNote()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
        return;
    }
    // Said at once, not after the waiting note's delay.
    QTRY_VERIFY_WITH_TIMEOUT(frame()->waitNote()->isVisible(), kStateWaitMs);
    QVERIFY2(frame()->waitNote()->text().contains(QStringLiteral("拒绝")), qPrintable(frame()->waitNote()->text()));
    QCOMPARE(page()->scrnWidget()->awaitedScrnID(), kSouth);
    QVERIFY(!canvas()->isEnabled());
    // Read again, some time apart: a manager that keeps refusing gets a
    // few reads, not one per reply.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 3, kStateWaitMs);
    QVERIFY2(m_manager.frameCount(1502) <= 4, qPrintable(QString::number(m_manager.frameCount(1502))));
    for (const QJsonObject& body : m_manager.bodies(1502))
        QCOMPARE(body.value("scrnID").toVariant().toLongLong(), kSouth);
    QVERIFY(m_manager.frameCount(1554) >= 1);
    QCOMPARE(m_log.warnings({"1502", "wall 12", reason}), warned + 1); // once for the outage
    QVERIFY(frame()->waitNote()->text().contains(QStringLiteral("拒绝")));

    QVERIFY(m_manager.clearReply(1502));
    QVERIFY(waitShown(kSouth));
    QVERIFY(!frame()->waitNote()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
}

// The shown wall's read after a window push refused: the wall stays as
// shown and editable, the read is made again until answered, logged once.
void tst_WallPage::refusedPushReadKeepsTheWall()
{
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    const int warned = m_log.warnings({"1502", "wall 11", "refused"});
    QVERIFY(m_manager.setReply(1502, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", northWithThirdWindow()}}));
    emit CMultiDevSyncObserver::getInstanceObject()->sigScrnWndSync(kNorth);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 3, kStateWaitMs);
    QVERIFY(m_manager.frameCount(1502) <= 4);
    QCOMPARE(m_log.warnings({"1502", "wall 11", "refused"}), warned + 1);
    QCOMPARE(canvas()->wndItems().size(), 2);
    QVERIFY(canvas()->isEnabled());
    QVERIFY(m_manager.clearReply(1502));
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->wndItems().size(), 3, kStateWaitMs);
}

// Preset and loop lists name no wall. South is shown with its own preset;
// a list of north's that answers no read of south's (unasked, or the late
// answer of a read made while north was shown) is not taken for south's,
// and nothing recalls north's preset on south.
void tst_WallPage::listsBelongToTheWallTheyWereReadFor_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("unasked preset list") << "unasked presets";
    QTest::newRow("unasked loop list") << "unasked loops";
    QTest::newRow("late preset list of the wall left") << "late presets";
}

void tst_WallPage::listsBelongToTheWallTheyWereReadFor()
{
    QFETCH(QString, road);
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "scenes"}, {"record", eveningPreset()}}));
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    const QJsonObject northPresets = northPresetsReply();
    const QJsonObject northLoops = northLoopsReply();
    // Frames reach the page in the order they were sent: once a description
    // of north sent after them has been taken, so have they. North is not
    // shown then, so its description makes the page read nothing.
    int northTaken = 0;
    QObject marks;
    connect(page()->scrnObserver(), &CScrnWidgetObserver::singleScrnDataBack, &marks,
            [&northTaken](qint64 scrnID) { northTaken += scrnID == kNorth ? 1 : 0; });
    auto markHandled = [&] {
        const int taken = northTaken;
        QJsonObject north = installation().value("screens").toArray().at(0).toObject();
        north.insert("rights", 0);
        return m_manager.sendFrame(11502, QJsonObject{{"res", 0}, {"data", north}})
               && QTest::qWaitFor([&] { return northTaken > taken; }, kStateWaitMs);
    };
    const int unaskedPresets = m_log.warnings({"11503", "is nobody's"});
    const int unaskedLoops = m_log.warnings({"11504", "is nobody's"});

    if (road == QLatin1String("late presets")) {
        // North's list is asked for and held back; the operator goes to
        // south, whose own list does not come either, until both reads are
        // long past their wait. Then north's list comes.
        QVERIFY(m_manager.queueReply(1503, QJsonObject{{"reply", northPresets}, {"hold", true}}));
        QVERIFY(m_manager.setReply(1503, QJsonObject{{"noreply", true}}));
        QVERIFY(m_manager.clearFrames());
        const int timedOut = m_log.warnings({"no answer to request 1503", "wall 12"});
        QVERIFY(CScrnWidgetJob(data()).getScrnSceneList(kNorth));
        QVERIFY(clickWall(kSouth));
        QVERIFY(waitShown(kSouth));
        QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings({"no answer to request 1503", "wall 12"}) > timedOut, kStateWaitMs);
        QCOMPARE(m_manager.release(1503), 1);
        QVERIFY(markHandled());
        QVERIFY(data()->getScrnScene(kSouth).empty());
        QVERIFY(!presetListed(QStringLiteral("morning")));
        QVERIFY(m_manager.clearReply(1503)); // south's list is read again
    } else {
        QVERIFY(clickWall(kSouth));
        QVERIFY(waitShown(kSouth));
    }
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")), kStateWaitMs);

    if (road == QLatin1String("unasked presets")) {
        QVERIFY(m_manager.sendFrame(11503, northPresets));
        QVERIFY(markHandled());
        QVERIFY(!presetListed(QStringLiteral("morning")));
        QCOMPARE(m_log.warnings({"11503", "is nobody's"}), unaskedPresets + 1);
    } else if (road == QLatin1String("unasked loops")) {
        QVERIFY(m_manager.sendFrame(11504, northLoops));
        QVERIFY(markHandled());
        QVERIFY(data()->getScrnLoop(kSouth).empty());
        page()->sceneWidget()->switchToLoop();
        QVERIFY(page()->sceneWidget()->loopWidget()->isEmptyShown());
        page()->sceneWidget()->switchToScene();
        QCOMPARE(m_log.warnings({"11504", "is nobody's"}), unaskedLoops + 1);
    }
    QVERIFY(!presetListed(QStringLiteral("morning")));
    QVERIFY(presetListed(QStringLiteral("evening")));
    QCOMPARE(data()->getScrnScene(kSouth).size(), size_t(1));

    // A recall sends only south's own preset; another wall's is refused unsent.
    QVERIFY(m_manager.clearFrames());
    QCOMPARE(CScrnWidgetJob(data()).openScene(501), COutcome::notSent());
    QVERIFY(recallPreset(QStringLiteral("evening")));
    const QList<QJsonObject> recalls = waitForBodies(1505);
    QCOMPARE(recalls.size(), 1);
    QCOMPARE(recalls[0].value("sceneID").toVariant().toLongLong(), qint64(502));
    QCOMPARE(recalls[0].value("scrnID").toVariant().toLongLong(), kSouth);

    // Settled: no list is read again while nothing changes.
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    QCOMPARE(codes({1503, 1504}), QList<int>());
}

bool tst_WallPage::addSouthLists()
{
    return m_manager.ok(QStringLiteral("putRecord"), {{"kind", "scenes"}, {"record", eveningPreset()}})
           && m_manager.ok(QStringLiteral("putRecord"),
                           {{"kind", "loops"},
                            {"record", QJsonObject{{"loopID", 702},
                                                   {"scrnID", kSouth},
                                                   {"name", "south rounds"},
                                                   {"speed", 1},
                                                   {"sceneID", QJsonArray{502}}}}});
}

bool tst_WallPage::enterWithNoon()
{
    if (!m_manager.ok(QStringLiteral("putRecord"),
                      {{"kind", "scenes"},
                       {"record", QJsonObject{{"id", kNoon}, {"scrnID", kNorth}, {"name", "noon"},
                                              {"wndInfo", QJsonArray{window(1511, kSignalA, QRect(0, 0, 960, 1080), 1)}},
                                              {"splitLine", QJsonArray{}}}}})
        || !enter()
        || !QTest::qWaitFor(
            [this] { return presetListed(QStringLiteral("morning")) && presetListed(QStringLiteral("noon")); },
            kStateWaitMs)
        || !readsSettled())
        return false;
    closeToasts();
    return true;
}

bool tst_WallPage::enterWithTwoLoops(bool running)
{
    if (!addSecondLoop() || !enter() || !northLoopRow(0))
        return false;
    if (running) {
        QTest::mouseClick(northLoopRow(0)->button(), Qt::LeftButton);
        if (waitForBodies(1546).size() != 1
            || !QTest::qWaitFor([] { return COpenRequests::getInstance().openCount(1546) == 0; }, kStateWaitMs))
            return false;
    }
    if (!readsSettled() || !m_fixture.settle() || data()->getCurLoop(kNorth) != (running ? kLoop : 0))
        return false;
    closeToasts();
    return true;
}

QStringList tst_WallPage::loopNames()
{
    QStringList names;
    ListWidget* loops = page()->sceneWidget()->loopWidget()->loopList();
    for (int i = 0; i < loops->count(); ++i) {
        if (auto* row = qobject_cast<CLoopItemWidget*>(loops->itemWidget(loops->item(i))))
            names << row->name();
    }
    return names;
}

// The manager drops north's preset and loop reads, or answers them with a
// body that cannot be read, and answers everything else; the operator goes
// to south before their wait has passed, then back to north. Each panel
// shows only its own wall's lists, and once both walls are right the page
// reads nothing more while nothing changes.
void tst_WallPage::failedListReadSettles_data()
{
    QTest::addColumn<QJsonValue>("rule"); // what north's two list reads get
    QTest::newRow("dropped") << QJsonValue(QStringLiteral("noreply"));
    QTest::newRow("not JSON") << QJsonValue(QJsonObject{{"replyText", "<html>busy</html>"}});
    QTest::newRow("no result") << QJsonValue(QJsonObject{{"reply", QJsonObject{{"data", QJsonArray{}}}}});
}

void tst_WallPage::failedListReadSettles()
{
    QFETCH(QJsonValue, rule);
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(data()->getScrnLoop(kNorth).size(), size_t(1), kStateWaitMs);
    const QStringList failed{QStringLiteral("request 150"), QStringLiteral("wall 11")};
    const int warningsBefore = m_log.warnings(failed);

    // North's lists are read again (as after a push) and fail.
    QVERIFY(m_manager.queueReply(1503, rule));
    QVERIFY(m_manager.queueReply(1504, rule));
    QVERIFY(CScrnWidgetJob(data()).getScrnSceneList(kNorth));
    QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kNorth, false) != COutcome::notSent());
    page()->sceneWidget()->switchToLoop();
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    auto southRight = [&] {
        const std::vector<sSceneLoop> loops = data()->getScrnLoop(kSouth);
        return loops.size() == 1 && loops[0].loopID == 702 && loopNames() == QStringList{"south rounds"}
               && data()->getScrnScene(kSouth).size() == 1 && data()->getScrnScene(kSouth)[0].sceneID == 502;
    };
    QTRY_VERIFY_WITH_TIMEOUT(southRight(), kStateWaitMs);

    // Back on north: south's loop is never shown there, and a start sends
    // north's own loop.
    QObject marks;
    bool southLoopOnNorth = false;
    auto checkNorth = [&] {
        for (const sSceneLoop& loop : data()->getScrnLoop(kNorth))
            southLoopOnNorth = southLoopOnNorth || loop.loopID == 702;
    };
    connect(page()->scrnObserver(), &CScrnWidgetObserver::scrnloopListDataBack, &marks, checkNorth);
    QVERIFY(clickWall(kNorth));
    checkNorth();
    QVERIFY(waitShown(kNorth));
    QTRY_VERIFY_WITH_TIMEOUT(loopNames() == QStringList{"rounds"} && presetListed(QStringLiteral("morning")),
                             kStateWaitMs);
    QVERIFY(!southLoopOnNorth);
    QVERIFY(m_manager.clearFrames());
    // The row is looked up at each click: the list is rebuilt whenever the
    // page draws the loops again, which takes the old rows away.
    CLoopItemWidget* row = roundsRow();
    QVERIFY(row);
    QTest::mouseClick(row->button(), Qt::LeftButton);
    const QList<QJsonObject> starts = waitForBodies(1546);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts[0].value("loopID").toVariant().toLongLong(), kLoop);
    QCOMPARE(starts[0].value("scrnID").toVariant().toLongLong(), kNorth);
    row = roundsRow();
    QVERIFY(row);
    QTest::mouseClick(row->button(), Qt::LeftButton); // stopped again
    QVERIFY(waitForBodies(1546, 2).size() == 2);

    // Settled: nothing is read again while nothing changes.
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    QCOMPARE(codes({1503, 1504}), QList<int>());
    QVERIFY(m_log.warnings(failed) - warningsBefore <= 2); // one per list at most
}

// A copy of north's preset list comes while south's own is on its way:
// nothing tells it from south's answer, but south's own list then answers no
// read, which has the page read south's list once more. Once that is in,
// south shows only its own presets, and a recall sends south's.
void tst_WallPage::duplicateListIsMended()
{
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")), kStateWaitMs);

    const QJsonObject northPresets = northPresetsReply();
    const QJsonObject southPresets{
        {"res", 0},
        {"data", QJsonObject{{"sceneGroupInfo", QJsonArray{}},
                             {"sceneInfo", QJsonArray{QJsonObject{{"id", 502}, {"name", "evening"}}}}}}};
    QVERIFY(m_manager.queueReply(1503, QJsonObject{{"reply", southPresets}, {"hold", true}}));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(CScrnWidgetJob(data()).getScrnSceneList(kSouth));
    QTRY_COMPARE_WITH_TIMEOUT(codes({1503}).size(), 1, kStateWaitMs);
    int listsTaken = 0;
    QObject marks;
    connect(page()->scrnObserver(), &CScrnWidgetObserver::scrnSceneListDataBack, &marks, [&listsTaken] { ++listsTaken; });
    QVERIFY(m_manager.sendFrame(11503, northPresets));
    QTRY_COMPARE_WITH_TIMEOUT(listsTaken, 1, kStateWaitMs);
    QCOMPARE(m_manager.release(1503), 1);
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")) && !presetListed(QStringLiteral("morning")),
                             kStateWaitMs);
    QCOMPARE(codes({1503}).size(), 2); // the read, and one more to mend it

    QVERIFY(m_manager.clearFrames());
    QVERIFY(recallPreset(QStringLiteral("evening")));
    const QList<QJsonObject> recalls = waitForBodies(1505);
    QCOMPARE(recalls.size(), 1);
    QCOMPARE(recalls[0].value("sceneID").toVariant().toLongLong(), qint64(502));
    QCOMPARE(codes({1503}), QList<int>());
}

// The manager answers every preset and loop list twice, 1 s late. While
// south's lists are read, north's are pushed unasked and taken for south's
// answers (nothing in a list names its wall); south's own answers then answer
// no read and differ: south's lists are in doubt and read once more, and
// north's are pushed again while that read is open. Once the reads settle, the manager
// answering as before, south holds only its own lists, none in doubt, each
// list was read once per push, and the copies asked for nothing.
void tst_WallPage::anotherWallsPushedListIsMended()
{
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QVERIFY(showsOwnLists(kSouth));
    QVERIFY(readsSettled());

    auto presets = [](qint64 id, const QString& name) {
        const QJsonArray scenes{QJsonObject{{"id", id}, {"name", name}}};
        return QJsonObject{{"res", 0}, {"data", QJsonObject{{"sceneGroupInfo", QJsonArray{}}, {"sceneInfo", scenes}}}};
    };
    auto loops = [](qint64 id, const QString& name, qint64 preset) {
        const QJsonObject loop{{"loopID", id}, {"name", name}, {"speed", 1}, {"sceneID", QJsonArray{preset}}};
        return QJsonObject{{"res", 0}, {"data", QJsonArray{loop}}};
    };
    const QJsonObject southPresets = presets(502, QStringLiteral("evening"));
    const QJsonObject southLoops = loops(702, QStringLiteral("south rounds"), 502);
    auto pushNorthsLists = [&] {
        return m_manager.sendFrame(11503, presets(501, QStringLiteral("morning")))
               && m_manager.sendFrame(11504, loops(kLoop, QStringLiteral("rounds"), 501));
    };
    // The test reads south's lists only from here on.
    QVERIFY(m_manager.setReply(1503, QJsonObject{{"replies", QJsonArray{southPresets, southPresets}}, {"delayMs", 1000}}));
    QVERIFY(m_manager.setReply(1504, QJsonObject{{"replies", QJsonArray{southLoops, southLoops}}, {"delayMs", 1000}}));
    const QStringList stray{QStringLiteral("is nobody's")};
    const int strayBefore = m_log.warnings(stray);
    QVERIFY(m_manager.clearFrames());

    // South's lists read again (as after a change notice); north's pushed
    // while the reads are open, then while the reads made again are open.
    QVERIFY(CScrnWidgetJob(data()).getScrnSceneList(kSouth));
    QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kSouth, false) != COutcome::notSent());
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1503) == 1 && m_manager.frameCount(1504) == 1, kStateWaitMs);
    QVERIFY(pushNorthsLists());
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1503) == 2 && m_manager.frameCount(1504) == 2, kStateWaitMs);
    QVERIFY(pushNorthsLists());

    // The second push's lists taken, south's own answers then doubt them
    // once more: the lists are read a third time. Then until nothing is in
    // its wait or asked for, and every answer handed over has come.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1503) >= 3 && m_manager.frameCount(1504) >= 3, 60000);
    QVERIFY(readsSettled());
    const int presetReads = m_manager.frameCount(1503);
    const int loopReads = m_manager.frameCount(1504);
    QVERIFY(m_fixture.settle()); // clears the frames recorded
    QVERIFY(readsSettled());
    QVERIFY(showsOwnLists(kSouth));
    CReadWatch* watch = CReadWatch::getInstance();
    QVERIFY(!watch->listInDoubt(host_get_scrn_scenelist, kSouth));
    QVERIFY(!watch->listInDoubt(host_get_scrn_looplist, kSouth));
    QCOMPARE(presetReads, 3);
    QCOMPARE(loopReads, 3);
    QCOMPARE(codes({1503, 1504}), QList<int>()); // none after
    QVERIFY(m_log.warnings(stray) - strayBefore >= 2); // each list's copies, logged
}

double tst_WallPage::expectedFit() const
{
    const QSize wall = data()->getScrnSize(data()->getCurScrnID());
    const float fw = float(frame()->width());
    const float fh = float(frame()->height());
    const float fit = fw / fh - float(wall.width()) / float(wall.height()) > 0.00001f ? (fh - 20) / float(wall.height())
                                                                                     : (fw - 20) / float(wall.width());
    return double(fit);
}

// The shell enters the first module while the main window still has its
// start-up size and grows it afterwards: the first wall fits the window as
// shown, not as it was built.
void tst_WallPage::firstWallFitsTheShownWindow()
{
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_manager.clearFrames());
    // As the start-up does it: built at its start-up size, the first module
    // entered, then shown (and maximised on the 1920 x 1080 screen).
    m_main = std::make_unique<MainWindow>();
    m_main->showInitWidget();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    QTRY_COMPARE_WITH_TIMEOUT(m_main->size(), QSize(1920, 1080), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(data()->getCurScrnID() > 0 && canvas()->wndItems().size() == 2, 60000);
    const qint64 scrnID = data()->getCurScrnID();
    QVERIFY(frame()->width() > 1200);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(data()->getCurScrnScale() - expectedFit()) < 1e-9, 60000);
    QVERIFY(qAbs(data()->getScrnInitScale(scrnID) - expectedFit()) < 1e-9);
    const double s = data()->getCurScrnScale();
    const QSize wall = data()->getScrnSize(scrnID);
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->size(), QSizeF(wall.width() * s, wall.height() * s).toSize(), 60000);
}

// 150 % of the fit stays 150 % of the new fit when the window shrinks.
void tst_WallPage::resizeKeepsTheChosenZoom()
{
    QVERIFY(enter());
    const qint64 scrnID = data()->getCurScrnID();
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(data()->getCurScrnScale() - expectedFit()) < 1e-9, 60000);
    data()->setCurScrnScale(1.5 * data()->getScrnInitScale(scrnID));
    frame()->ScreenScaleChanged(false);
    m_main->setMinimumSize(0, 0);
    m_main->resize(1100, 700);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(data()->getScrnInitScale(scrnID) - expectedFit()) < 1e-9, 60000);
    QVERIFY(qAbs(data()->getCurScrnScale() - 1.5 * expectedFit()) < 1e-9);
}

// Entering the page again reads the screen list, whose entries carry no
// size; the wall keeps the size its description gave and opens at its fit
// each time, never at a fraction of it.
void tst_WallPage::reenteringShowsTheWallFitted()
{
    // A wall of another size than the 1920 x 1080 that a listed wall reads
    // until its description comes.
    QJsonObject state = installation();
    QJsonArray screens = state.value("screens").toArray();
    QJsonObject north = screens[0].toObject();
    north["width"] = 3840;
    north["height"] = 2160;
    screens[0] = north;
    state["screens"] = screens;
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", state}}));
    QVERIFY(enter());
    const qint64 scrnID = data()->getCurScrnID();
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(data()->getCurScrnScale() - expectedFit()) < 1e-9, 60000);
    for (int round = 1; round <= 2; ++round) {
        QVERIFY(enter());
        QCOMPARE(data()->getCurScrnID(), scrnID);
        QVERIFY2(qAbs(data()->getCurScrnScale() - expectedFit()) < 1e-9,
                 qPrintable(QStringLiteral("entry %1: scale %2, fit %3")
                                .arg(round + 1)
                                .arg(data()->getCurScrnScale())
                                .arg(expectedFit())));
        const QSize wall = data()->getScrnSize(scrnID);
        const double s = data()->getCurScrnScale();
        QTRY_COMPARE_WITH_TIMEOUT(canvas()->size(), QSizeF(wall.width() * s, wall.height() * s).toSize(), kStateWaitMs);
    }
}

void tst_WallPage::syncPushesKeepTheWallFitted_data()
{
    QTest::addColumn<qint64>("wall");
    QTest::addColumn<QSize>("wallSize");
    QTest::addColumn<double>("share");
    // The screen list carries no sizes: every wall keeps the size its own
    // description gave, its fit and the operator's zoom.
    QTest::newRow("5760 x 2160 at its fit") << qint64(101) << QSize(5760, 2160) << 1.0;
    QTest::newRow("3840 x 2160 at its fit") << qint64(103) << QSize(3840, 2160) << 1.0;
    QTest::newRow("1920 x 1080 at 50 %") << qint64(104) << QSize(1920, 1080) << 0.5;
}

// Another client busy on every wall: window, preset, OSD and matrix notices
// for each wall in turn, the list of walls read again after new windows.
// However many come, the shown wall still fits the frame (or keeps the
// chosen share of the fit) and the canvas keeps the wall's size.
void tst_WallPage::syncPushesKeepTheWallFitted()
{
    QFETCH(qint64, wall);
    QFETCH(QSize, wallSize);
    QFETCH(double, share);
    constexpr int kRounds = 15;
    const QList<int> syncTypes{1505, 1524, 1522, 1518, 1506, 2501};
    const QList<qint64> walls{101, 102, 103, 104};
    // Last of each round: a window notice for a wall the manager does not
    // have. Notices are re-read in order (a kind already waiting adds none),
    // so once it is read every notice of the round was.
    constexpr qint64 kMarker = 999;

    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"path", PageTestFixture::demoPath()}}));
    QVERIFY(enter());
    if (data()->getCurScrnID() != wall)
        emit page()->scrnWidget()->switchBar()->switchScrn(wall);
    QTRY_VERIFY_WITH_TIMEOUT(data()->getCurScrnID() == wall && data()->getScrnSize(wall) == wallSize, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(data()->getCurScrnScale() - expectedFit()) < 1e-9, 60000);
    data()->setCurScrnScale(share * data()->getScrnInitScale(wall));
    frame()->ScreenScaleChanged(false);

    int shown = 0;
    QObject marks;
    connect(page()->scrnWidget(), &CScrnWidget::sigScrnSwitch, &marks, [&shown] { ++shown; });
    auto readsOf = [this](qint64 scrnID) {
        int count = 0;
        for (const QJsonObject& body : m_manager.bodies(1502))
            count += body.value("scrnID").toVariant().toLongLong() == scrnID;
        return count;
    };
    QVERIFY(m_manager.clearFrames());
    closeToasts();
    for (int round = 1; round <= kRounds; ++round) {
        for (qint64 pushed : walls) {
            for (int syncType : syncTypes) {
                const QJsonObject body{{"res", 0}, {"data", QJsonObject{{"syncType", syncType}, {"scrnID", pushed}}}};
                QVERIFY(m_manager.sendFrame(21000, body));
            }
        }
        QVERIFY(m_manager.sendFrame(
            21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", 1524}, {"scrnID", kMarker}}}}));
        // Every notice read, the list again, and every description of the
        // shown wall shown.
        QTRY_COMPARE_WITH_TIMEOUT(readsOf(kMarker), round, 60000);
        QVERIFY(m_manager.frameCount(1554) >= round);
        // Read once per look: a later read may still be under way, so the
        // two counts meet, part and meet again. A list read (1554) is
        // followed by a read of the wall (1502): the checks need the
        // description that came after the last list as well.
        QVERIFY(QTest::qWaitFor([&] { return wallReadAfterLastList(wall) && shown == readsOf(wall); }, 60000));

        QCOMPARE(data()->getCurScrnID(), wall);
        const double fit = data()->getScrnInitScale(wall);
        const double scale = data()->getCurScrnScale();
        QVERIFY2(qAbs(fit - expectedFit()) < 1e-9,
                 qPrintable(QStringLiteral("round %1: fit %2, expected %3").arg(round).arg(fit).arg(expectedFit())));
        QVERIFY2(qAbs(scale - share * fit) < 1e-9,
                 qPrintable(QStringLiteral("round %1: scale %2, fit %3").arg(round).arg(scale).arg(fit)));
        QCOMPARE(data()->getScrnSize(wall), wallSize);
        const QSize scaled = QSizeF(wallSize.width() * scale, wallSize.height() * scale).toSize();
        QVERIFY(scaled.width() > 100 && scaled.height() > 100);
        QTRY_COMPARE_WITH_TIMEOUT(canvas()->size(), scaled, 60000);
        closeToasts();
    }
}

// The screen list carries no sizes. Between a list read and the wall's own
// description, which a busy manager may send late, the canvas keeps the
// size of the wall it shows: a zoom or a resize meanwhile does not draw the
// wall at the list's default of 1920 x 1080.
void tst_WallPage::listReadKeepsTheWallSize()
{
    constexpr qint64 kWide = 101; // 5760 x 2160
    const QSize wallSize(5760, 2160);
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"path", PageTestFixture::demoPath()}}));
    QVERIFY(enter());
    if (data()->getCurScrnID() != kWide)
        emit page()->scrnWidget()->switchBar()->switchScrn(kWide);
    QTRY_VERIFY_WITH_TIMEOUT(data()->getCurScrnID() == kWide && data()->getScrnSize(kWide) == wallSize, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(data()->getCurScrnScale() - expectedFit()) < 1e-9, 60000);

    // The list comes, the wall's description not yet: the manager holds it.
    QVERIFY(m_manager.setReply(1502, QJsonObject{{"installation", true}, {"hold", true}}));
    QVERIFY(m_manager.clearFrames());
    m_main->kvmClient()->UpdateWidget(); // waits for the list
    QTRY_VERIFY_WITH_TIMEOUT(wallReadAfterLastList(kWide), 60000);
    // The operator zooms meanwhile.
    data()->setCurScrnScale(0.8 * data()->getScrnInitScale(kWide));
    frame()->ScreenScaleChanged(false);
    const double s = data()->getCurScrnScale();
    QCOMPARE(canvas()->size(), QSizeF(wallSize.width() * s, wallSize.height() * s).toSize());
    QCOMPARE(data()->getScrnSize(kWide), wallSize);

    // The description then changes nothing of the size or the zoom; the
    // canvas is rebuilt CScrnMainWidget::kCanvasDelayMs after it is shown.
    int shown = 0;
    int rebuilt = 0;
    QObject marks;
    connect(page()->scrnWidget(), &CScrnWidget::sigScrnSwitch, &marks, [&shown, &rebuilt, &marks] {
        const int number = ++shown;
        QTimer::singleShot(CScrnMainWidget::kCanvasDelayMs, &marks, [&rebuilt, number] { rebuilt = number; });
    });
    QVERIFY(m_manager.clearReply(1502));
    QVERIFY(m_manager.release(1502) >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(shown >= 1 && rebuilt == shown, 60000);
    QVERIFY(readsSettled()); // a read asked again meanwhile has come too
    QTRY_VERIFY_WITH_TIMEOUT(rebuilt == shown, 60000);
    QCOMPARE(data()->getScrnSize(kWide), wallSize);
    QCOMPARE(data()->getCurScrnScale(), s);
    QCOMPARE(canvas()->size(), QSizeF(wallSize.width() * s, wallSize.height() * s).toSize());
}

void tst_WallPage::toolBarForgetsAGoneWindow_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("title close button") << QStringLiteral("close");
    QTest::newRow("switch of wall") << QStringLiteral("switch");
    QTest::newRow("clear screen") << QStringLiteral("clear");
}

// After the current window goes (or another wall comes) the position edits
// are empty and disabled, the layer buttons too, and nothing more is sent.
void tst_WallPage::toolBarForgetsAGoneWindow()
{
    QFETCH(QString, road);
    QVERIFY(enter());
    QPointer<CScrnWndWidget> item = canvas()->findWnd(1101);
    QVERIFY(item);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTRY_COMPARE_WITH_TIMEOUT(data()->getCurWndID(), qint64(1101), 60000);
    CLineEdit* x = toolBar()->edit(CScrnToolWidget::e_edit_x);
    QTRY_VERIFY_WITH_TIMEOUT(x->isEnabled(), 60000);
    QCOMPARE(x->text(), QStringLiteral("0"));
    QCOMPARE(toolBar()->edit(CScrnToolWidget::e_edit_w)->text(), QStringLiteral("960"));

    if (road == QLatin1String("close")) {
        const QPoint close = item->zones().closeBtn.center();
        QTest::mouseMove(item, close);
        QMouseEvent hover(QEvent::MouseMove, close, item->mapToGlobal(close), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(item, &hover);
        QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, close);
        QTRY_VERIFY_WITH_TIMEOUT(item.isNull(), 60000);
        QCOMPARE(waitForBodies(1523).size(), 1);
    } else if (road == QLatin1String("switch")) {
        QTest::mouseClick(page()->scrnWidget()->switchBar()->buttons()[1], Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(item.isNull(), 60000);
        QCOMPARE(data()->getCurScrnID(), kSouth);
    } else {
        page()->scrnWidget()->mainWidget()->OnClearScrnWndPaint();
        QVERIFY(canvas()->wndItems().isEmpty());
    }
    QCOMPARE(data()->getCurWndID(), qint64(0));
    for (int which = 0; which < CScrnToolWidget::e_edit_count; ++which) {
        CLineEdit* edit = toolBar()->edit(CScrnToolWidget::eEditCtrl(which));
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->text()));
        QVERIFY(!edit->isEnabled());
    }
    for (auto button : {CScrnToolWidget::e_set_wh_ratio, CScrnToolWidget::e_move_up, CScrnToolWidget::e_move_down,
                        CScrnToolWidget::e_move_top, CScrnToolWidget::e_move_bottom})
        QVERIFY(!toolBar()->toolButton(button)->isEnabled());
}

// 3 rows x 5 columns from the guide dialog on the 1920 x 1080 wall: one
// 1530 with the horizontal lines first.
void tst_WallPage::guideGridGoesOut()
{
    QVERIFY(enter());
    QVERIFY(m_manager.clearFrames());
    toolBar()->applyGuideGrid(QSize(3, 5));
    const QList<QJsonObject> bodies = waitForBodies(1530);
    QCOMPARE(bodies.size(), 1);
    QStringList lines;
    for (const QJsonValue& line : bodies[0].value("splitLine").toArray())
        lines << QStringLiteral("%1:%2").arg(line.toObject().value("direction").toInt()).arg(line.toObject().value("pos").toInt());
    QCOMPARE(lines, (QStringList{"1:360", "1:720", "0:384", "0:768", "0:1152", "0:1536"}));
}

// A crop signal shown on both walls: after the question each window is
// closed on its own wall, the basic list is read again (not waited for),
// then the signal is deleted.
void tst_WallPage::cropDeleteClosesWindowsOnTheirScreens()
{
    constexpr qint64 kCrop = 303;
    QJsonObject state = installation();
    QJsonArray screens = state.value("screens").toArray();
    for (int i = 0; i < screens.size(); ++i) {
        QJsonObject scrn = screens[i].toObject();
        QJsonArray windows = scrn.value("wndInfo").toArray();
        const qint64 scrnID = scrn.value("scrnID").toVariant().toLongLong();
        windows.append(window(scrnID * 100 + 9, kCrop, QRect(0, 540, 480, 270), windows.size() + 1));
        scrn.insert("wndInfo", windows);
        screens[i] = scrn;
    }
    state.insert("screens", screens);
    QJsonArray signalList = state.value("signals").toArray();
    signalList.append(signal(kCrop, "alpha-crop", kSignalA));
    state.insert("signals", signalList);
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", state}}));
    QVERIFY(enter());
    QVERIFY(CSignalListWidgetJob().getSigSrcGroupInfo(true).isDone()); // rather than the next 5 s poll
    QTRY_VERIFY_WITH_TIMEOUT(CSignalSource::getInstance()->IsClipSignal(kCrop), kStateWaitMs);
    // The page has read the other wall too (a window push for it, say).
    QVERIFY(CSender::getInstance().getOneScrn(0, kSouth, true).isDone());
    QTRY_VERIFY_WITH_TIMEOUT(data()->getScrnWnd(kSouth, kSouth * 100 + 9).has_value(), kStateWaitMs);
    QVERIFY(m_manager.clearFrames());

    QStringList question;
    QTimer accept;
    connect(&accept, &QTimer::timeout, this, [&] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            for (QLabel* label : dlg->findChildren<QLabel*>())
                question << label->text();
            dlg->accept();
        }
    });
    accept.start(20);
    page()->signalListWidget()->OnDeleteClipSignal(kCrop);
    accept.stop();
    const QString asked = question.join(' ');
    QVERIFY(asked.contains(QStringLiteral("north、south")) || asked.contains(QStringLiteral("south、north")));
    QSet<QString> closed;
    for (const QJsonObject& body : m_manager.bodies(1523))
        closed << QStringLiteral("%1/%2").arg(body.value("scrnID").toVariant().toLongLong())
                      .arg(body.value("wndID").toVariant().toLongLong());
    QCOMPARE(closed, (QSet<QString>{QStringLiteral("11/1109"), QStringLiteral("12/1209")}));
    QCOMPARE(codes({1523, 1554, 1501, 3027}), (QList<int>{1523, 1523, 1554, 3027}));
}

// A preset recalled from the tree or reached by a running loop replaces the
// windows; the wall's banner stays switched on and in front of them.
void tst_WallPage::presetKeepsTheBanner_data()
{
    QTest::addColumn<bool>("byLoop");
    QTest::newRow("double-click") << false;
    QTest::newRow("loop") << true;
}

void tst_WallPage::presetKeepsTheBanner()
{
    QFETCH(bool, byLoop);
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(true, true)}}));
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->osdWidget() && canvas()->osdWidget()->isVisible(), kStateWaitMs);

    if (!byLoop)
        QTRY_VERIFY_WITH_TIMEOUT(page()->sceneWidget()->treeView()->isEnabled(), kStateWaitMs);
    QVERIFY(recallMorning(byLoop));
    // The preset's one window covers the whole wall. A running loop opens
    // it again at every step, so the items are read only once it is shown.
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(1501)
                                 && canvas()->findWnd(1501)->isVisible(),
                             kStateWaitMs);
    CScrnWndWidget* item = canvas()->findWnd(1501);
    COSDRenderWidget* banner = canvas()->osdWidget();
    QVERIFY(banner);
    QVERIFY(banner->isVisible());
    QVERIFY(item->geometry().intersects(banner->geometry()));
    // Siblings are stacked in the order of the parent's children, last on top.
    const QObjectList stack = canvas()->children();
    QVERIFY2(stack.indexOf(banner) > stack.indexOf(item), "the window is stacked over the banner");
}

// On a wall the account may only view, recalling a preset and starting a
// loop send nothing; a tip says why.
void tst_WallPage::viewOnlyActionsSayWhy_data()
{
    QTest::addColumn<bool>("byLoop");
    QTest::addColumn<int>("code"); // the request the action would send
    QTest::newRow("preset") << false << 1505;
    QTest::newRow("loop") << true << 1546;
}

void tst_WallPage::viewOnlyActionsSayWhy()
{
    QFETCH(bool, byLoop);
    QFETCH(int, code);
    KorvaneRights rights;
    rights.scrnRights = e_read_only;
    CConfig::getInstance()->setModuleRights(rights);
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(!canvas()->isEnabled(), kStateWaitMs);
    closeToasts();
    QVERIFY(m_manager.clearFrames());

    const QString why = QStringLiteral("当前账号权限不足");
    if (!byLoop)
        QVERIFY(!page()->sceneWidget()->treeView()->isEnabled());
    QVERIFY(recallMorning(byLoop));
    QTRY_VERIFY2_WITH_TIMEOUT(toastTexts().contains(why), qPrintable(toastTexts().join('|')), kStateWaitMs);
    QCOMPARE(m_manager.frameCount(code), 0);
    QVERIFY(!data()->isCurLoopStart());
}

// A signal dropped on a wall the account may only view: the canvas takes
// the drag (no forbidden cursor) so that the release can say why nothing
// happens; the drop is refused, no window is made and nothing is sent. A
// payload the canvas never takes stays refused without a word.
void tst_WallPage::viewOnlyDropSaysWhy_data()
{
    QTest::addColumn<bool>("signalPayload"); // the tree's own payload, or a record-form one
    QTest::newRow("signal from the tree") << true;
    QTest::newRow("record form") << false;
}

void tst_WallPage::viewOnlyDropSaysWhy()
{
    QFETCH(bool, signalPayload);
    KorvaneRights rights;
    rights.scrnRights = e_read_only;
    CConfig::getInstance()->setModuleRights(rights);
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(!canvas()->isEnabled(), kStateWaitMs);
    QVERIFY(frame()->isViewOnly());
    closeToasts();
    const int windowsBefore = canvas()->wndItems().size();
    QVERIFY(m_manager.clearFrames());

    std::unique_ptr<QMimeData> mime;
    if (signalPayload) {
        mime = treePayload(kSignalA);
    } else {
        mime = std::make_unique<QMimeData>();
        DragPayload::setSignalRecord(*mime, kSignalA);
    }
    QVERIFY(mime);
    // The free top-right cell, where an editable wall opens a window.
    const double scale = data()->getCurScrnScale();
    const DragAnswer answer = dragAndDrop(mime.get(), QPoint(int(1400 * scale), int(200 * scale)));
    QCOMPARE(answer.moveAccepted, signalPayload);
    QVERIFY(!answer.dropAccepted);
    const QString why = QStringLiteral("当前账号权限不足");
    if (signalPayload)
        QTRY_VERIFY2_WITH_TIMEOUT(toastTexts().contains(why), qPrintable(toastTexts().join('|')), kStateWaitMs);
    // One link carries the requests in order: once a later request has
    // arrived, whatever the drop sent would have arrived before it.
    QVERIFY(CScrnWidgetJob(data()).getSingleScrnInfo(kNorth, false) != COutcome::notSent());
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) == 1, kStateWaitMs);
    QCOMPARE(codes({1522, 1550}), QList<int>()); // a new window, a replaced signal
    QCOMPARE(canvas()->wndItems().size(), windowsBefore);
    QCOMPARE(toastTexts().contains(why), signalPayload);
}

// A wall chosen while its description is awaited takes no edit, whatever the
// account's rights: each refused action sends nothing and shows one tip that
// the wall's data has not come from the manager yet (not the rights tip),
// readable beside the waiting note. Once the description is shown, a
// view-only account gets the rights tip again.
void tst_WallPage::awaitedWallSaysWhy_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("moduleRight");
    for (const char* action :
         {"preset double-click", "preset menu", "loop start", "signal drop", "window move", "window close button",
          "background-picture button", "grid button", "OSD button", "clear screen", "save preset"})
        QTest::newRow(action) << QString::fromLatin1(action) << int(e_all_right);
    for (const char* action : {"preset double-click", "loop start", "signal drop"})
        QTest::newRow(qPrintable(QStringLiteral("%1, view-only account").arg(QLatin1String(action))))
            << QString::fromLatin1(action) << int(e_read_only);
}

void tst_WallPage::tryAwaitedAction(const QString& action)
{
    const auto send = [](QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    if (action == QLatin1String("preset double-click") || action == QLatin1String("loop start")) {
        QVERIFY(recallMorning(action == QLatin1String("loop start")));
    } else if (action == QLatin1String("preset menu")) {
        CTreeView* presets = page()->sceneWidget()->treeView();
        QModelIndex row;
        QTRY_VERIFY_WITH_TIMEOUT((row = presets->model()
                               ->match(presets->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("morning"), 1,
                                       Qt::MatchExactly | Qt::MatchRecursive)
                               .value(0))
                        .isValid(), kStateWaitMs);
        const QPoint at = presets->visualRect(row).center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, presets->viewport()->mapToGlobal(at));
        QApplication::sendEvent(presets->viewport(), &menu);
    } else if (action == QLatin1String("signal drop")) {
        // Over the free top-right cell, moving on the way: one tip, on the drop.
        std::unique_ptr<QMimeData> mime = treePayload(kSignalA);
        QVERIFY(mime);
        const double scale = data()->getCurScrnScale();
        const QPoint at(int(1400 * scale), int(200 * scale));
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
        for (int step = 3; step >= 0; --step) {
            QDragMoveEvent move(at + QPoint(10 * step, 5 * step), Qt::MoveAction, mime.get(), Qt::LeftButton,
                                Qt::NoModifier);
            QApplication::sendEvent(canvas(), &move);
        }
        QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &drop);
    } else if (action == QLatin1String("window move")) {
        CScrnWndWidget* item = canvas()->findWnd(1101);
        QVERIFY(item);
        const QPoint from = item->rect().center();
        send(item, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 3; ++step)
            send(item, QEvent::MouseMove, from + QPoint(15 * step, 10 * step), Qt::NoButton, Qt::LeftButton);
        send(item, QEvent::MouseButtonRelease, from + QPoint(45, 30), Qt::LeftButton, Qt::NoButton);
    } else if (action == QLatin1String("window close button")) {
        CScrnWndWidget* item = canvas()->findWnd(1101);
        QVERIFY(item);
        const QPoint close = item->zones().closeBtn.center();
        send(item, QEvent::MouseMove, close, Qt::NoButton, Qt::NoButton);
        send(item, QEvent::MouseButtonPress, close, Qt::LeftButton, Qt::LeftButton);
        send(item, QEvent::MouseButtonRelease, close, Qt::LeftButton, Qt::NoButton);
    } else {
        QWidget* button = nullptr;
        if (action == QLatin1String("background-picture button"))
            button = toolBar()->toolButton(CScrnToolWidget::e_back_pic);
        else if (action == QLatin1String("grid button"))
            button = toolBar()->toolButton(CScrnToolWidget::e_move_split_line);
        else if (action == QLatin1String("OSD button"))
            button = toolBar()->toolButton(CScrnToolWidget::e_osd);
        else if (action == QLatin1String("clear screen"))
            button = toolBar()->clearButton();
        else if (action == QLatin1String("save preset"))
            button = toolBar()->saveButton();
        QVERIFY2(button, qPrintable(action));
        const QPoint at = button->rect().center();
        send(button, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(button, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
}

void tst_WallPage::awaitedWallSaysWhy()
{
    QFETCH(QString, action);
    QFETCH(int, moduleRight);
    KorvaneRights rights;
    rights.scrnRights = moduleRight;
    CConfig::getInstance()->setModuleRights(rights);
    QVERIFY(enter());
    // North (its preset, loop and windows) was shown before; south now, then
    // north again while the manager leaves its read unanswered.
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QVERIFY(m_manager.setNoReply(1502));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(clickWall(kNorth));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 1, kStateWaitMs);
    QCOMPARE(page()->scrnWidget()->awaitedScrnID(), kNorth);
    QVERIFY(canvas()->findWnd(1101));
    QTRY_VERIFY_WITH_TIMEOUT(frame()->waitNote()->isVisible(), kStateWaitMs);
    // Its presets come meanwhile (a push, or a read again): "morning".
    QVERIFY(CScrnWidgetJob(data()).getScrnSceneList(kNorth));
    CSceneMode* presets = page()->sceneWidget()->sceneModel();
    QTRY_COMPARE_WITH_TIMEOUT(presets->rowCount(presets->index(0, 0)), 1, kStateWaitMs);
    closeToasts();
    const QRectF before = data()->getScrnWndPos(kNorth, 1101);

    tryAwaitedAction(action);
    if (QTest::currentTestFailed())
        return;
    const QString awaited = QStringLiteral("屏组数据尚未从管理设备返回，请稍候");
    const QString rightsTip = QStringLiteral("当前账号权限不足");
    // Every toast seen, for the message of a failure.
    QStringList seen;
    const auto shows = [&seen](const QString& text) {
        for (const QString& shown : toastTexts()) {
            if (!seen.contains(shown))
                seen << shown;
        }
        return seen.contains(text);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(shows(awaited), qPrintable(seen.join('|')), kStateWaitMs);
    // One link carries the requests in order: once a later request has
    // arrived, whatever the action sent would have arrived before it.
    CSender::getInstance().getAllScrnLayoutInfo();
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1532) >= 1, kStateWaitMs);
    const QList<int> edits{1505, 1506, 1515, 1517, 1518, 1522, 1523, 1524, 1525, 1526, 1527, 1530,
                           1535, 1537, 1538, 1539, 1540, 1541, 1546, 1550, 1551};
    QCOMPARE(codes(edits), QList<int>());
    QCOMPARE(toastTexts().count(awaited), 1);
    QVERIFY(!toastTexts().contains(rightsTip));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(page()->scrnWidget()->awaitedScrnID(), kNorth);
    QCOMPARE(canvas()->wndItems().size(), 2);
    QCOMPARE(data()->getScrnWndPos(kNorth, 1101), before);
    QVERIFY(!data()->isCurLoopStart());
    // Every tool-bar button does nothing now, and shows it.
    for (int which = 0; which < CScrnToolWidget::e_toolbtn_count; ++which) {
        const CToolButton* button = toolBar()->toolButton(CScrnToolWidget::eToolBtn(which));
        QVERIFY2(!button->isEnabled(), qPrintable(button->toolTip()));
    }
    QVERIFY(!toolBar()->clearButton()->isEnabled());
    QVERIFY(!toolBar()->saveButton()->isEnabled());
    // The loop's start button looks as disabled as "Loop settings" beside it.
    if (action == QLatin1String("loop start")) {
        QVERIFY(!page()->sceneWidget()->loopWidget()->loopButton()->isEnabled());
        QVERIFY(!roundsRow()->button()->isEnabled());
    }
    // The tip leaves the waiting note readable.
    QVERIFY(frame()->waitNote()->isVisible());
    const QRect note(frame()->waitNote()->mapToGlobal(QPoint(0, 0)), frame()->waitNote()->size());
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ToastDialog*>(widget) && widget->isVisible())
            QVERIFY2(!widget->frameGeometry().intersects(note), "the tip covers the waiting note");
    }
    if (moduleRight == e_all_right && action != QLatin1String("loop start"))
        return;

    // Shown from its reply, the wall refuses the same action for the rights.
    QVERIFY(m_manager.clearReply(1502));
    QVERIFY(CScrnWidgetJob(data()).getSingleScrnInfo(kNorth, false) != COutcome::notSent());
    QVERIFY(waitShown(kNorth));
    if (moduleRight == e_all_right) {
        QTRY_VERIFY_WITH_TIMEOUT(roundsRow()->button()->isEnabled(), kStateWaitMs); // and starts the loop again
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(frame()->isViewOnly(), kStateWaitMs);
    closeToasts();
    seen.clear();
    tryAwaitedAction(action);
    QTRY_VERIFY2_WITH_TIMEOUT(shows(rightsTip), qPrintable(seen.join('|')), kStateWaitMs);
    QVERIFY(!toastTexts().contains(awaited));
}

CLoopItemWidget* tst_WallPage::roundsRow()
{
    page()->sceneWidget()->switchToLoop();
    ListWidget* loops = page()->sceneWidget()->loopWidget()->loopList();
    if (!QTest::qWaitFor([loops] { return loops->count() > 0; }, kStateWaitMs))
        return nullptr;
    return qobject_cast<CLoopItemWidget*>(loops->itemWidget(loops->item(0)));
}

bool tst_WallPage::addSecondLoop()
{
    return m_manager.ok(QStringLiteral("putRecord"),
                        {{"kind", "loops"},
                         {"record", QJsonObject{{"loopID", kSecondLoop}, {"scrnID", kNorth}, {"name", "second rounds"},
                                                {"speed", 1}, {"sceneID", QJsonArray{501}}}}});
}

CLoopItemWidget* tst_WallPage::northLoopRow(int index)
{
    page()->sceneWidget()->switchToLoop();
    ListWidget* loops = page()->sceneWidget()->loopWidget()->loopList();
    if (!QTest::qWaitFor([loops] { return loops->count() == 2; }, kStateWaitMs))
        return nullptr;
    return qobject_cast<CLoopItemWidget*>(loops->itemWidget(loops->item(index)));
}

// The manager refuses a loop start or stop (11546 result not 0): the answer
// is not waited for, so the page has shown it as done; now it shows the loop
// as it was (the tool bar, the presets and the tip with it) and says so.
void tst_WallPage::refusedLoopRequestIsTakenBack_data()
{
    QTest::addColumn<bool>("running"); // the loop runs before the refused request
    QTest::addColumn<bool>("fromTip"); // stopped from the wall's loop tip, not the row
    QTest::newRow("start") << false << false;
    QTest::newRow("stop from the row") << true << false;
    QTest::newRow("stop from the tip") << true << true;
}

void tst_WallPage::refusedLoopRequestIsTakenBack()
{
    QFETCH(bool, running);
    QFETCH(bool, fromTip);
    QVERIFY(enter());
    // Rows are looked up at each use: the list is rebuilt whenever the page
    // draws the loops again, which takes the old rows away.
    QVERIFY(roundsRow());
    CLoopTipsWidget* tip = frame()->loopTip();
    CTreeView* presets = page()->sceneWidget()->treeView();
    if (running) {
        QTest::mouseClick(roundsRow()->button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), kStateWaitMs);
        QVERIFY(waitForBodies(1546).size() == 1);
    }
    const QString answerLine = QStringLiteral("%1 answered: -1, scrnID: %2, loopID: %3")
                                   .arg(QLatin1String(running ? "Loop_Close" : "Loop_Open"))
                                   .arg(kNorth)
                                   .arg(kLoop);
    const int answersLogged = m_log.warnings({answerLine});
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.queueReply(1546, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    closeToasts();
    QVERIFY(roundsRow());
    QTest::mouseClick(fromTip ? tip->stopButton() : roundsRow()->button(), Qt::LeftButton);
    const QList<QJsonObject> sent = waitForBodies(1546);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value("open").toBool(), !running);

    const QString refused = running ? QStringLiteral("轮巡停止失败") : QStringLiteral("轮巡启动失败");
    QTRY_VERIFY2_WITH_TIMEOUT(toastTexts().contains(refused), qPrintable(toastTexts().join('|')), kStateWaitMs);
    QCOMPARE(data()->getCurLoop(kNorth), running ? kLoop : 0);
    QVERIFY(roundsRow());
    QCOMPARE(roundsRow()->isStart(), running);
    QCOMPARE(tip->isVisible(), running);
    QCOMPARE(toolBar()->saveButton()->isEnabled(), !running);
    QCOMPARE(presets->isEnabled(), !running);
    // The log says what the manager answered, beside what was sent.
    QCOMPARE(m_log.warnings({answerLine}), answersLogged + 1);
    QCOMPARE(toastTexts().count(refused), 1);
}

// Enter in the save-preset dialog's name field saves as OK does: the preset
// goes to the manager under the name typed, and the page says it is saved.
void tst_WallPage::presetNameEnterSaves()
{
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(toolBar()->saveButton()->isEnabled(), kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
    closeToasts();
    const ToastLog toasts;
    bool typed = false;
    answerNext<CSaveSceneDlg>([&typed](CSaveSceneDlg* dlg) {
        dlg->nameEdit()->selectAll();
        QTest::keyClicks(dlg->nameEdit(), QStringLiteral("Evening"));
        typed = true;
        QTest::keyClick(dlg->nameEdit(), Qt::Key_Return);
        if (dlg->isVisible()) // not taken: the test fails below, not here
            dlg->reject();
    });
    QTest::mouseClick(toolBar()->saveButton(), Qt::LeftButton);
    QVERIFY(typed);
    const QList<QJsonObject> saved = waitForBodies(1506);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0].value("name").toString(), QStringLiteral("Evening"));
    QTRY_VERIFY_WITH_TIMEOUT(toasts.seen().contains(CScrnToolWidget::tr("保存成功")), kStateWaitMs);
}

// A refusal that comes after the operator chose another wall puts back the
// loop of the wall it was for; the wall shown stays as it is, untold.
void tst_WallPage::refusedLoopStartOfAWallLeft()
{
    QVERIFY(enter());
    CLoopItemWidget* row = roundsRow();
    QVERIFY(row);
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.queueReply(1546, QJsonObject{{"reply", QJsonObject{{"res", -1}}}, {"hold", true}}));
    QTest::mouseClick(row->button(), Qt::LeftButton);
    QCOMPARE(waitForBodies(1546).size(), 1);
    QCOMPARE(data()->getCurLoop(kNorth), kLoop);
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QTRY_VERIFY_WITH_TIMEOUT(toolBar()->saveButton()->isEnabled(), kStateWaitMs);
    closeToasts();

    // Queued to this thread after the page's own handling of the answer.
    int handled = 0;
    QObject marks;
    connect(page()->scrnObserver(), &CScrnWidgetObserver::loopRequestAnswered, &marks, [&handled] { ++handled; });
    QCOMPARE(m_manager.release(1546), 1);
    QTRY_COMPARE_WITH_TIMEOUT(handled, 1, kStateWaitMs);
    QCOMPARE(data()->getCurLoop(kNorth), 0);
    QCOMPARE(data()->getCurScrnID(), kSouth);
    QCOMPARE(page()->scrnWidget()->awaitedScrnID(), 0);
    QVERIFY(toolBar()->saveButton()->isEnabled());
    QVERIFY(!frame()->loopTip()->isVisible());
    QVERIFY(!toastTexts().contains(QStringLiteral("轮巡启动失败")));
}

// A recall (1505, waited for) that the manager refuses shows an error and
// leaves the wall as it is.
void tst_WallPage::refusedRecallSaysSo()
{
    QVERIFY(enter());
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.queueReply(1505, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    closeToasts();
    QVERIFY(recallMorning(false));
    QCOMPARE(waitForBodies(1505).size(), 1);
    QTRY_VERIFY2_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("调取失败")), qPrintable(toastTexts().join('|')), kStateWaitMs);
    QVERIFY(!toastTexts().contains(QStringLiteral("调取成功")));
    QCOMPARE(canvas()->wndItems().size(), 2);
    QVERIFY(canvas()->findWnd(1101));
    QVERIFY(!canvas()->findWnd(1501));
}

// A waited command of the wall page (recall 1505, preset save 1506, the loop
// editor's save 1534) that a slow manager answers only after the 2 s wait:
// the operator is told that the manager has not answered yet, not that it
// failed, and the page keeps what it shows; once the late answer comes, the
// page reads again what the command changed and shows what the manager did.
// A refusal in time is still told as a failure.
void tst_WallPage::lateAnswerIsNotAFailure_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("failure"); // the page's own text for a refusal
    QTest::newRow("recall, late") << 1505 << false << QStringLiteral("调取失败");
    QTest::newRow("preset save, late") << 1506 << false << QStringLiteral("保存失败");
    QTest::newRow("preset save, refused") << 1506 << true << QStringLiteral("保存失败");
    QTest::newRow("loop save, late") << 1534 << false << QStringLiteral("保存失败");
    QTest::newRow("loop save, refused") << 1534 << true << QStringLiteral("保存失败");
}

void tst_WallPage::runWaitedCommand(int code)
{
    switch (code) {
    case 1505:
        QVERIFY(recallMorning(false));
        break;
    case 1506: {
        bool accepted = false;
        answerNext<CSaveSceneDlg>([&accepted](CSaveSceneDlg* dlg) {
            accepted = true;
            dlg->onOK(); // the proposed "场景001"
        });
        QTest::mouseClick(toolBar()->saveButton(), Qt::LeftButton);
        QVERIFY(accepted);
        break;
    }
    case 1534: {
        // The editor takes north's only loop out and saves; it stays open
        // after a failed save and is closed here.
        page()->sceneWidget()->switchToLoop();
        QTRY_COMPARE_WITH_TIMEOUT(loopNames(), QStringList{QStringLiteral("rounds")}, kStateWaitMs);
        bool saved = false;
        answerNext<CLoopSetDlg>([&saved](CLoopSetDlg* dlg) {
            QMetaObject::invokeMethod(dlg, "deleteLoop", Q_ARG(int, 0));
            if (dlg->workingLoops().empty()) {
                dlg->onOK();
                saved = true;
            }
            dlg->reject();
        });
        QTest::mouseClick(page()->sceneWidget()->loopWidget()->loopButton(), Qt::LeftButton);
        QVERIFY(saved);
        break;
    }
    default:
        QFAIL("no such command");
    }
}

void tst_WallPage::lateAnswerIsNotAFailure()
{
    QFETCH(int, code);
    QFETCH(bool, refused);
    QFETCH(QString, failure);
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    // Past the 2 s wait: the manager carries the command out, then answers.
    const QJsonObject rule = refused ? QJsonObject{{"reply", QJsonObject{{"res", -1}}}}
                                     : QJsonObject{{"installation", true}, {"delayMs", 3000}};
    QVERIFY(m_manager.queueReply(code, rule));
    closeToasts();
    // Message boxes are closed and kept: the old road warned with one.
    MessageBoxes boxes;
    const QStringList& messages = boxes.texts;
    QVERIFY(m_manager.clearFrames());
    runWaitedCommand(code);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_manager.frameCount(code), 1);
    // Told at once, when the wait ended.
    const QStringList told = messages + toastTexts();
    if (refused) {
        QVERIFY2(told.contains(failure), qPrintable(told.join('|')));
        QVERIFY(!told.contains(unanswered));
        return;
    }
    QVERIFY2(told.contains(unanswered), qPrintable(told.join('|')));
    QVERIFY2(!told.contains(failure), qPrintable(told.join('|')));
    QVERIFY(!told.contains(QStringLiteral("调取成功")) && !told.contains(QStringLiteral("保存成功")));
    // Nothing shown as done meanwhile.
    QCOMPARE(canvas()->wndItems().size(), 2);
    QVERIFY(!presetListed(QStringLiteral("场景001")));
    if (code == 1534) // the tab the editor was opened from
        QCOMPARE(loopNames(), QStringList{QStringLiteral("rounds")});

    // The late answer: what the command changed is read again.
    const int reread = code == 1506 ? 1503 : 1502;
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(reread) >= 1, kStateWaitMs);
    switch (code) {
    case 1505: // north shows the preset's one window
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(1501), kStateWaitMs);
        break;
    case 1506:
        QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("场景001")), kStateWaitMs);
        break;
    case 1534: // north has no loop left
        QTRY_VERIFY_WITH_TIMEOUT(page()->sceneWidget()->loopWidget()->isEmptyShown(), kStateWaitMs);
        QVERIFY(m_manager.frameCount(1504) >= 1);
        break;
    }
    QVERIFY2(!messages.contains(failure), qPrintable(messages.join('|')));
}

// The shown wall's preset or loop list unanswered or refused: the panel's tab
// says in a line that the list has not come, instead of an empty list (or
// "no loop"), until the list comes; the other tab, whose list came, shows it.
void tst_WallPage::awaitedListSaysSo_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("refused");
    QTest::newRow("presets unanswered") << 1503 << false;
    QTest::newRow("presets refused") << 1503 << true;
    QTest::newRow("loops unanswered") << 1504 << false;
    QTest::newRow("loops refused") << 1504 << true;
}

void tst_WallPage::awaitedListSaysSo()
{
    QFETCH(int, code);
    QFETCH(bool, refused);
    // South has one preset of its own and no loop.
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "scenes"}, {"record", eveningPreset()}}));
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    const bool presets = code == 1503;
    const QString awaited = refused ? (presets ? QStringLiteral("管理设备拒绝了场景列表的读取或发来的数据无法解析，正在重新读取…")
                                               : QStringLiteral("管理设备拒绝了轮巡列表的读取或发来的数据无法解析，正在重新读取…"))
                                    : (presets ? QStringLiteral("场景列表尚未从管理设备返回")
                                               : QStringLiteral("轮巡列表尚未从管理设备返回"));
    const int warned = m_log.warnings({QString::number(code), "wall 12"});
    if (refused)
        QVERIFY(m_manager.refuseReads(code, kSouth));
    else
        QVERIFY(m_manager.setNoReply(code));
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    CScrnSceneWidget* panel = page()->sceneWidget();
    CScrnLoopWidget* loops = panel->loopWidget();
    const auto showTab = [panel](bool presetTab) {
        if (presetTab)
            panel->switchToScene();
        else
            panel->switchToLoop();
    };
    // The other tab's list came: shown as it is, without the line.
    showTab(!presets);
    if (presets)
        QTRY_VERIFY_WITH_TIMEOUT(loops->isEmptyShown(), kStateWaitMs);
    else
        QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")), kStateWaitMs);
    QCOMPARE(listNoteShown(), QString());
    // The list's own tab says that it has not come (refused: that the
    // manager refused it, once told), through the outage.
    showTab(presets);
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), awaited, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings({QString::number(code), "wall 12"}) > warned, kStateWaitMs);
    QCOMPARE(listNoteShown(), awaited);
    if (presets) {
        QVERIFY(!presetListed(QStringLiteral("morning")));
        QCOMPARE(panel->sceneModel()->rowCount(panel->sceneModel()->index(0, 0)), 0);
    } else {
        QVERIFY(!loops->isEmptyShown()); // not "no loop": that is not known
        QCOMPARE(loops->loopList()->count(), 0);
    }

    // The list comes: the line goes; an empty list shows as empty.
    if (refused)
        QVERIFY(m_manager.acceptReads(code, kSouth));
    else
        QVERIFY(m_manager.clearReply(code));
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), QString(), kStateWaitMs);
    if (presets)
        QVERIFY(presetListed(QStringLiteral("evening")));
    else
        QVERIFY(loops->isEmptyShown());
}

// A wall chosen while its description is awaited shows, beside its last
// known windows, the loops last read for it; its presets, held for one wall
// at a time, are not known: the preset tab says that they have not come
// (not north's, not an empty list), until they do.
void tst_WallPage::awaitedWallPanelsShowTheLastRead()
{
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "scenes"}, {"record", eveningPreset()}}));
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "loops"},
                          {"record", QJsonObject{{"loopID", 702}, {"scrnID", kSouth}, {"name", "dusk"},
                                                 {"speed", 1}, {"sceneID", QJsonArray{502}}}}}));
    QVERIFY(enter());
    CScrnSceneWidget* panel = page()->sceneWidget();
    ListWidget* loopRows = panel->loopWidget()->loopList();
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")), kStateWaitMs);
    panel->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopRows->count(), 1, kStateWaitMs);
    panel->switchToScene();
    QVERIFY(clickWall(kNorth));
    QVERIFY(waitShown(kNorth));
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);

    QVERIFY(m_manager.setNoReply(1502));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(clickWall(kSouth));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 1, kStateWaitMs);
    QCOMPARE(page()->scrnWidget()->awaitedScrnID(), kSouth);
    QCOMPARE(listNoteShown(), QStringLiteral("场景列表尚未从管理设备返回"));
    QVERIFY(!presetListed(QStringLiteral("morning")));
    QVERIFY(!presetListed(QStringLiteral("evening")));
    panel->switchToLoop();
    QCOMPARE(listNoteShown(), QString());
    QCOMPARE(loopRows->count(), 1);
    QCOMPARE(qobject_cast<CLoopItemWidget*>(loopRows->itemWidget(loopRows->item(0)))->name(), QStringLiteral("dusk"));
    panel->switchToScene();
    QCOMPARE(listNoteShown(), QStringLiteral("场景列表尚未从管理设备返回"));

    // Its description, then its presets, come.
    QVERIFY(m_manager.clearReply(1502));
    QVERIFY(CScrnWidgetJob(data()).getSingleScrnInfo(kSouth, false) != COutcome::notSent());
    QVERIFY(waitShown(kSouth));
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")), kStateWaitMs);
    QCOMPARE(listNoteShown(), QString());
}

// The shown wall re-read after a push (a window opened elsewhere: sync type
// 1522, or a window moved: 1524), the manager refusing the read or answering
// it unreadably: the wall keeps its layout and stays editable, and the note
// over the canvas says that it shows the last known data and is read again,
// until the first good reply, which shows the change.
void tst_WallPage::refusedPushReadSaysSo_data()
{
    QTest::addColumn<int>("syncType");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("window opened, refused") << 1522 << false;
    QTest::newRow("window opened, unreadable") << 1522 << true;
    QTest::newRow("window moved, refused") << 1524 << false;
}

void tst_WallPage::refusedPushReadSaysSo()
{
    QFETCH(int, syncType);
    QFETCH(bool, unreadable);
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    QVERIFY(!frame()->waitNote()->isVisible());
    const int warned = m_log.warnings({"1502", "wall 11"});
    QVERIFY(m_manager.refuseReads(1502, kNorth, unreadable));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", northWithThirdWindow()}}));
    if (syncType == 1522)
        emit CMultiDevSyncObserver::getInstanceObject()->sigScrnSync();
    else
        emit CMultiDevSyncObserver::getInstanceObject()->sigScrnWndSync(kNorth);
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings({"1502", "wall 11"}) > warned, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(frame()->waitNote()->isVisible(), kStateWaitMs);
    QCOMPARE(frame()->waitNote()->text(),
             QStringLiteral("显示的是上次读取的屏组数据；管理设备拒绝了读取或发来的数据无法解析，正在重新读取…"));
    // Read again, and still said, while the manager refuses.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 2, kStateWaitMs);
    QVERIFY(frame()->waitNote()->isVisible());
    QCOMPARE(page()->scrnWidget()->awaitedScrnID(), qint64(0));
    QCOMPARE(canvas()->wndItems().size(), 2);
    QVERIFY(canvas()->isEnabled());
    QVERIFY(toolBar()->saveButton()->isEnabled());
    QVERIFY(!frame()->isAwaited());
    // The list of walls read again meanwhile leaves the wall's presets known.
    QVERIFY(m_manager.frameCount(1554) >= 1);
    page()->sceneWidget()->switchToLoop();
    page()->sceneWidget()->switchToScene();
    QVERIFY(presetListed(QStringLiteral("morning")));
    QCOMPARE(listNoteShown(), QString());

    QVERIFY(m_manager.acceptReads(1502, kNorth));
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->wndItems().size(), 3, kStateWaitMs);
    QVERIFY(!frame()->waitNote()->isVisible());
    QVERIFY(canvas()->isEnabled());
}

bool tst_WallPage::showsOwnLists(qint64 scrnID)
{
    const qint64 preset = scrnID == kNorth ? 501 : 502;
    const qint64 loop = scrnID == kNorth ? kLoop : 702;
    auto modelRight = [&] {
        const std::vector<sScrnScene> scenes = data()->getScrnScene(scrnID);
        const std::vector<sSceneLoop> loops = data()->getScrnLoop(scrnID);
        return data()->getCurScrnID() == scrnID && scenes.size() == 1 && scenes[0].sceneID == preset
               && loops.size() == 1 && loops[0].loopID == loop;
    };
    if (!QTest::qWaitFor(modelRight, kStateWaitMs))
        return false;
    // Each tab draws its list when shown.
    const bool onLoops = page()->sceneWidget()->loopWidget()->isVisible();
    page()->sceneWidget()->switchToScene();
    const bool presetsRight = presetListed(scrnID == kNorth ? QStringLiteral("morning") : QStringLiteral("evening"))
                              && !presetListed(scrnID == kNorth ? QStringLiteral("evening") : QStringLiteral("morning"));
    page()->sceneWidget()->switchToLoop();
    const bool loopsRight = loopNames() == QStringList{scrnID == kNorth ? QStringLiteral("rounds")
                                                                        : QStringLiteral("south rounds")};
    if (!onLoops)
        page()->sceneWidget()->switchToScene();
    return presetsRight && loopsRight;
}

bool tst_WallPage::readsSettled()
{
    CReadWatch* watch = CReadWatch::getInstance();
    for (int round = 0; round < 100; ++round) {
        if (!QTest::qWaitFor([watch] { return watch->isIdle(); }, kStateWaitMs))
            return false;
        // A read asked for just before comes queued through the sync observer.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (watch->isIdle())
            return true;
    }
    return false;
}

// South is chosen and its description refused or left unanswered; a change
// notice of north has the page read north meanwhile, which the manager
// answers. South's outage goes on: it is read again at its pace until it
// comes, and shown, and its failures after north's answer are not a new
// outage (one warning).
void tst_WallPage::shownWallIsReadAgainWhileOthersAreRead_data()
{
    QTest::addColumn<bool>("refused"); // else unanswered once
    QTest::newRow("refused") << true;
    QTest::newRow("unanswered") << false;
}

void tst_WallPage::shownWallIsReadAgainWhileOthersAreRead()
{
    QFETCH(bool, refused);
    QVERIFY(enter());
    QVERIFY(m_manager.clearFrames());
    if (refused) {
        QVERIFY(m_manager.refuseReads(1502, kSouth));
    } else {
        // South's read and its next attempt go unanswered; north's read
        // between them is answered.
        QVERIFY(m_manager.queueReply(1502, QJsonValue(QStringLiteral("noreply"))));
        QVERIFY(m_manager.queueReply(1502, QJsonObject{{"installation", true}}));
        QVERIFY(m_manager.queueReply(1502, QJsonValue(QStringLiteral("noreply"))));
    }
    const QStringList failed{refused ? QStringLiteral("request 1502 for wall 12 refused")
                                     : QStringLiteral("no answer to request 1502 for wall 12")};
    const int failedBefore = m_log.warnings(failed);
    QVERIFY(clickWall(kSouth));
    // South's read has failed (refused, or its wait passed).
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings(failed) > failedBefore, kStateWaitMs);
    // A window of north moved elsewhere: north is read.
    QVERIFY(m_manager.sendFrame(
        21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", int(host_set_wndpos)}, {"scrnID", kNorth}}}}));
    auto northRead = [this] {
        for (const QJsonObject& body : m_manager.bodies(1502))
            if (body.value("scrnID").toVariant().toLongLong() == kNorth)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(northRead(), kStateWaitMs);
    if (refused) {
        // Refused once more after north's answer, then accepted.
        auto southReads = [this] {
            int reads = 0;
            for (const QJsonObject& body : m_manager.bodies(1502))
                reads += body.value("scrnID").toVariant().toLongLong() == kSouth ? 1 : 0;
            return reads;
        };
        const int readsBefore = southReads();
        QTRY_VERIFY_WITH_TIMEOUT(southReads() > readsBefore, kStateWaitMs);
        QVERIFY(m_manager.acceptReads(1502, kSouth));
    }
    QVERIFY(waitShown(kSouth));
    QCOMPARE(m_log.warnings(failed) - failedBefore, 1);
}

// North's next preset or loop read is dropped. The operator goes north,
// south and north again at once, or north and then south, whose lists come
// while north's read is in its wait. No panel ever shows the other wall's
// list under a wall's tab, and what the operator recalls or starts is the
// wall's own.
void tst_WallPage::quickSwitchesShowOnlyTheWallsOwnLists_data()
{
    QTest::addColumn<int>("code"); // north's read that is dropped
    QTest::addColumn<bool>("backToNorth");
    QTest::newRow("presets: north, south, north") << 1503 << true;
    QTest::newRow("loops: north, south, north") << 1504 << true;
    QTest::newRow("presets: south's lists in north's wait") << 1503 << false;
    QTest::newRow("loops: south's lists in north's wait") << 1504 << false;
}

void tst_WallPage::quickSwitchesShowOnlyTheWallsOwnLists()
{
    QFETCH(int, code);
    QFETCH(bool, backToNorth);
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")), kStateWaitMs);
    if (code == 1504)
        page()->sceneWidget()->switchToLoop();

    // Whenever a list is drawn: never another wall's under a wall's tab.
    QStringList wrong;
    auto check = [&] {
        const qint64 shown = data()->getCurScrnID();
        const QStringList loops = loopNames();
        for (const sSceneLoop& loop : data()->getScrnLoop(kNorth))
            if (loop.loopID == 702)
                wrong << QStringLiteral("north holds south's loop");
        for (const sSceneLoop& loop : data()->getScrnLoop(kSouth))
            if (loop.loopID == kLoop)
                wrong << QStringLiteral("south holds north's loop");
        for (const sScrnScene& scene : data()->getScrnScene(shown))
            if (scene.sceneID == (shown == kNorth ? 502 : 501))
                wrong << QStringLiteral("the other wall's presets held for the wall shown");
        // The tab shown (a hidden tab draws its list when shown).
        const bool presetsShown = page()->sceneWidget()->treeView()->isVisible();
        const bool loopsShown = page()->sceneWidget()->loopWidget()->isVisible();
        const QString otherPreset = shown == kNorth ? QStringLiteral("evening") : QStringLiteral("morning");
        const QString otherLoop = shown == kNorth ? QStringLiteral("south rounds") : QStringLiteral("rounds");
        if ((presetsShown && presetListed(otherPreset)) || (loopsShown && loops.contains(otherLoop)))
            wrong << QStringLiteral("the other wall's list under wall %1").arg(shown);
    };
    QObject marks;
    connect(page()->scrnObserver(), &CScrnWidgetObserver::scrnSceneListDataBack, &marks, check);
    connect(page()->scrnObserver(), &CScrnWidgetObserver::scrnloopListDataBack, &marks, check);
    connect(page()->scrnWidget(), &CScrnWidget::sigScrnSwitch, &marks, check);

    // The operator's pace: half a second between the clicks, within the
    // dropped read's wait.
    constexpr int kOperatorPaceMs = 500;
    QVERIFY(m_manager.queueReply(code, QJsonValue(QStringLiteral("noreply"))));
    QVERIFY(clickWall(kNorth));
    QTest::qWait(kOperatorPaceMs);
    QVERIFY(clickWall(kSouth));
    if (backToNorth) {
        QTest::qWait(kOperatorPaceMs);
        QVERIFY(clickWall(kNorth));
    } else {
        QVERIFY(waitShown(kSouth));
        QVERIFY(showsOwnLists(kSouth));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('|')));
        QVERIFY(clickWall(kNorth));
    }
    QVERIFY(waitShown(kNorth));
    QVERIFY(showsOwnLists(kNorth));
    // Once every read has settled and nothing more is asked for, too.
    QVERIFY(readsSettled());
    check();
    QVERIFY(showsOwnLists(kNorth));
    QVERIFY(!CReadWatch::getInstance()->listInDoubt(host_get_scrn_scenelist, kNorth));
    QVERIFY(!CReadWatch::getInstance()->listInDoubt(host_get_scrn_looplist, kNorth));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('|')));

    // What the operator recalls and starts is north's own.
    QVERIFY(m_manager.clearFrames());
    QVERIFY(recallPreset(QStringLiteral("morning")));
    const QList<QJsonObject> recalls = waitForBodies(1505);
    QCOMPARE(recalls.size(), 1);
    QCOMPARE(recalls[0].value("sceneID").toVariant().toLongLong(), qint64(501));
    QCOMPARE(recalls[0].value("scrnID").toVariant().toLongLong(), kNorth);
    QVERIFY(roundsRow());
    QTest::mouseClick(roundsRow()->button(), Qt::LeftButton);
    const QList<QJsonObject> starts = waitForBodies(1546);
    QCOMPARE(starts.size(), 1);
    QCOMPARE(starts[0].value("loopID").toVariant().toLongLong(), kLoop);
    QCOMPARE(starts[0].value("scrnID").toVariant().toLongLong(), kNorth);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('|')));
}

// A loop start on north whose answer is empty, not JSON, without "res", or
// never comes: north is read again and shows what the manager runs
// (nothing here), and the operator is told once, since it is not what was
// asked. A start on south then refused is not taken for north's: south is
// not shown running, and north keeps what the manager runs.
void tst_WallPage::lostLoopAnswerIsSettledByTheWall_data()
{
    QTest::addColumn<QJsonValue>("rule"); // what north's start gets
    QTest::addColumn<QStringList>("southTold"); // one of these
    const QString refused = QStringLiteral("轮巡启动失败");
    // Left unanswered, north's start is still open. The link shows it lost
    // when the manager answered the reads written after it and south's
    // refusal comes at once, in south's wait: the refusal is then south's
    // own. On a machine too busy for the answer to come at once, the
    // refusal is north's late answer (answers come in request order), and
    // south's own start, left without an answer, is settled by south's
    // description.
    const QString notStarted = QStringLiteral("管理设备报告轮巡未启动");
    QTest::newRow("empty") << QJsonValue(QJsonObject{{"replyText", ""}}) << QStringList{refused};
    QTest::newRow("not JSON") << QJsonValue(QJsonObject{{"replyText", "<html>busy</html>"}}) << QStringList{refused};
    QTest::newRow("no res") << QJsonValue(QJsonObject{{"reply", QJsonObject{{"data", QJsonObject{}}}}})
                            << QStringList{refused};
    QTest::newRow("none at all") << QJsonValue(QStringLiteral("noreply")) << QStringList{refused, notStarted};
}

void tst_WallPage::lostLoopAnswerIsSettledByTheWall()
{
    QFETCH(QJsonValue, rule);
    QFETCH(QStringList, southTold);
    const QString notStarted = QStringLiteral("管理设备报告轮巡未启动");
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "loops"},
                          {"record", QJsonObject{{"loopID", 702}, {"scrnID", kSouth}, {"name", "south rounds"},
                                                 {"speed", 1}, {"sceneID", QJsonArray{501}}}}}));
    QVERIFY(enter());
    QVERIFY(roundsRow());
    closeToasts();
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.queueReply(1546, rule));
    QTest::mouseClick(roundsRow()->button(), Qt::LeftButton);
    QCOMPARE(waitForBodies(1546).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(notStarted), kStateWaitMs);
    // The manager runs nothing: once north's description is read again,
    // north is shown without a running loop.
    QTRY_VERIFY_WITH_TIMEOUT(data()->getCurLoop(kNorth) == 0 && roundsRow() && !roundsRow()->isStart()
                                 && !frame()->loopTip()->isVisible() && toolBar()->saveButton()->isEnabled(),
                             kStateWaitMs);
    bool readAfterStart = false;
    for (const QJsonObject& body : m_manager.bodies(1502))
        readAfterStart = readAfterStart || body.value("scrnID").toVariant().toLongLong() == kNorth;
    QVERIFY(readAfterStart);
    QCOMPARE(toastTexts().count(notStarted), 1);

    // Another client starts north's loop: north shows it running.
    QJsonObject north = installation().value("screens").toArray().at(0).toObject();
    north.insert("loopID", kLoop);
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"},
                                                      {"record", north},
                                                      {"syncType", int(host_start_close_loop)},
                                                      {"scrnID", kNorth}}));
    QTRY_VERIFY_WITH_TIMEOUT(data()->getCurLoop(kNorth) == kLoop, kStateWaitMs);

    // South's start refused: south is not shown running, and north keeps
    // what its description said, whatever answer is paired with north's
    // start left open.
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QTRY_VERIFY_WITH_TIMEOUT(loopNames() == QStringList{"south rounds"}, kStateWaitMs);
    closeToasts();
    QVERIFY(m_manager.queueReply(1546, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    QVERIFY(roundsRow());
    QTest::mouseClick(roundsRow()->button(), Qt::LeftButton);
    auto southWasTold = [&] {
        for (const QString& text : southTold)
            if (toastTexts().contains(text))
                return true;
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(southWasTold(), qPrintable(toastTexts().join('|')), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(data()->getCurLoop(kSouth) == 0 && roundsRow() && !roundsRow()->isStart()
                                 && !frame()->loopTip()->isVisible(),
                             kStateWaitMs);
    QVERIFY(m_fixture.settle()); // every answer has come and been handled
    QCOMPARE(data()->getCurLoop(kNorth), kLoop);
}

// Every answer comes 3 s late, past the 2 s wait of a loop start or stop
// (not waited for, told by signal). The panel shows what was pressed at
// once and, when the wait passes, says once that the manager has not
// answered yet (a switch of loops, a stop and a start, too); the wall's
// description, read again, shows what the manager runs. A late answer that
// carries the request out is the operator's own: nothing more is told. A
// late refusal is told by name, start or stop, and the wall ends as it was.
void tst_WallPage::slowLoopRequestIsToldOnce_data()
{
    QTest::addColumn<bool>("running");   // "rounds" runs before the press
    QTest::addColumn<bool>("switching"); // the press starts "second rounds" instead
    QTest::addColumn<QString>("refused"); // the late refusal's text; empty: carried out
    QTest::newRow("start") << false << false << QString();
    QTest::newRow("stop") << true << false << QString();
    QTest::newRow("switch") << true << true << QString();
    QTest::newRow("start refused") << false << false << QStringLiteral("轮巡启动失败");
    QTest::newRow("stop refused") << true << false << QStringLiteral("轮巡停止失败");
}

void tst_WallPage::slowLoopRequestIsToldOnce()
{
    QFETCH(bool, running);
    QFETCH(bool, switching);
    QFETCH(QString, refused);
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    QVERIFY(enterWithTwoLoops(running));
    // In name order: "rounds", "second rounds".
    auto row = [this](int index) { return northLoopRow(index); };
    const ToastLog toasts;
    QVERIFY(m_manager.setReplyDelay(3000));
    if (!refused.isEmpty())
        QVERIFY(m_manager.queueReply(1546, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(row(switching ? 1 : 0));
    QTest::mouseClick(row(switching ? 1 : 0)->button(), Qt::LeftButton);
    const qint64 asked = switching ? kSecondLoop : running ? 0 : kLoop;
    QCOMPARE(data()->getCurLoop(kNorth), asked); // shown at once
    QCOMPARE(waitForBodies(1546, switching ? 2 : 1).size(), switching ? 2 : 1);

    // Told when the wait passed, and the refusal when it came.
    QTRY_VERIFY2_WITH_TIMEOUT(toasts.told(unanswered) >= 1, qPrintable(toasts.seen().join('|')), kStateWaitMs);
    if (!refused.isEmpty())
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(refused), qPrintable(toasts.seen().join('|')), kStateWaitMs);
    // Past the late answers, the description read when the wait passed and
    // the loops read again for the late answer.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1546), 0, kStateWaitMs);
    using Record = PageTestFixture::Record;
    QVERIFY(m_fixture.settle(Record::Kept)); // the re-reads asked
    QVERIFY(m_fixture.settle(Record::Kept)); // and answered
    QCoreApplication::processEvents();
    QVERIFY(m_manager.frameCount(1502) >= 1);
    const qint64 held = refused.isEmpty() ? asked : running ? kLoop : 0;
    QTRY_COMPARE_WITH_TIMEOUT(data()->getCurLoop(kNorth), held, kStateWaitMs);
    QVERIFY(row(0) && row(1));
    QCOMPARE(row(0)->isStart(), held == kLoop);
    QCOMPARE(row(1)->isStart(), held == kSecondLoop);
    QCOMPARE(m_manager.frameCount(1546), switching ? 2 : 1);
    QCOMPARE(toasts.told(unanswered), 1);
    QStringList told{unanswered};
    if (!refused.isEmpty()) {
        QCOMPARE(toasts.told(refused), 1);
        told << refused;
    }
    // Nothing else (a toast's countdown aside).
    QStringList others;
    for (const QString& text : toasts.seen()) {
        bool countdown = false;
        text.toInt(&countdown);
        if (!countdown && !told.contains(text))
            others << text;
    }
    QVERIFY2(others.isEmpty(), qPrintable(others.join('|')));
}

// A loop start, a stop, or a switch of loops (a stop and a start) whose
// answers never come, and which the manager does not carry out: the page
// says once that the manager has not answered yet, reads the wall again
// and, as the wall then runs otherwise than asked, says that once more.
// Never that the manager did not answer, which would contradict the first.
// A switch whose stop is lost and whose start the manager carries out and
// answers ends as asked: the start waits behind the stop until the
// connection is renewed, and goes out on the new one; the switch is told
// unanswered once, never the stop on its own, and nothing says that the
// loop did not start. (The renewal's timings are shortened here.)
void tst_WallPage::lostLoopRequestIsToldOnce_data()
{
    QTest::addColumn<bool>("running");       // "rounds" runs before the press
    QTest::addColumn<bool>("switching");     // the press starts "second rounds" instead
    QTest::addColumn<QJsonValue>("rule");    // what the lost requests get
    QTest::addColumn<int>("lost");           // the press's requests lost, first ones first
    QTest::addColumn<QStringList>("told");   // each once, nothing else
    const QJsonValue none(QStringLiteral("noreply"));
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    const QString notStarted = QStringLiteral("管理设备报告轮巡未启动");
    QTest::newRow("start") << false << false << none << 1 << QStringList{unanswered, notStarted};
    QTest::newRow("stop") << true << false << none << 1
                          << QStringList{unanswered, QStringLiteral("管理设备报告轮巡未停止")};
    QTest::newRow("switch") << true << true << none << 2 << QStringList{unanswered, notStarted};
    QTest::newRow("switch, stop lost") << true << true << none << 1 << QStringList{unanswered};
    // Told unsettled at once, while the start is on its way: the wall read
    // then is judged by the start, which is answered.
    QTest::newRow("switch, stop unreadable") << true << true << QJsonValue(QJsonObject{{"replyText", ""}}) << 1
                                             << QStringList{};
}

void tst_WallPage::lostLoopRequestIsToldOnce()
{
    QFETCH(bool, running);
    QFETCH(bool, switching);
    QFETCH(QJsonValue, rule);
    QFETCH(int, lost);
    QFETCH(QStringList, told);
    COpenRequests::getInstance().setRenewTimings(3000, 4000);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    QVERIFY(enterWithTwoLoops(running));
    const ToastLog toasts;
    for (int i = 0; i < lost; ++i)
        QVERIFY(m_manager.queueReply(1546, rule));
    const int requests = switching ? 2 : 1;
    QVERIFY(northLoopRow(switching ? 1 : 0));
    QTest::mouseClick(northLoopRow(switching ? 1 : 0)->button(), Qt::LeftButton);
    QCOMPARE(waitForBodies(1546, requests).size(), requests);

    for (const QString& text : told)
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.told(text) >= 1, qPrintable(toasts.seen().join('|')), kStateWaitMs);
    // What the manager runs, as the wall read again shows it.
    const qint64 runs = lost == requests ? (running ? kLoop : 0) : kSecondLoop;
    QTRY_COMPARE_WITH_TIMEOUT(data()->getCurLoop(kNorth), runs, kStateWaitMs);
    // Past every answer that comes and every read they brought.
    QVERIFY(readsSettled());
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    QCoreApplication::processEvents();
    QVERIFY(northLoopRow(0) && northLoopRow(1));
    QCOMPARE(northLoopRow(0)->isStart(), runs == kLoop);
    QCOMPARE(northLoopRow(1)->isStart(), runs == kSecondLoop);
    QCOMPARE(m_manager.frameCount(1546), requests);
    for (const QString& text : told)
        QCOMPARE(toasts.told(text), 1);
    // Nothing else (a toast's countdown aside), one just shown included.
    QStringList others;
    for (const QString& text : toasts.seen() + toastTexts()) {
        bool countdown = false;
        text.toInt(&countdown);
        if (!countdown && !told.contains(text) && !others.contains(text))
            others << text;
    }
    QVERIFY2(others.isEmpty(), qPrintable(others.join('|')));
}

// Every answer comes 3 s late, or only the recalls' answers while the
// manager answers every other code at once (so the order of other codes
// proves nothing). The operator recalls preset "morning" (or
// saves over it with "Update"), is told at 2 s that the manager has not
// answered yet, and at 2.3 s recalls "noon" (or presses "Update" again),
// which the manager refuses. The first answer is the first command's, not
// the second's: the second is never told as done, its refusal is told by
// name when it comes, nothing speaks of another client's change, and the
// wall ends on what the manager holds.
void tst_WallPage::lateAnswersAreEachCommandsOwn_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("done");    // the page's own text for a success
    QTest::addColumn<QString>("refused"); // the late refusal's
    QTest::addColumn<bool>("heldCodeOnly"); // only that code's answers are late, the others come at once
    QTest::newRow("recall, then a refused recall")
        << 1505 << QStringLiteral("调取成功") << QStringLiteral("场景调用失败") << false;
    QTest::newRow("update twice, the second refused")
        << 1506 << QStringLiteral("保存成功") << QStringLiteral("场景保存失败") << false;
    QTest::newRow("recalls held, every other answer at once")
        << 1505 << QStringLiteral("调取成功") << QStringLiteral("场景调用失败") << true;
}

void tst_WallPage::lateAnswersAreEachCommandsOwn()
{
    QFETCH(int, code);
    QFETCH(QString, done);
    QFETCH(QString, refused);
    QFETCH(bool, heldCodeOnly);
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    constexpr int kLateMs = 3000;
    QVERIFY(enterWithNoon());
    const ToastLog toasts;
    const QStringList& seen = toasts.seen();
    auto command = [this, code](qint64 sceneID) {
        if (code == 1505)
            page()->sceneWidget()->applyScene(sceneID);
        else
            page()->sceneWidget()->replaceSaveScene(sceneID);
    };

    if (heldCodeOnly)
        QVERIFY(m_manager.queueReply(code, QJsonObject{{"installation", true}, {"delayMs", kLateMs}}));
    else
        QVERIFY(m_manager.setReplyDelay(kLateMs));
    QVERIFY(m_manager.clearFrames());
    command(501); // returns when its 2 s wait has passed
    QVERIFY2(toastTexts().contains(unanswered), qPrintable(toastTexts().join('|')));
    QJsonObject refusal{{"reply", QJsonObject{{"res", -1}}}};
    if (heldCodeOnly)
        refusal.insert("delayMs", kLateMs);
    QVERIFY(m_manager.queueReply(code, refusal));
    // The page has taken in the passed wait: the wall's presets are read
    // again. The second press follows at once, while the first answer is
    // still on its way (it comes within the second's wait).
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1503) >= 1, kStateWaitMs);
    command(code == 1505 ? kNoon : 501);
    // Recorded once the manager has read it off the link.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(code), 2, kStateWaitMs);
    QVERIFY2(!toastTexts().contains(done), qPrintable(toastTexts().join('|')));
    QVERIFY2(toastTexts().contains(unanswered), qPrintable(toastTexts().join('|')));
    QVERIFY(!canvas()->findWnd(1511));

    QTRY_VERIFY2_WITH_TIMEOUT(seen.contains(refused), qPrintable(seen.join('|')), kStateWaitMs);
    QVERIFY(m_fixture.settle()); // the re-reads the late answers asked for have come
    QCoreApplication::processEvents();
    if (code == 1505) { // the manager holds "morning"
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(1501), kStateWaitMs);
    } else {
        QCOMPARE(canvas()->wndItems().size(), 2);
    }
    QVERIFY(!canvas()->findWnd(1511));
    QVERIFY2(!seen.contains(done), qPrintable(seen.join('|')));
    QVERIFY2(!seen.contains(QStringLiteral("场景已被修改")), qPrintable(seen.join('|')));
    QCOMPARE(seen.count(refused), 1);
}

// Only the recalls' answers are held, 4.5, 6, 10 or 20 s (every other code
// is answered at once), while the operator recalls a preset every 1, 3 or 5 s:
// "morning", "noon", then "morning" again, which the manager refuses; it
// carries the first two out. A recall goes out only once the one before is
// answered, so every press is told that the manager has not answered yet,
// and each late answer is its own recall's: nothing is told done or failed
// at a press, the refusal is told by name once and the successes never are,
// and the wall ends on what the manager holds, "noon". Held past the
// recalls' patience (COpenRequests::kLeastPatienceMs before any was
// answered) with a recall waiting and the manager answering later requests,
// a recall has the connection renewed: it is given up (its wall read
// again), the recalls waiting go out on the new connection, and the next
// one is given twice the patience: a hold of 10 s costs one renewal, one of
// 20 s two, and then the answers come.
void tst_WallPage::heldRecallsAreEachToldTheirOwn_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("paceMs");
    QTest::addColumn<int>("renewals");
    QTest::newRow("held 4.5 s, pressed every 1 s") << 4500 << 1000 << 0;
    QTest::newRow("held 6 s, pressed every 3 s") << 6000 << 3000 << 0;
    QTest::newRow("held 10 s, pressed every 5 s") << 10000 << 5000 << 1;
    QTest::newRow("held 20 s, pressed every 5 s") << 20000 << 5000 << 2;
}

void tst_WallPage::heldRecallsAreEachToldTheirOwn()
{
    QFETCH(int, holdMs);
    QFETCH(int, paceMs);
    QFETCH(int, renewals);
    const QString done = QStringLiteral("调取成功");
    const QString failed = QStringLiteral("调取失败");
    const QString refused = QStringLiteral("场景调用失败");
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    QVERIFY(enterWithNoon());
    const ToastLog toasts;
    const int links = m_manager.acceptedCount();
    const QList<qint64> presets{501, kNoon, 501};
    const QJsonObject carriedOut{{"installation", true}, {"delayMs", holdMs}};
    QVERIFY(m_manager.queueReply(1505, carriedOut));
    QVERIFY(m_manager.queueReply(1505, carriedOut));
    QVERIFY(m_manager.queueReply(1505, QJsonObject{{"reply", QJsonObject{{"res", -1}}}, {"delayMs", holdMs}}));
    QVERIFY(m_manager.clearFrames());

    QElapsedTimer sinceFirst;
    sinceFirst.start();
    for (int i = 0; i < presets.size(); ++i) {
        QTest::qWait(int(qMax<qint64>(0, i * paceMs - sinceFirst.elapsed())));
        closeToasts();
        page()->sceneWidget()->applyScene(presets[i]); // returns when its wait has passed
        const QStringList told = toastTexts();
        QVERIFY2(told.contains(unanswered) && !told.contains(done) && !told.contains(failed),
                 qPrintable(QStringLiteral("recall %1: %2").arg(i + 1).arg(told.join('|'))));
    }

    // Each recall reached the manager only once the one before was answered
    // or, held past the renewal's time, given up with its connection.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1505), 3, kStateWaitMs);
    const QList<QJsonObject> recalls = m_manager.frames(1505);
    const double inFlightMs = qMin(holdMs, COpenRequests::kLeastPatienceMs);
    for (int i = 1; i < recalls.size(); ++i) {
        const double gapMs = recalls[i].value("timeMs").toDouble() - recalls[i - 1].value("timeMs").toDouble();
        QVERIFY2(gapMs >= inFlightMs - 250, qPrintable(QStringLiteral("recall %1 %2 ms after the one before")
                                                             .arg(i + 1)
                                                             .arg(gapMs)));
        QCOMPARE(recalls[i].value("body").toObject().value("sceneID").toVariant().toLongLong(), presets[i]);
    }
    // The refusal comes one hold after the third recall, on its connection,
    // which no renewal ends: told by name once.
    QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(refused), qPrintable(toasts.seen().join('|')),
                              holdMs + kStateWaitMs);
    QCOMPARE(m_manager.acceptedCount() - links, renewals);
    // The manager holds "noon": the late answers and the renewals read the
    // wall again.
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(1511), kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept)); // every answer that comes has come
    QVERIFY(readsSettled());
    QCoreApplication::processEvents();
    QVERIFY(canvas()->wndItems().size() == 1 && canvas()->findWnd(1511));
    QCOMPARE(m_manager.acceptedCount() - links, renewals);
    QCOMPARE(toasts.told(refused), 1);
    QVERIFY2(!toasts.seen().contains(done) && !toasts.seen().contains(failed), qPrintable(toasts.seen().join('|')));
}

void tst_WallPage::recallAnsweredTwice_data()
{
    QTest::addColumn<bool>("firstDone"); // the first recall carried out (its "done" sent twice), else refused
    QTest::newRow("a done sent twice, the next recall refused") << true;
    QTest::newRow("a refusal sent twice, the next recall done") << false;
}

// A recall's answer sent twice, the copy written just before the next
// recall's answer: the next recall takes the copy, and its own answer comes
// with nothing in flight. The wall is read again then, so that the canvas
// shows what the manager holds.
void tst_WallPage::recallAnsweredTwice()
{
    QFETCH(bool, firstDone);
    QVERIFY(enterWithNoon());
    const int strays = m_log.warnings({"answer 11505 came with nothing of its code in flight"});
    if (!firstDone)
        QVERIFY(m_manager.queueReply(1505, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    QVERIFY(m_manager.answerTwice(1505, true));
    page()->sceneWidget()->applyScene(501);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1505), 1, kStateWaitMs);
    if (firstDone)
        QVERIFY(m_manager.queueReply(1505, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    page()->sceneWidget()->applyScene(kNoon);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1505), 2, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings({"answer 11505 came with nothing of its code in flight"}) > strays,
                             kStateWaitMs);
    // The manager holds the first preset (one window, 1501) when the second
    // was refused, the second (one window, 1511) when it was carried out.
    const qint64 held = firstDone ? 1501 : 1511;
    const QJsonArray screens =
        m_manager.command(QStringLiteral("getInstallation"), {{"kind", "screens"}}).value("installation").toArray();
    QJsonArray windows;
    for (const QJsonValue& screen : screens)
        if (screen.toObject().value("scrnID").toVariant().toLongLong() == kNorth)
            windows = screen.toObject().value("wndInfo").toArray();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first().toObject().value("wndID").toVariant().toLongLong(), held);
    // Within a few seconds of the stray being found, the canvas shows it.
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(held), 5000);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    QCoreApplication::processEvents();
    QVERIFY(canvas()->wndItems().size() == 1 && canvas()->findWnd(held));
}

// A recall's answer sent twice, the copy taken by the next recall: the
// outcome told for that recall came from another answer than its own. When
// its own answer comes, the operator is told that the outcome shown may be
// wrong; that word is the last one, and the canvas shows what the manager
// holds.
void tst_WallPage::recallAnsweredTwiceSaysTheOutcomeMayBeWrong()
{
    const QString doubt = QStringLiteral("上一条命令的结果提示可能有误，页面显示的是管理设备的当前状态");
    QVERIFY(enterWithNoon());
    const ToastLog toasts;
    const int strays = m_log.warnings({"answer 11505 came with nothing of its code in flight"});
    QVERIFY(m_manager.answerTwice(1505, true));
    page()->sceneWidget()->applyScene(501); // done, its answer sent twice
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1505), 1, kStateWaitMs);
    QVERIFY(m_manager.queueReply(1505, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    page()->sceneWidget()->applyScene(kNoon); // refused, told "done" by the copy
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings({"answer 11505 came with nothing of its code in flight"}) > strays,
                             kStateWaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(doubt), qPrintable(toasts.seen().join('|')), kStateWaitMs);
    // Both recalls were told "done"; nothing told after the doubt.
    QCOMPARE(toasts.told(QStringLiteral("调取成功")), 2);
    QCOMPARE(toasts.told(doubt), 1);
    // The manager holds the first preset (one window, 1501).
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(1501), 5000);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    QCoreApplication::processEvents();
    QVERIFY(canvas()->wndItems().size() == 1 && canvas()->findWnd(1501));
    QCOMPARE(toasts.told(doubt), 1);
    QCOMPARE(toasts.told(QStringLiteral("调取成功")), 2);
    QCOMPARE(toasts.told(QStringLiteral("调取失败")), 0);
}

// North's preset list answered twice, the copy written only after another
// client renamed the preset again, three times in one run: each time the
// presets panel shows the name the manager holds within 5 s of the copy and
// still 8 s after it.
void tst_WallPage::stalePresetListCopiesAreReadAgainEachTime()
{
    constexpr int kRightWithinMs = 5000;
    constexpr int kStillRightAtMs = 8000;
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    QVERIFY(readsSettled());
    auto rename = [this](const QString& name) {
        const QJsonObject preset{{"id", 501},
                                 {"scrnID", kNorth},
                                 {"name", name},
                                 {"wndInfo", QJsonArray{window(1501, kSignalB, QRect(0, 0, 1920, 1080), 1)}},
                                 {"splitLine", QJsonArray{}}};
        return m_manager.ok(QStringLiteral("putRecord"),
                            {{"kind", "scenes"}, {"record", preset}, {"syncType", 1511}, {"scrnID", double(kNorth)}});
    };
    for (int i = 0; i < 3; ++i) {
        const QString older = QStringLiteral("morning %1a").arg(i + 1);
        const QString held = QStringLiteral("morning %1b").arg(i + 1);
        QVERIFY(m_manager.answerTwiceHeld(1503));
        QVERIFY(rename(older));
        QTRY_VERIFY_WITH_TIMEOUT(presetListed(older), kStateWaitMs);
        QVERIFY(rename(held));
        QTRY_VERIFY_WITH_TIMEOUT(presetListed(held), kStateWaitMs);
        QVERIFY(readsSettled());
        QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
        QElapsedTimer sinceCopy;
        sinceCopy.start();
        QCOMPARE(m_manager.release(1503), 1);
        qint64 rightAfterMs = -1;
        int wrongAfterRight = 0;
        QTimer sample;
        connect(&sample, &QTimer::timeout, this, [&] {
            if (presetListed(held) && !presetListed(older)) {
                if (rightAfterMs < 0)
                    rightAfterMs = sinceCopy.elapsed();
            } else if (rightAfterMs >= 0) {
                ++wrongAfterRight;
            }
        });
        sample.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(sinceCopy.elapsed() >= kStillRightAtMs, kStillRightAtMs + kStateWaitMs);
        sample.stop();
        QVERIFY2(rightAfterMs >= 0 && rightAfterMs <= kRightWithinMs,
                 qPrintable(QStringLiteral("copy %1: right after %2 ms").arg(i + 1).arg(rightAfterMs)));
        QCOMPARE(wrongAfterRight, 0);
        QVERIFY(presetListed(held) && !presetListed(older));
    }
}

void tst_WallPage::staleWallDescriptionCopiesAreReadAgainEachTime_data()
{
    QTest::addColumn<qint64>("named"); // the wall the copy names (north is shown)
    QTest::addColumn<int>("copies");
    // A read of the wall in flight when the copy comes: the copy is taken
    // for its answer, and the answer itself comes as the stray.
    QTest::addColumn<bool>("readInFlight");
    QTest::newRow("shown wall") << kNorth << 3 << false;
    QTest::newRow("another wall") << kSouth << 1 << false;
    QTest::newRow("shown wall, a read of it in flight") << kNorth << 1 << true;
}

// A wall's description answered twice, the copy written only after another
// client changed the wall again (the copy older than the answer the client
// holds), some times in one run: each time the wall the copy names shows
// what the manager holds within 5 s of the copy and still 8 s after it (the
// shown wall; another wall, which is read when chosen again, from the
// moment it is chosen).
// With a read of the wall in flight, the copy is taken for its answer and
// drawn (nothing tells it apart); the answer that comes after it is the
// stray then, and has the wall read again the same.
void tst_WallPage::staleWallDescriptionCopiesAreReadAgainEachTime()
{
    QFETCH(qint64, named);
    QFETCH(int, copies);
    QFETCH(bool, readInFlight);
    constexpr int kRightWithinMs = 5000;
    constexpr int kStillRightAtMs = 8000;
    QVERIFY(enter());
    QVERIFY(readsSettled());
    // The wall with one window of its own besides 1101 (north) or alone (south).
    auto describe = [this, named](qint64 wndID, const QString& name) {
        const QJsonArray guides{QJsonObject{{"direction", 0}, {"pos", 960}},
                                QJsonObject{{"direction", 1}, {"pos", 540}}};
        QJsonArray windows{window(wndID, kSignalB, QRect(960, 540, 960, 540), 2)};
        if (named == kNorth)
            windows.prepend(window(1101, kSignalA, QRect(0, 0, 960, 540), 1));
        const QJsonObject record = screen(named, name, named == kNorth ? guides : QJsonArray{}, windows);
        return m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", record}});
    };
    auto push = [this, named] {
        return m_manager.sendFrame(
            21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", int(host_set_wndpos)}, {"scrnID", named}}}});
    };
    auto heldByManager = [this, named] {
        QList<qint64> ids;
        QString name;
        const QJsonArray screens =
            m_manager.command(QStringLiteral("getInstallation"), {{"kind", "screens"}}).value("installation").toArray();
        for (const QJsonValue& screen : screens) {
            if (screen.toObject().value("scrnID").toVariant().toLongLong() != named)
                continue;
            name = screen.toObject().value("name").toString();
            for (const QJsonValue& wnd : screen.toObject().value("wndInfo").toArray())
                ids << wnd.toObject().value("wndID").toVariant().toLongLong();
        }
        std::sort(ids.begin(), ids.end());
        return std::make_pair(name, ids);
    };
    // What the page shows of the wall the copy names, once it is shown.
    auto shown = [&] {
        QList<qint64> ids;
        QString name;
        if (data()->getCurScrnID() == named) {
            for (CScrnWndWidget* item : canvas()->wndItems())
                ids << item->getWndID();
        }
        if (const std::optional<sScrnBasicInfo> basics = data()->getScrnBasicInfo(named))
            name = basics->name;
        std::sort(ids.begin(), ids.end());
        return std::make_pair(name, ids);
    };
    for (int i = 0; i < copies; ++i) {
        const qint64 older = 1201 + i;
        const qint64 newer = 1211 + i;
        QVERIFY(m_manager.answerTwiceHeld(1502));
        // The first answer (its copy held), then the wall changed and read again.
        QVERIFY(describe(older, QStringLiteral("wall %1a").arg(i + 1)));
        if (named == kNorth) {
            QVERIFY(push());
            QTRY_VERIFY_WITH_TIMEOUT(canvas()->findWnd(older), kStateWaitMs);
        } else {
            QVERIFY(clickWall(kSouth));
            QVERIFY(waitShown(kSouth));
            QVERIFY(canvas()->findWnd(older));
        }
        QVERIFY(describe(newer, QStringLiteral("wall %1b").arg(i + 1)));
        QVERIFY(push());
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->findWnd(newer) && !canvas()->findWnd(older), kStateWaitMs);
        if (named != kNorth) {
            QVERIFY(clickWall(kNorth));
            QVERIFY(waitShown(kNorth));
        }
        // Nothing of the code in flight when the copy comes. (The fixture's
        // settle() would make the book forget the reads asked, and the copy
        // would pass for a push.)
        QVERIFY(readsSettled());
        QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1502), 0, kStateWaitMs);
        if (readInFlight) {
            // Its answer held, then sent with what the manager holds.
            const int reads = m_manager.frameCount(1502);
            QVERIFY(m_manager.queueReply(1502, QJsonObject{{"installation", true}, {"hold", true}}));
            QVERIFY(push());
            QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1502), reads + 1, kStateWaitMs);
        }
        const int strays = m_log.warnings({"answer 11502 came with nothing of its code in flight"});
        const auto held = heldByManager();
        QVERIFY(held.second.contains(newer));
        if (named == kNorth)
            QCOMPARE(shown(), held);
        QElapsedTimer sinceCopy;
        sinceCopy.start();
        QCOMPARE(m_manager.release(1502, 1), 1);
        if (readInFlight) {
            QTRY_VERIFY_WITH_TIMEOUT(data()->getScrnWnd(kNorth, older).has_value(), kStateWaitMs);
            QCOMPARE(m_manager.release(1502), 1);
        }
        if (named != kNorth) {
            // A wall left is read when chosen again: from then on.
            QTRY_VERIFY_WITH_TIMEOUT(
                m_log.warnings({"answer 11502 came with nothing of its code in flight"}) > strays, kStateWaitMs);
            QVERIFY(clickWall(named));
            sinceCopy.start();
        }
        // The last time the wall showed anything else (-1: never).
        qint64 lastWrongMs = -1;
        bool copyDrawn = false;
        QTimer sample;
        connect(&sample, &QTimer::timeout, this, [&] {
            const auto now = shown();
            copyDrawn = copyDrawn || now.second.contains(older);
            if (now != held)
                lastWrongMs = sinceCopy.elapsed();
        });
        sample.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(sinceCopy.elapsed() >= kStillRightAtMs, kStillRightAtMs + kStateWaitMs);
        sample.stop();
        qInfo("copy %d: seen %d, last wrong %lld ms after it", i + 1, int(copyDrawn), lastWrongMs);
        // The copy came, and was found a stray.
        QCOMPARE(m_log.warnings({"answer 11502 came with nothing of its code in flight"}), strays + 1);
        // Right within the bound and from then on.
        QVERIFY2(lastWrongMs < kRightWithinMs,
                 qPrintable(QStringLiteral("copy %1: still wrong %2 ms after it").arg(i + 1).arg(lastWrongMs)));
        QCOMPARE(shown(), heldByManager());
        QVERIFY(readsSettled());
    }
}

// Wall south's preset and loop reads are held; north's lists, whose ids the
// client keeps under north, come unasked and are taken for south's reads.
// They are kept for neither wall: south's panel says its list is read again,
// nothing names south with north's preset or loop, and south's own lists
// show once they come.
void tst_WallPage::anotherWallsListsAreKeptForNeither()
{
    const QJsonObject northPresets = northPresetsReply();
    const QJsonObject northLoops = northLoopsReply();
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(data()->getScrnLoop(kNorth).size() == 1, kStateWaitMs);
    QVERIFY(readsSettled());
    const QJsonObject held{{"installation", true}, {"hold", true}};
    for (const int code : {1503, 1504}) {
        QVERIFY(m_manager.queueReply(code, held));
        QVERIFY(m_manager.queueReply(code, held));
    }
    QVERIFY(m_manager.clearFrames());
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1503) == 1 && m_manager.frameCount(1504) == 1, kStateWaitMs);
    QVERIFY(m_manager.sendFrame(11503, northPresets));
    QVERIFY(m_manager.sendFrame(11504, northLoops));
    // Found another wall's: read again, and said so.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1503) == 2 && m_manager.frameCount(1504) == 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), QStringLiteral("场景列表尚未从管理设备返回，正在重新读取…"),
                              kStateWaitMs);
    QVERIFY(!presetListed(QStringLiteral("morning")));
    QVERIFY(data()->getScrnLoop(kSouth).empty());
    QCOMPARE(CScrnWidgetJob(data()).openScene(501), COutcome::notSent());
    QVERIFY(!CScrnWidgetJob(data()).setStartOpenLoop(kSouth, kLoop, true));
    // South's own lists come.
    QCOMPARE(m_manager.release(1503), 2);
    QCOMPARE(m_manager.release(1504), 2);
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(data()->getScrnLoop(kSouth).size() == 1 && data()->getLoop(kSouth, 702).loopID == 702,
                             kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), QString(), kStateWaitMs);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    QVERIFY(!presetListed(QStringLiteral("morning")));
    // Nothing was recalled or started; the manager's presets and loops are as they were.
    QCOMPARE(m_manager.frameCount(1505), 0);
    QCOMPARE(m_manager.frameCount(1546), 0);
    const QJsonArray loops =
        m_manager.command(QStringLiteral("getInstallation"), {{"kind", "loops"}}).value("installation").toArray();
    for (const QJsonValue& loop : loops) {
        const qint64 id = loop.toObject().value("loopID").toVariant().toLongLong();
        const qint64 wall = loop.toObject().value("scrnID").toVariant().toLongLong();
        QVERIFY(id == kLoop ? wall == kNorth : wall == kSouth);
    }
}

// An OSD switch "off" for the shown wall, sent unasked while the manager
// shows the OSD, changes nothing on screen: the wall's switch read again
// keeps the banner.
void tst_WallPage::unaskedOsdSwitchChangesNothing()
{
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(true, true)}}));
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->osdWidget() && canvas()->osdWidget()->isVisible(), kStateWaitMs);
    QVERIFY(readsSettled());
    const int strays = m_log.warnings({"answer 11542 came with nothing of its code in flight"});
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.sendFrame(
        11542, QJsonObject{{"res", 0}, {"data", QJsonObject{{"scrnID", double(kNorth)}, {"enable", false}}}}));
    QTRY_VERIFY_WITH_TIMEOUT(m_log.warnings({"answer 11542 came with nothing of its code in flight"}) > strays,
                             kStateWaitMs);
    QVERIFY(canvas()->osdWidget() && canvas()->osdWidget()->isVisible());
    // The switch is read again and answered.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1542) >= 1, kStateWaitMs);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    QCoreApplication::processEvents();
    QVERIFY(canvas()->osdWidget() && canvas()->osdWidget()->isVisible());
    QVERIFY(data()->isScrnOSDEnable(kNorth));
}

// A recall held 20 s by the manager, the code's patience longer than that
// (so no renewal frees what waits behind it), and a second recall asked 1 s
// after the first: it waits its turn, is told that the manager has not
// answered yet, and about 15 s after it was asked, that it was not sent. It
// never reaches the manager, not even once the first is answered.
void tst_WallPage::recallWaitingTooLongIsNotSent()
{
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    // Names the preset whose recall was not sent.
    const QString notSent = QStringLiteral("未发送：调取场景“noon”。管理设备尚未应答上一条同类命令");
    constexpr int kHoldMs = 20000;
    QVERIFY(enterWithNoon());
    COpenRequests::getInstance().setRenewTimings(3 * kHoldMs, kStateWaitMs);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    const ToastLog toasts;
    QVERIFY(m_manager.queueReply(1505, QJsonObject{{"installation", true}, {"delayMs", kHoldMs}}));
    QVERIFY(m_manager.clearFrames());
    page()->sceneWidget()->applyScene(501); // returns when its wait has passed
    QVERIFY2(toastTexts().contains(unanswered), qPrintable(toastTexts().join('|')));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1505), 1, kStateWaitMs);
    closeToasts();
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    page()->sceneWidget()->applyScene(kNoon);
    QVERIFY2(toastTexts().contains(unanswered), qPrintable(toastTexts().join('|')));
    QTRY_VERIFY_WITH_TIMEOUT(toasts.seen().contains(notSent), COpenRequests::kWithdrawAfterMs + kStateWaitMs);
    const qint64 toldMs = sinceSecond.elapsed();
    QVERIFY2(toldMs >= COpenRequests::kWithdrawAfterMs - 250, qPrintable(QString::number(toldMs)));
    // The first one's answer comes: the wall shows "morning", and the
    // second recall never leaves.
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(1501), kHoldMs + kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    QCOMPARE(m_manager.frameCount(1505), 1);
    QCOMPARE(toasts.told(notSent), 1);
}

// Every answer comes 3 s late, past the 2 s wait. Each wall the operator
// chooses comes right, with its own lists, and once right nothing is read
// again.
void tst_WallPage::slowManagerShowsEachWallOnce()
{
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QVERIFY(m_manager.setReplyDelay(3000));
    for (qint64 wall : {kSouth, kNorth, kSouth}) {
        QVERIFY(clickWall(wall));
        QVERIFY(waitShown(wall));
        QVERIFY(showsOwnLists(wall));
    }
    // Right: nothing is read again while nothing changes.
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_fixture.settle()); // every answer handed over before has come
    QVERIFY(readsSettled());
    QCOMPARE(codes({1502, 1503, 1504}), QList<int>());
    QVERIFY(m_manager.setReplyDelay(0));
}

// One recall the manager never answers, every other request answered at
// once, and the operator recalls a preset every 1, 3 or 5 s. The recalls
// after it wait for its answer, and are told that the manager has not
// answered yet; once it has gone unanswered COpenRequests::kLeastPatienceMs
// with recalls waiting, the connection is renewed and those go out on the
// new one. Recalls are told done again within about 12 s of the drop
// (the renewal, the new connection and its login), and from then on: the
// first recall asked past that bound and every one after the first told
// done are told done, and none is ever told failed.
void tst_WallPage::droppedRecallCostsLittle_data()
{
    QTest::addColumn<int>("paceMs");
    QTest::newRow("every 1 s") << 1000;
    QTest::newRow("every 3 s") << 3000;
    QTest::newRow("every 5 s") << 5000;
}

void tst_WallPage::droppedRecallCostsLittle()
{
    QFETCH(int, paceMs);
    const QString done = QStringLiteral("调取成功");
    const QString failed = QStringLiteral("调取失败");
    const QString refused = QStringLiteral("场景调用失败");
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    constexpr qint64 kDoneAgainWithinMs = COpenRequests::kLeastPatienceMs + 4000;
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    QVERIFY(readsSettled());
    closeToasts();
    const ToastLog toasts;
    const int links = m_manager.acceptedCount();
    QVERIFY(m_manager.queueReply(1505, QJsonValue(QStringLiteral("noreply"))));
    QElapsedTimer sinceDropped;
    sinceDropped.start();
    page()->sceneWidget()->applyScene(501); // returns when its wait has passed
    QVERIFY2(toastTexts().contains(unanswered), qPrintable(toastTexts().join('|')));

    // The operator's pace, from one recall to the next, until one was asked
    // past the bound.
    struct Recall
    {
        qint64 askedMs = 0; // after the dropped one
        QStringList told;
    };
    QList<Recall> recalls;
    while (recalls.isEmpty() || recalls.last().askedMs <= kDoneAgainWithinMs) {
        QTest::qWait(int(qMax<qint64>(0, (recalls.size() + 1) * qint64(paceMs) - sinceDropped.elapsed())));
        closeToasts();
        Recall recall;
        recall.askedMs = sinceDropped.elapsed();
        page()->sceneWidget()->applyScene(501);
        recall.told = toastTexts();
        recalls << recall;
    }
    bool toldDone = false;
    for (int i = 0; i < recalls.size(); ++i) {
        const Recall& recall = recalls[i];
        const QString what = QStringLiteral("recall %1 after the dropped one, asked %2 ms after it: %3")
                                 .arg(i + 1)
                                 .arg(recall.askedMs)
                                 .arg(recall.told.join('|'));
        if (!toldDone && recall.told.contains(done))
            qInfo("%s", qPrintable(QStringLiteral("told done again at %1").arg(what)));
        QVERIFY2(!recall.told.contains(failed), qPrintable(what));
        QVERIFY2(recall.told.contains(done) || recall.told.contains(unanswered), qPrintable(what));
        // Done within the bound, and from then on.
        toldDone = toldDone || recall.told.contains(done);
        if (toldDone || recall.askedMs > kDoneAgainWithinMs)
            QVERIFY2(recall.told.contains(done), qPrintable(what));
    }
    QVERIFY(m_manager.acceptedCount() > links); // renewed
    QVERIFY(m_fixture.settle());
    QVERIFY2(!toasts.seen().contains(failed) && !toasts.seen().contains(refused), qPrintable(toasts.seen().join('|')));
}

// Two walls' preset lists read while the manager holds every one 5 s. North,
// shown, is described twice back to back (its description held, then
// released with the one asked behind it), so its presets are read twice;
// south is chosen while those are held, and its own read goes out after
// them. Each list answers its own read: south's panel never shows north's
// preset, shows its own once its list has come, and a recall there sends
// south's preset for south.
void tst_WallPage::heldPresetListsOfAWallLeftStayItsOwn()
{
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("morning")), kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.setReply(1503, QJsonObject{{"installation", true}, {"delayMs", 5000}}));
    const auto answeredAtOnce = qScopeGuard([this] { m_manager.clearReply(1503); });
    QVERIFY(m_manager.queueReply(1502, QJsonObject{{"installation", true}, {"hold", true}}));
    QVERIFY(m_manager.clearFrames());

    // Whenever a preset list is drawn on south: never north's.
    QStringList wrong;
    auto check = [&] {
        if (data()->getCurScrnID() != kSouth)
            return;
        for (const sScrnScene& scene : data()->getScrnScene(kSouth))
            if (scene.sceneID == 501)
                wrong << QStringLiteral("south holds north's preset");
        if (presetListed(QStringLiteral("morning")))
            wrong << QStringLiteral("north's preset listed under south");
    };
    QObject marks;
    connect(page()->scrnObserver(), &CScrnWidgetObserver::scrnSceneListDataBack, &marks, check);
    connect(page()->scrnWidget(), &CScrnWidget::sigScrnSwitch, &marks, check);

    // Windows of north changed elsewhere, twice: the second description
    // read waits behind the first, held.
    for (int push = 0; push < 2; ++push)
        emit CMultiDevSyncObserver::getInstanceObject()->sigScrnWndSync(kNorth);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) == 1 && COpenRequests::getInstance().openCount(1502) == 2,
                             kStateWaitMs);
    QCOMPARE(m_manager.release(1502), 1);
    // Each description of the wall shown reads its lists: north's presets
    // twice, the second read waiting behind the first.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) == 2 && m_manager.frameCount(1503) == 1
                                 && COpenRequests::getInstance().openCount(1503) == 2,
                             kStateWaitMs);
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    // South's read reaches the manager after north's two; the reads asked
    // after it are answered at once.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1503), 3, kStateWaitMs);
    QVERIFY(m_manager.clearReply(1503));
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("evening")), kStateWaitMs);
    QList<qint64> read;
    for (const QJsonObject& body : m_manager.bodies(1503))
        read << body.value("scrnID").toVariant().toLongLong();
    // South's read asked again while its first was in flight goes out after it.
    QCOMPARE(read.mid(0, 3), (QList<qint64>{kNorth, kNorth, kSouth}));
    QCOMPARE(read.count(kNorth), 2);
    check();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('|')));
    QCOMPARE(data()->getScrnScene(kSouth).size(), size_t(1));

    // A list held still comes before the next test.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1503), 0, kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    QVERIFY(recallPreset(QStringLiteral("evening")));
    const QList<QJsonObject> recalls = waitForBodies(1505);
    QCOMPARE(recalls.size(), 1);
    QCOMPARE(recalls[0].value("sceneID").toVariant().toLongLong(), qint64(502));
    QCOMPARE(recalls[0].value("scrnID").toVariant().toLongLong(), kSouth);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('|')));
}

// The manager drops one read of the wall's description, or leaves it (or
// the list of walls) unanswered for several attempts while the wall
// changes, the change notice coming before the stall or in its middle, then
// answers again: the next attempt, or every held answer at once. The
// attempts wait behind the read left unanswered, which the renewal of the
// connection gives up, so the page is right soon after the manager answers
// again; once the reads settle it is read no more and nothing more is told
// unanswered. The pace is the reads' wait here, and the renewal comes soon,
// so that a stall of three attempts is short.
void tst_WallPage::stalledReadComesRightSoonAfter_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("stalledAttempts"); // 0: one read dropped
    QTest::addColumn<bool>("held");   // the answers held and sent at once, else dropped
    QTest::addColumn<bool>("pushMidway"); // the change notice after the stall's first attempts
    QTest::newRow("description dropped once") << 1502 << 0 << false << false;
    QTest::newRow("description stalled") << 1502 << 3 << false << false;
    QTest::newRow("description stalled, held answers come") << 1502 << 3 << true << false;
    QTest::newRow("description stalled, change notice midway") << 1502 << 4 << false << true;
    QTest::newRow("list of walls stalled") << 1554 << 3 << false << false;
}

void tst_WallPage::stalledReadComesRightSoonAfter()
{
    QFETCH(int, code);
    QFETCH(int, stalledAttempts);
    QFETCH(bool, held);
    QFETCH(bool, pushMidway);
    CReadWatch* watch = CReadWatch::getInstance();
    const auto restore = qScopeGuard([watch] {
        watch->setUnansweredPaceMs(CReadWatch::kUnansweredPaceMs);
        COpenRequests::getInstance().setRenewTimings(-1, -1);
    });
    watch->setUnansweredPaceMs(CSender::getInstance().replyTimeoutMs());
    constexpr int kRenewAfterMs = 1500;
    constexpr int kRenewGapMs = 2500;
    COpenRequests::getInstance().setRenewTimings(kRenewAfterMs, kRenewGapMs);
    QVERIFY(enter());
    if (stalledAttempts == 0)
        QVERIFY(m_manager.queueReply(code, QJsonValue(QStringLiteral("noreply"))));
    else if (held)
        QVERIFY(m_manager.setReply(code, QJsonObject{{"hold", true}, {"installation", true}}));
    else
        QVERIFY(m_manager.setReply(code, QJsonObject{{"noreply", true}}));
    QVERIFY(m_manager.clearFrames());
    auto southName = [this] {
        for (CAutoFitTextButton* button : page()->scrnWidget()->switchBar()->buttons())
            if (button->data().toLongLong() == kSouth)
                return button->text();
        return QString();
    };
    auto change = [this, code] {
        if (code == 1502) {
            // A third window opened elsewhere; the push reads north.
            QJsonObject north = northWithThirdWindow();
            return m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", north}})
                   && m_manager.sendFrame(21000, QJsonObject{{"res", 0},
                                                             {"data", QJsonObject{{"syncType", int(host_set_wndpos)},
                                                                                  {"scrnID", kNorth}}}});
        }
        QJsonObject south = installation().value("screens").toArray().at(1).toObject();
        south.insert("name", "south renamed");
        return m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", south}})
               && m_manager.sendFrame(21000, QJsonObject{{"res", 0},
                                                         {"data", QJsonObject{{"syncType", int(host_create_scrnwnd)},
                                                                              {"scrnID", kNorth}}}});
    };
    if (pushMidway) {
        // The wall read as after a change notice of another client, which
        // the manager leaves unanswered; the change comes midway.
        QVERIFY(CScrnWidgetJob(data()).getSingleScrnInfo(kNorth, false) != COutcome::notSent());
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(code) >= stalledAttempts / 2, 60000);
    }
    QVERIFY(change());
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(code) >= 1, kStateWaitMs);
    // The stall is the scenario: the manager answers again after it.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(code) >= stalledAttempts, 60000);
    // Reads recorded from here on are answered.
    if (stalledAttempts > 0)
        QVERIFY(m_manager.clearReply(code));
    const int attempts = m_manager.frameCount(code);
    // Each renewal the stall caused doubled the read's patience: the read
    // left open is given up the patience after it was written.
    const int patienceMs = COpenRequests::getInstance().patienceMs(code);
    QElapsedTimer sinceAnswering;
    sinceAnswering.start();
    if (held)
        QVERIFY(m_manager.release(code) >= 1);
    // Read again within one pace: a stall never leaves the wall unread
    // until something else reads it (the ceiling is a hang's).
    if (code == 1502)
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 3, 60000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(southName(), QStringLiteral("south renamed"), 60000);
    const int readsToRight = m_manager.frameCount(code) - attempts;
    const qint64 rightAfterMs = sinceAnswering.elapsed();
    qInfo("reads made during the stall: %d; right after %d more, %lld ms after the manager answered again",
          attempts, readsToRight, rightAfterMs);
    // Once the manager answers again, the read in flight (answered) or the
    // one that waits behind it after the next renewal, with the page's own
    // read after the renewal, makes the page right.
    QVERIFY2(readsToRight <= 3, qPrintable(QString::number(readsToRight)));
    // Within a renewal and a pace: the bound is far above it, and far below
    // the wait a read left to a change notice or the next poll would take.
    const int paceMs = CSender::getInstance().replyTimeoutMs();
    QVERIFY2(rightAfterMs <= 2 * (qMax(kRenewAfterMs, patienceMs) + kRenewGapMs + paceMs),
             qPrintable(QStringLiteral("%1 ms, the patience %2 ms").arg(rightAfterMs).arg(patienceMs)));

    // A read kept open would go on with attempts and warnings: once nothing
    // is in its wait, armed or asked for, nothing more is read.
    const QStringList unanswered{QStringLiteral("no answer to request %1").arg(code)};
    const int warnings = m_log.warnings(unanswered);
    QVERIFY(m_manager.clearFrames());
    QVERIFY(readsSettled());
    QVERIFY(m_fixture.settle()); // every answer handed over before has come
    QVERIFY(readsSettled());
    QCOMPARE(m_manager.frameCount(code), 0);
    // At most the read that waited behind the one the stall left open is
    // told once, when its wait passed before the renewal let it go.
    QVERIFY(m_log.warnings(unanswered) <= warnings + 1);
}

// "Loop settings" on a wall whose loop list has not come (its read refused,
// dropped, or answered late): the editor, whose save replaces all the
// wall's loops, does not open on an empty list; the press says that the
// list has not come and nothing is saved. Once the list has come, the
// editor opens on the manager's loops, even when its own read is late.
void tst_WallPage::loopEditorWaitsForTheList_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("refused") << QStringLiteral("refused");
    QTest::newRow("dropped") << QStringLiteral("dropped");
    QTest::newRow("late") << QStringLiteral("late");
}

void tst_WallPage::loopEditorWaitsForTheList()
{
    QFETCH(QString, failure);
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "scenes"}, {"record", eveningPreset()}}));
    QJsonArray southLoops;
    for (int i = 1; i <= 3; ++i) {
        const QJsonObject loop{{"loopID", 710 + i}, {"name", QStringLiteral("dusk %1").arg(i)}, {"speed", 10},
                               {"sceneID", QJsonArray{502}}};
        QJsonObject record = loop;
        record.insert("scrnID", kSouth);
        QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "loops"}, {"record", record}}));
        southLoops.append(loop);
    }
    const QJsonObject listed{{"res", 0}, {"data", southLoops}};
    QVERIFY(enter());
    if (failure == QLatin1String("refused"))
        QVERIFY(m_manager.refuseReads(1504, kSouth));
    else if (failure == QLatin1String("dropped"))
        QVERIFY(m_manager.setNoReply(1504));
    else // answered late: when the test lets the manager go on, after the read's wait
        QVERIFY(m_manager.setReply(1504, QJsonObject{{"hold", true}, {"reply", listed}}));
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    CScrnSceneWidget* panel = page()->sceneWidget();
    CScrnLoopWidget* loops = panel->loopWidget();
    panel->switchToLoop();
    // A refused read says so, in the tab and at the press, once told.
    const QString awaited = failure == QLatin1String("refused")
                                ? QStringLiteral("管理设备拒绝了轮巡列表的读取或发来的数据无法解析，正在重新读取…")
                                : QStringLiteral("轮巡列表尚未从管理设备返回");
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), awaited, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(loops->loopButton()->isEnabled(), kStateWaitMs);

    // An editor that opens is saved at once, as an operator pressing OK.
    QObject guard;
    QList<int> editorLoops; // the loops of each editor opened
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, &guard, [&editorLoops] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<CLoopSetDlg*>(widget);
            if (editor == nullptr || !editor->isVisible())
                continue;
            editorLoops << int(editor->workingLoops().size());
            editor->onOK();
            editor->reject();
            return;
        }
    });
    poll.start();
    QVERIFY(m_manager.clearFrames());
    closeToasts();
    QTest::mouseClick(loops->loopButton(), Qt::LeftButton);
    QVERIFY2(toastTexts().contains(awaited), qPrintable(toastTexts().join('|')));
    // The editor's own read, not answered usably: refused, or waiting
    // behind the read the manager has not answered.
    QVERIFY(m_manager.frameCount(1504) >= 1 || COpenRequests::getInstance().waitingCount(1504) >= 1);
    QCoreApplication::processEvents();
    QCOMPARE(editorLoops, QList<int>());
    QCOMPARE(m_manager.frameCount(1534), 0);

    // The manager answers again, the list comes; a slow manager's answer
    // to the editor's own read comes after its wait.
    if (failure == QLatin1String("refused"))
        QVERIFY(m_manager.acceptReads(1504, kSouth));
    else if (failure == QLatin1String("dropped"))
        QVERIFY(m_manager.clearReply(1504));
    if (failure == QLatin1String("late")) {
        // The held answers come, long after their wait; the manager stays
        // slow: later reads are answered late too.
        QVERIFY(m_manager.release(1504) >= 1);
    } else {
        QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kSouth, false) != COutcome::notSent());
    }
    QTRY_COMPARE_WITH_TIMEOUT(loopNames(), (QStringList{"dusk 1", "dusk 2", "dusk 3"}), kStateWaitMs);
    // A read that the manager left unanswered meanwhile is made again; the
    // line goes once its list has come (the slow manager holds it back).
    if (failure != QLatin1String("late"))
        QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), QString(), kStateWaitMs);
    QTest::mouseClick(loops->loopButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(editorLoops, QList<int>{3}, kStateWaitMs);
    const QList<QJsonObject> saved = waitForBodies(1534);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0].value("scrnID").toVariant().toLongLong(), kSouth);
    QCOMPARE(saved[0].value("sceneLoop").toArray().size(), 3);
    // The slow manager's answers still held come, and are handled, before
    // the next test, whose reads they would otherwise answer.
    QVERIFY(m_manager.clearReply(1504));
    m_manager.release(1504);
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), QString(), kStateWaitMs);
    QVERIFY(m_fixture.settle());
}

// The shown wall's loop list read again, the manager refusing the read or
// leaving it unanswered: the loop tab keeps the list read before and says
// so, as the preset tab says that its list has not come, until a list comes.
void tst_WallPage::failedLoopRereadSaysSo_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("refused") << true;
    QTest::newRow("unanswered") << false;
}

void tst_WallPage::failedLoopRereadSaysSo()
{
    QFETCH(bool, refused);
    QVERIFY(enter());
    CScrnSceneWidget* panel = page()->sceneWidget();
    panel->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopNames(), QStringList{"rounds"}, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), QString(), kStateWaitMs);
    if (refused) {
        // Read again, as after a push.
        QVERIFY(m_manager.refuseReads(1504, kNorth));
        QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kNorth, false) != COutcome::notSent());
    } else {
        // Read again by the loop editor, whose wait passes unanswered: it
        // opens on the list read before.
        QVERIFY(m_manager.setNoReply(1504));
        QObject guard;
        QList<int> editorLoops;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, &guard, [&editorLoops] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* editor = qobject_cast<CLoopSetDlg*>(widget); editor && editor->isVisible()) {
                    editorLoops << int(editor->workingLoops().size());
                    editor->reject();
                    return;
                }
            }
        });
        poll.start();
        QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
        QCOMPARE(editorLoops, QList<int>{1});
    }
    const QString stale = refused ? QStringLiteral("显示的是上次读取的轮巡列表；管理设备拒绝了读取或发来的数据无法解析，正在重新读取…")
                                  : QStringLiteral("轮巡列表尚未从管理设备返回，显示的是上次读取的列表");
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), stale, kStateWaitMs);
    QCOMPARE(loopNames(), QStringList{"rounds"});
    panel->switchToScene();
    QCOMPARE(listNoteShown(), QString()); // the presets came
    panel->switchToLoop();
    QCOMPARE(listNoteShown(), stale);

    // The manager answers again: the list comes and the line goes.
    if (refused)
        QVERIFY(m_manager.acceptReads(1504, kNorth));
    else
        QVERIFY(m_manager.clearReply(1504));
    QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kNorth, false) != COutcome::notSent());
    QTRY_COMPARE_WITH_TIMEOUT(listNoteShown(), QString(), kStateWaitMs);
    QCOMPARE(loopNames(), QStringList{"rounds"});
}


namespace {

constexpr qint64 kDemoHall = 101; // demo: presets 日常值守 (501), 应急指挥 (502); loops 701, 702 use both
constexpr qint64 kDemoLed = 102;  // demo: preset 会商模式 (503)

QJsonObject demoLoop(qint64 id, qint64 scrnID, const QString& name, QJsonArray scenes)
{
    return QJsonObject{{"loopID", id}, {"scrnID", scrnID}, {"name", name}, {"speed", 30}, {"sceneID", scenes}};
}

QList<qint64> sentLoopIds(const QJsonObject& body)
{
    QList<qint64> ids;
    for (const QJsonValue& loop : body.value("sceneLoop").toArray())
        ids << loop.toObject().value("loopID").toVariant().toLongLong();
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

bool tst_WallPage::enterDemoHall()
{
    if (!m_manager.ok(QStringLiteral("loadInstallation"), {{"path", PageTestFixture::demoPath()}}) || !enter())
        return false;
    if (data()->getCurScrnID() != kDemoHall && !clickWall(kDemoHall))
        return false;
    return waitShown(kDemoHall)
           && QTest::qWaitFor([this] { return presetListed(QStringLiteral("日常值守")) && data()->holdsLoopList(kDemoHall); },
                              kStateWaitMs);
}

bool tst_WallPage::runPresetEntry(const QString& preset, const QString& entry)
{
    CScrnSceneWidget* panel = page()->sceneWidget();
    panel->switchToScene();
    const QAbstractItemModel* model = panel->treeView()->model();
    const QModelIndex row =
        model->match(model->index(0, 0), Qt::DisplayRole, preset, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    std::unique_ptr<QMenu> menu(panel->buildSceneMenu(row));
    if (!menu)
        return false;
    for (QAction* action : menu->actions()) {
        if (action->text() == entry) {
            panel->runSceneAction(action);
            return true;
        }
    }
    return false;
}

// Demo wall 101: 日常值守 deleted with "delete the preset and the loops";
// the manager answers after the client's wait, or the wall's loop list is
// asked while another wall's loop list read is in its wait. The loops are
// sent back once the wall's own list has come after the delete, without the
// two loops that use the preset: a loop saved meanwhile by another client
// (704) stays, another wall's loop (705) never comes in. The manager
// refusing the wall's loop list: nothing is sent, and the operator is told
// that the loops still hold the deleted preset.
void tst_WallPage::presetDeleteSendsTheWallsOwnLoops_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("answered late") << QStringLiteral("late");
    QTest::newRow("behind another wall's read") << QStringLiteral("behind");
    QTest::newRow("loop list refused") << QStringLiteral("refused");
}

void tst_WallPage::presetDeleteSendsTheWallsOwnLoops()
{
    QFETCH(QString, how);
    const bool late = how == QLatin1String("late");
    const QString loopsKept = QStringLiteral("场景已删除，但包含它的轮巡未能删除，仍含有该场景");
    QVERIFY(enterDemoHall());
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "loops"}, {"record", demoLoop(703, kDemoHall, "值守保留", {502})}}));
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "loops"}, {"record", demoLoop(705, kDemoLed, "会商轮巡", {503})}}));
    QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kDemoHall, false) != COutcome::notSent());
    QTRY_COMPARE_WITH_TIMEOUT(data()->getScrnLoop(kDemoHall).size(), size_t(3), kStateWaitMs);
    QVERIFY(readsSettled());
    // Saved by another client after the page read the loops.
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "loops"}, {"record", demoLoop(704, kDemoHall, "应急保留", {502})}}));
    QVERIFY(m_manager.clearFrames());
    if (late) {
        QVERIFY(m_manager.setReplyDelay(3000));
    } else if (how == QLatin1String("refused")) {
        QVERIFY(m_manager.refuseReads(1504, kDemoHall));
    } else {
        // The other wall's read held until after the delete, then answered:
        // the wall's own read waits behind it (no renewal gives it up).
        QVERIFY(m_manager.queueReply(1504, QJsonObject{{"hold", true}, {"installation", true}}));
        QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kDemoLed, false) != COutcome::notSent());
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1504), 1, kStateWaitMs);
    }
    const bool behind = how == QLatin1String("behind");
    if (behind)
        COpenRequests::getInstance().setRenewTimings(kStateWaitMs, kStateWaitMs);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    MessageBoxes boxes; // the old road warned with one
    QString question;
    answerNext<CDeleteConfirmDlg>([&question](CDeleteConfirmDlg* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>())
            question += label->text();
        dialog->accept();
    });
    QVERIFY(runPresetEntry(QStringLiteral("日常值守"), QStringLiteral("删除")));
    QVERIFY2(question.contains(QStringLiteral("以及上述轮巡")), qPrintable(question));
    QCOMPARE(m_manager.frameCount(1508), 1);
    if (behind)
        QCOMPARE(m_manager.release(1504), 1);
    if (how == QLatin1String("refused")) {
        QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(loopsKept), kStateWaitMs);
        QCOMPARE(m_manager.frameCount(1534), 0);
        QVERIFY(!presetListed(QStringLiteral("日常值守")));
        // Given up for good: the list read again once the manager answers
        // brings no save either.
        QVERIFY(m_manager.acceptReads(1504, kDemoHall));
        QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kDemoHall, false) != COutcome::notSent());
        QTRY_COMPARE_WITH_TIMEOUT(data()->getScrnLoop(kDemoHall).size(), size_t(4), kStateWaitMs);
        QVERIFY(readsSettled());
        QCOMPARE(m_manager.frameCount(1534), 0);
        return;
    }

    const QList<QJsonObject> sent = waitForBodies(1534);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value("scrnID").toVariant().toLongLong(), kDemoHall);
    QCOMPARE(sentLoopIds(sent[0]), (QList<qint64>{703, 704}));
    // Sent after a list of the wall read after the delete.
    QList<int> order = codes({1508, 1504, 1534});
    order.removeAll(1504);
    QCOMPARE(order, (QList<int>{1508, 1534}));
    QVERIFY2(!boxes.texts.contains(QStringLiteral("删除失败")), qPrintable(boxes.texts.join('|')));
    QVERIFY(!toastTexts().contains(loopsKept));
    // The manager's loops are what was sent; the page comes to show them.
    QVERIFY(m_manager.setReplyDelay(0));
    QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kDemoHall, false) != COutcome::notSent());
    QTRY_VERIFY_WITH_TIMEOUT(data()->getScrnLoop(kDemoHall).size() == 2
                                 && data()->GetLoopNameListFromScene(501).isEmpty(),
                             kStateWaitMs);
    QVERIFY(m_fixture.settle());
}

// Demo wall 101: another client deletes 日常值守 and keeps the loops that
// use it. The loop editor shows each loop's steps without a row for the
// preset the wall no longer holds, and saves the loops without it.
void tst_WallPage::loopEditorLeavesOutDeletedPresets()
{
    QVERIFY(enterDemoHall());
    QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "scenes"}, {"key", 501}}));
    page()->sceneWidget()->onSaveScene(); // read again, as after the push
    QTRY_VERIFY_WITH_TIMEOUT(!presetListed(QStringLiteral("日常值守")), kStateWaitMs);
    QVERIFY(presetListed(QStringLiteral("应急指挥")));
    QVERIFY(!data()->GetLoopNameListFromScene(501).isEmpty());
    page()->sceneWidget()->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopNames().size(), 2, kStateWaitMs);
    QVERIFY(m_manager.clearFrames());

    QStringList steps; // "loop: step names"
    bool saved = false;
    answerNext<CLoopSetDlg>([&steps, &saved](CLoopSetDlg* editor) {
        for (int row = 0; row < editor->loopList()->count(); ++row) {
            editor->loopList()->setCurrentRow(row);
            QStringList names;
            for (int step = 0; step < editor->curSceneModel()->rowCount(); ++step)
                names << editor->curSceneModel()->item(step)->text();
            steps << QString::number(editor->loopList()->item(row)->data(100).toLongLong()) + ": "
                         + names.join(',');
        }
        editor->onOK();
        saved = true;
        editor->reject();
    });
    QTest::mouseClick(page()->sceneWidget()->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(saved);
    steps.sort();
    QCOMPARE(steps, (QStringList{QStringLiteral("701: 应急指挥"), QStringLiteral("702: 应急指挥")}));
    const QList<QJsonObject> sent = waitForBodies(1534);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sentLoopIds(sent[0]), (QList<qint64>{701, 702}));
    for (const QJsonValue& loop : sent[0].value("sceneLoop").toArray())
        QCOMPARE(loop.toObject().value("scene").toArray(), QJsonArray{502});
}

// Demo wall 101: 日常值守 (501) deleted with its loops while the manager
// answers every loop list late, with what it held when asked (8 s late, or
// held until released); meanwhile the operator adds a loop in the loop
// editor and saves it. The lists read for the delete and for the editor
// before its save come after the save and lack the saved loop: nothing is
// sent back from them, whatever read they are taken to answer. The manager
// ends holding the saved loop, and no loop with the deleted preset.
void tst_WallPage::presetDeleteKeepsALoopSavedAfterIt_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("loop lists 8 s late") << false;
    QTest::newRow("loop lists held, then released") << true;
}

void tst_WallPage::presetDeleteKeepsALoopSavedAfterIt()
{
    QFETCH(bool, held);
    // Late answers, every one of which comes: no renewal gives one up (a
    // list 8 s late is as late as a renewal comes), so that every read the
    // manager took is answered to the client.
    COpenRequests::getInstance().setRenewTimings(kStateWaitMs, kStateWaitMs);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    QVERIFY(enterDemoHall());
    QVERIFY(readsSettled());
    QJsonObject late{{"installation", true}, {"readNow", true}};
    if (held)
        late.insert("hold", true);
    else
        late.insert("delayMs", 8000);
    QVERIFY(m_manager.setReply(1504, late));
    QVERIFY(m_manager.clearFrames());
    const ReplyCount lists(server_send2host_scrn_looplist);
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->accept(); });
    QVERIFY(runPresetEntry(QStringLiteral("日常值守"), QStringLiteral("删除")));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1504), 1, kStateWaitMs); // the clean-up's read
    QTRY_VERIFY_WITH_TIMEOUT(!presetListed(QStringLiteral("日常值守")), kStateWaitMs);

    page()->sceneWidget()->switchToLoop();
    qint64 added = 0;
    answerNext<CLoopSetDlg>([&added](CLoopSetDlg* editor) {
        if (!loopEditorFilled(editor)) {
            editor->reject();
            return;
        }
        const size_t before = editor->workingLoops().size();
        editor->addButton()->click();
        editor->allSelectAllBox()->click();
        editor->leftButton()->click();
        if (editor->workingLoops().size() == before + 1 && !editor->workingLoops().back().vSceneID.empty())
            added = editor->workingLoops().back().loopID;
        editor->onOK();
        editor->reject();
    });
    QTest::mouseClick(page()->sceneWidget()->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(added > 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1534), 1, kStateWaitMs); // the editor's save

    if (held) {
        // The answer to the delete's read comes, and the page has taken it.
        int listsTaken = 0;
        QObject marks;
        connect(page()->scrnObserver(), &CScrnWidgetObserver::scrnloopListDataBack, &marks,
                [&listsTaken] { ++listsTaken; });
        QCOMPARE(m_manager.release(1504, 1), 1);
        QTRY_COMPARE_WITH_TIMEOUT(listsTaken, 1, kStateWaitMs);
        // Then every later one, and the manager answers as before.
        QVERIFY(m_manager.clearReply(1504));
        QVERIFY(m_manager.release(1504) >= 0);
    }
    // Past every late answer, and every read and save they brought.
    QVERIFY(lateAnswersIn(lists, 1504));
    QVERIFY(m_manager.clearReply(1504));
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());

    const QList<qint64> hallLoops = managerLoops(kDemoHall);
    QVERIFY2(hallLoops.contains(added), qPrintable(QString::number(hallLoops.size())));
    QCOMPARE(managerLoops(kDemoHall, 501), QList<qint64>());
    QVERIFY(!toastTexts().contains(QStringLiteral("场景已删除，但包含它的轮巡未能删除，仍含有该场景")));
}

// Demo wall 101, the manager answering one code 8 s late and every other at
// once: the loop list (read late, with what the manager held when asked) or
// the loop save (carried out late). The operator saves a new loop in the
// loop editor, then opens the editor again before a list read after that
// save has come, and saves another. The second editor never starts from a
// list read before the first save's answer: it waits with OK off and says
// so, and is filled once such a list comes, holding the first loop. The
// manager ends holding both.
void tst_WallPage::secondLoopEditorWaitsForTheListAfterTheFirstSave_data()
{
    QTest::addColumn<int>("lateCode");
    QTest::addColumn<int>("lateMs");
    QTest::newRow("loop list 8 s late") << 1504 << 8000;
    QTest::newRow("loop list 12 s late") << 1504 << 12000;
    QTest::newRow("loop save 8 s late") << 1534 << 8000;
}

void tst_WallPage::secondLoopEditorWaitsForTheListAfterTheFirstSave()
{
    QFETCH(int, lateCode);
    QFETCH(int, lateMs);
    // The manager answers one request after another, so every answer
    // behind a late one waits too: slow, not losing answers, it is waited
    // for, and no renewal gives an answer up.
    QVERIFY(m_manager.setOrdered(true));
    const auto inAnyOrder = qScopeGuard([this] { m_manager.setOrdered(false); });
    const int links = m_manager.acceptedCount();
    const QString awaitedTip = QStringLiteral("上次保存后的轮巡列表尚未从管理设备返回，返回后即可编辑");
    QVERIFY(enterDemoHall());
    CScrnSceneWidget* panel = page()->sceneWidget();
    panel->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopNames().size(), 2, kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    const ReplyCount answers(lateCode + 10000);
    QVERIFY(m_manager.setReply(lateCode, QJsonObject{{"installation", true},
                                                     {"readNow", lateCode == 1504},
                                                     {"delayMs", lateMs}}));
    // A new loop of every preset, added as the operator adds it.
    const auto addLoop = [](CLoopSetDlg* editor) -> qint64 {
        const size_t before = editor->workingLoops().size();
        editor->addButton()->click();
        editor->allSelectAllBox()->click();
        editor->leftButton()->click();
        const bool added = editor->workingLoops().size() == before + 1 && !editor->workingLoops().back().vSceneID.empty();
        return added ? editor->workingLoops().back().loopID : 0;
    };
    const auto holds = [](const CLoopSetDlg* editor, qint64 loopID) {
        return std::any_of(editor->workingLoops().begin(), editor->workingLoops().end(),
                           [loopID](const sSceneLoop& loop) { return loop.loopID == loopID; });
    };

    qint64 first = 0;
    answerNext<CLoopSetDlg>([&](CLoopSetDlg* editor) {
        if (!loopEditorFilled(editor)) {
            editor->reject();
            return;
        }
        first = addLoop(editor);
        editor->onOK();
        editor->reject();
    });
    QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(first > 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1534), 1, kStateWaitMs);

    // Opened again at once: what it starts from, and how it waited.
    bool waited = false;
    bool okOffWhileWaiting = true;
    bool enterKeptItOpen = true;
    QString tipWhileWaiting;
    bool filled = false;
    bool startsWithFirst = false;
    qint64 second = 0;
    answerNext<CLoopSetDlg>([&](CLoopSetDlg* editor) {
        waited = editor->awaitsLists();
        if (waited) {
            okOffWhileWaiting = !editor->okButton()->isEnabled() && editor->workingLoops().empty();
            tipWhileWaiting = editor->tipShown();
            // Enter, where the focus is and on Cancel (all that takes the
            // focus while the editor waits), leaves the editor open.
            QWidget* focused = QApplication::focusWidget();
            if (focused && editor->isAncestorOf(focused))
                QTest::keyClick(focused, Qt::Key_Return);
            QTest::keyClick(editor->cancelButton(), Qt::Key_Return);
            QTest::keyClick(editor->cancelButton(), Qt::Key_Enter);
            QCoreApplication::processEvents();
            enterKeptItOpen = editor->isVisible();
        }
        filled = QTest::qWaitFor([editor] { return !editor->awaitsLists(); }, kStateWaitMs);
        startsWithFirst = holds(editor, first);
        if (filled && startsWithFirst && editor->okButton()->isEnabled()) {
            second = addLoop(editor);
            editor->onOK();
        }
        editor->reject();
    });
    QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(filled);
    QVERIFY2(startsWithFirst, "the editor started from a list without the loop saved before");
    QVERIFY(second > 0);
    // Unanswered, the first save is no list's to build on: the editor waits.
    if (lateCode == 1534)
        QVERIFY(waited);
    if (waited) {
        QVERIFY(okOffWhileWaiting);
        QVERIFY(enterKeptItOpen);
        QCOMPARE(tipWhileWaiting, awaitedTip);
    }

    // Past every late answer: the manager holds both loops, from the
    // second save, and nothing saved since took one out. (While every read
    // waits behind a list 12 s late, each is told unanswered within its
    // wait and read again: the reads settle once the manager is quick.)
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1534), 2, kStateWaitMs);
    QCOMPARE(m_manager.acceptedCount(), links); // never renewed
    QVERIFY(m_manager.clearReply(lateCode));
    QVERIFY(m_manager.setOrdered(false));
    QVERIFY(lateAnswersIn(answers, lateCode));
    QCOMPARE(m_manager.frameCount(1534), 2);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    const QList<qint64> hallLoops = managerLoops(kDemoHall);
    QVERIFY2(hallLoops.contains(first) && hallLoops.contains(second), qPrintable(QString::number(hallLoops.size())));
    QCOMPARE(hallLoops.size(), 4);
    QCOMPARE(m_manager.acceptedCount(), links); // never renewed
}

void tst_WallPage::waitingLoopEditorNeverClosesOnEnter_data()
{
    QTest::addColumn<int>("tabs"); // Tab presses before Enter; -1: a click on the title bar instead
    QTest::addColumn<bool>("byCloseButton"); // closed at the end by the frame's close button, else by Cancel
    QTest::newRow("as it opened") << 0 << true;
    QTest::newRow("after Tab") << 1 << false;
    QTest::newRow("after Tab twice") << 2 << true;
    QTest::newRow("after a click on the title bar") << -1 << false;
}

// A loop editor opened while the last save is unanswered waits for a list
// read after it. Enter, pressed where the focus is as the operator's
// keyboard reaches it (the dialog made active as a window system does),
// never closes it; Cancel and the frame's close button, clicked, do.
void tst_WallPage::waitingLoopEditorNeverClosesOnEnter()
{
    QFETCH(int, tabs);
    QFETCH(bool, byCloseButton);
    QVERIFY(enterDemoHall());
    CScrnSceneWidget* panel = page()->sceneWidget();
    panel->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopNames().size(), 2, kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    const ReplyCount answers(11534);
    QVERIFY(m_manager.setReply(1534, QJsonObject{{"installation", true}, {"delayMs", 5000}}));
    const auto quick = qScopeGuard([this] { m_manager.clearReply(1534); });
    bool saved = false;
    answerNext<CLoopSetDlg>([&saved](CLoopSetDlg* editor) {
        if (!loopEditorFilled(editor)) {
            editor->reject();
            return;
        }
        editor->addButton()->click();
        editor->allSelectAllBox()->click();
        editor->leftButton()->click();
        editor->onOK(); // returns when its wait has passed, unanswered
        saved = true;
        editor->reject();
    });
    QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(saved);
    QCOMPARE(m_manager.frameCount(1534), 1);

    bool waited = false;
    bool active = false;
    QString focusedAtEnter;
    bool keptOpen = false;
    bool closedByClick = false;
    answerNext<CLoopSetDlg>([&](CLoopSetDlg* editor) {
        waited = editor->awaitsLists();
        active = QTest::qWaitForWindowActive(editor, kStateWaitMs);
        const auto focused = [editor]() -> QWidget* {
            QWidget* widget = QApplication::focusWidget();
            return widget ? widget : editor;
        };
        if (tabs < 0)
            QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(editor->width() / 2, 20));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(focused(), Qt::Key_Tab);
        focusedAtEnter = QString::fromLatin1(focused()->metaObject()->className());
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Enter);
        QCoreApplication::processEvents();
        keptOpen = editor->isVisible();
        if (!keptOpen)
            return;
        QTest::mouseClick(byCloseButton ? static_cast<QPushButton*>(editor->closeButton()) : editor->cancelButton(),
                          Qt::LeftButton);
        closedByClick = !editor->isVisible();
        if (!closedByClick)
            editor->reject();
    });
    QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(waited);
    QVERIFY(active);
    QVERIFY2(keptOpen, qPrintable(QStringLiteral("Enter on %1 closed the waiting editor").arg(focusedAtEnter)));
    QVERIFY(closedByClick);

    QVERIFY(m_manager.clearReply(1534));
    QVERIFY(lateAnswersIn(answers, 1534));
    QCOMPARE(m_manager.frameCount(1534), 1);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
}

void tst_WallPage::lateLoopSaveIsTold_data()
{
    QTest::addColumn<int>("answer"); // 0: carried out, 1: refused, 2: an answer that cannot be read
    QTest::addColumn<bool>("closedAfterOk");
    QTest::newRow("carried out") << 0 << false;
    QTest::newRow("refused") << 1 << false;
    QTest::newRow("refused, editor closed") << 1 << true;
    QTest::newRow("carried out, editor closed") << 0 << true;
    QTest::newRow("unreadable") << 2 << false;
    QTest::newRow("unreadable, editor closed") << 2 << true;
}

// A loop save answered 3 s late, past its 2 s wait: the editor, still open,
// tells the answer when it comes as it tells one within the wait, and OK
// pressed meanwhile says the save still waits and sends nothing. The late
// answer is told once: by the editor while it is open, by the main window's
// toast once the editor was closed after OK (a refusal naming the loop
// save, a success as the editor tells it); an answer that cannot be read is
// told as not confirmed, never as a failure. Every road that tells one is
// counted.
void tst_WallPage::lateLoopSaveIsTold()
{
    QFETCH(int, answer);
    QFETCH(bool, closedAfterOk);
    const bool refused = answer == 1;
    const bool unreadable = answer == 2;
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    const QString stillWaiting = QStringLiteral("保存仍在等待管理设备应答，请稍候");
    const QString done = QStringLiteral("保存成功");
    const QString failed = QStringLiteral("保存失败");
    const QString loopSaveFailed = QStringLiteral("轮巡保存失败"); // the main window's toast
    const QString unsure = QStringLiteral("轮巡保存未得到管理设备确认，可能未生效");
    QVERIFY(enterDemoHall());
    CScrnSceneWidget* panel = page()->sceneWidget();
    panel->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopNames().size(), 2, kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    const ReplyCount answers(11534);
    ToastLog toasts;
    MessageBoxes boxes;
    // Connected after the main window: when it records a refusal, the main
    // window has already shown its toast, or left the refusal to the editor.
    QSignalSpy lateRefusals(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigLateRefusal);
    QSignalSpy lateAnswers(&COpenRequests::getInstance(), &COpenRequests::lateAnswered);
    const QJsonObject late = refused      ? QJsonObject{{"reply", QJsonObject{{"res", -1}}}, {"delayMs", 3000}}
                             : unreadable ? QJsonObject{{"replyText", "<html>busy</html>"}, {"delayMs", 3000}}
                                          : QJsonObject{{"installation", true}, {"delayMs", 3000}};
    QVERIFY(m_manager.setReply(1534, late));
    const auto quick = qScopeGuard([this] { m_manager.clearReply(1534); });
    const auto toldAtAll = [&] {
        return toasts.seen().contains(done) || toasts.seen().contains(unsure) || boxes.texts.contains(failed)
               || toasts.seen().contains(loopSaveFailed);
    };

    bool toldUnanswered = false;
    QString tipOnSecondOk;
    int sentOnSecondOk = -1;
    bool told = false;
    bool openWhenTold = false;
    QString tipWhenTold;
    answerNext<CLoopSetDlg>([&](CLoopSetDlg* editor) {
        if (!loopEditorFilled(editor)) {
            editor->reject();
            return;
        }
        editor->addButton()->click();
        editor->allSelectAllBox()->click();
        editor->leftButton()->click();
        closeToasts();
        QTest::mouseClick(editor->okButton(), Qt::LeftButton); // returns when its wait has passed
        toldUnanswered = toastTexts().contains(unanswered);
        if (closedAfterOk) {
            editor->reject();
            return;
        }
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        tipOnSecondOk = editor->tipShown();
        sentOnSecondOk = m_manager.frameCount(1534);
        // A refusal is waited for on both roads, the editor's and the main
        // window's, while the editor is open.
        told = QTest::qWaitFor(
            [&] {
                return refused ? boxes.texts.contains(failed) && !lateRefusals.isEmpty()
                               : toasts.seen().contains(unreadable ? unsure : done);
            },
            kStateWaitMs);
        openWhenTold = editor->isVisible();
        tipWhenTold = editor->tipShown();
        editor->reject();
    });
    QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(toldUnanswered);
    if (closedAfterOk) {
        // The editor is gone: the answer reaches the main window alone.
        QTRY_VERIFY_WITH_TIMEOUT(!lateAnswers.isEmpty(), kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(toldAtAll(), kStateWaitMs);
    } else {
        QCOMPARE(tipOnSecondOk, stillWaiting);
        QCOMPARE(sentOnSecondOk, 1);
        QVERIFY2(told, qPrintable(toasts.seen().join('|') + QLatin1Char('/') + boxes.texts.join('|')));
        QVERIFY(openWhenTold);
        QVERIFY(tipWhenTold.isEmpty());
    }
    QVERIFY(lateAnswersIn(answers, 1534));
    QCOMPARE(m_manager.frameCount(1534), 1);
    // The late answer had the wall's loops read again.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1504) >= 1, kStateWaitMs);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    toasts.poll();
    const QString tellings = toasts.seen().join('|') + QLatin1Char('/') + boxes.texts.join('|');
    const int boxesTold = boxes.texts.count(failed);
    QCOMPARE(lateRefusals.size(), refused ? 1 : 0);
    if (refused) {
        QVERIFY(!toasts.seen().contains(done));
        const int toastsTold = toasts.told(failed) + toasts.told(loopSaveFailed);
        QVERIFY2(boxesTold + toastsTold == 1, qPrintable(tellings));
        QVERIFY2(closedAfterOk ? toasts.told(loopSaveFailed) == 1 : boxesTold == 1, qPrintable(tellings));
    } else {
        QVERIFY2(toasts.told(unreadable ? unsure : done) == 1, qPrintable(tellings));
        QVERIFY2(toasts.told(unreadable ? done : unsure) == 0, qPrintable(tellings));
        QVERIFY2(boxesTold == 0 && toasts.told(failed) == 0 && toasts.told(loopSaveFailed) == 0,
                 qPrintable(tellings));
    }
}

// Five recalls double-clicked one after another, each answered 3 s late:
// the first waits its 2 s; each later one goes behind an unanswered recall
// whose wait has passed, so it is told "not answered yet" at once instead of
// blocking for an answer that cannot come within its wait. Every recall
// still reaches the manager in its turn, and each late answer is told as
// its own recall's: the manager refuses the second and the fourth, each
// told "recall failed" once, for that recall; the others, carried out, are
// told neither done nor failed, and the wall ends on the last one's preset.
void tst_WallPage::burstOfRecallsWaitsOnce()
{
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    const QString done = QStringLiteral("调取成功");
    const QString failed = QStringLiteral("调取失败");
    const QString refusedLate = QStringLiteral("场景调用失败");
    QVERIFY(enterWithNoon());
    CTreeView* tree = page()->sceneWidget()->treeView();
    tree->expandAll();
    const auto presetRow = [tree](qint64 sceneID) {
        const QModelIndexList rows = tree->model()->match(tree->model()->index(0, 0), ItemIdRole,
                                                          QVariant::fromValue(sceneID), 1,
                                                          Qt::MatchExactly | Qt::MatchRecursive);
        return rows.isEmpty() ? QModelIndex() : rows.first();
    };
    QVERIFY(m_manager.clearFrames());
    // Every recall answered 3 s late, in its turn: carried out, or refused
    // (the second and the fourth); the page's reads are answered at once,
    // so that none is left on its way past the test.
    const QList<qint64> presets{501, kNoon, 501, kNoon, 501};
    const QList<bool> refusals{false, true, false, true, false};
    for (bool refused : refusals) {
        QVERIFY(m_manager.queueReply(1505, refused ? QJsonObject{{"reply", QJsonObject{{"res", -1}}}, {"delayMs", 3000}}
                                                   : QJsonObject{{"installation", true}, {"delayMs", 3000}}));
    }
    int withdrawn = 0;
    const QMetaObject::Connection counting = connect(
        &COpenRequests::getInstance(), &COpenRequests::withdrawn, page(),
        [&withdrawn](int requestCode) { withdrawn += requestCode == 1505 ? 1 : 0; });
    const auto disconnecting = qScopeGuard([counting] { QObject::disconnect(counting); });
    // The recalls each late refusal was told for.
    QList<quint64> refusedRecalls;
    const QMetaObject::Connection refusing =
        connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigLateRefusal, page(),
                [&refusedRecalls](int requestCode, qint64, quint64 serial) {
                    if (requestCode == 1505)
                        refusedRecalls << serial;
                });
    const auto disconnectingRefusals = qScopeGuard([refusing] { QObject::disconnect(refusing); });
    ToastLog toasts;

    QList<quint64> recallSerials;
    const quint64 waitsBefore = CAutoSync::getInstance().waitCount();
    for (int i = 0; i < presets.size(); ++i) {
        const QModelIndex row = presetRow(presets[i]);
        QVERIFY(row.isValid());
        tree->scrollTo(row);
        const QRect rect = tree->visualRect(row);
        QVERIFY(rect.isValid());
        closeToasts();
        // A double-click as the window system delivers it: a click, then a
        // second press that comes as a double-click.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        recallSerials << CAutoSync::getInstance().lastSerial();
        const QStringList told = toastTexts();
        QVERIFY2(told.contains(unanswered) && !told.contains(done) && !told.contains(failed),
                 qPrintable(QStringLiteral("recall %1: %2").arg(i + 1).arg(told.join('|'))));
    }
    QCOMPARE(CAutoSync::getInstance().waitCount() - waitsBefore, quint64(1));
    for (int i = 1; i < recallSerials.size(); ++i)
        QVERIFY(recallSerials[i] > recallSerials[i - 1]);

    // Each goes out in its turn, once the one before is answered.
    QTRY_VERIFY_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1505) == 0, 30000);
    QCOMPARE(m_manager.frameCount(1505) + withdrawn, presets.size());
    QCOMPARE(withdrawn, 0);
    const QList<QJsonObject> recalls = m_manager.frames(1505);
    for (int i = 0; i < recalls.size(); ++i)
        QCOMPARE(recalls[i].value("body").toObject().value("sceneID").toVariant().toLongLong(), presets[i]);
    // Each late answer in its own words: the refusals each told once, for
    // their own recalls; the wall shows "morning", carried out last.
    QTRY_COMPARE_WITH_TIMEOUT(refusedRecalls.size(), 2, kStateWaitMs);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(1501), kStateWaitMs);
    toasts.poll();
    QCOMPARE(refusedRecalls, (QList<quint64>{recallSerials[1], recallSerials[3]}));
    const QString tellings = toasts.seen().join('|');
    QVERIFY2(toasts.told(refusedLate) == 2, qPrintable(tellings));
    QVERIFY2(!toasts.seen().contains(done) && !toasts.seen().contains(failed), qPrintable(tellings));
}

// Six recalls double-clicked with every answer 3 s late and the wall's OSD
// on: each late answer has the wall read again, and the wall's OSD switch
// has its OSD read. Only the first recall waits; the reads the client asks
// for itself, the OSD's among them, never do.
void tst_WallPage::burstOfRecallsWithTheOsdOnWaitsOnce()
{
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(true, true)}}));
    QVERIFY(enterWithNoon());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->osdWidget() && canvas()->osdWidget()->isVisible(), kStateWaitMs);
    // The last recall waits its turn behind five late ones: not withdrawn.
    COpenRequests::getInstance().setWithdrawAfterMs(kStateWaitMs);
    const auto withdrawing = qScopeGuard([] { COpenRequests::getInstance().setWithdrawAfterMs(-1); });
    QVERIFY(m_fixture.settle());
    QVERIFY(m_manager.setReplyDelay(3000));

    const QStringList presets{"morning", "noon", "morning", "noon", "morning", "noon"};
    const quint64 waitsBefore = CAutoSync::getInstance().waitCount();
    for (const QString& preset : presets)
        QVERIFY(recallPreset(preset));
    QTRY_VERIFY_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1505) == 0, kStateWaitMs);
    // What the last answers bring (the wall, its switches, then its OSD) is
    // answered at once: a wait begun is counted however short.
    QVERIFY(m_manager.setReplyDelay(0));
    for (int round = 0; round < 4; ++round) {
        QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept, LinkSettle::Open::Kept));
        QVERIFY(readsSettled());
    }
    QCOMPARE(m_manager.frameCount(1505), presets.size());
    QVERIFY(m_manager.frameCount(1521) >= 1);
    QCOMPARE(CAutoSync::getInstance().waitCount() - waitsBefore, quint64(1));
    QVERIFY(canvas()->osdWidget() && canvas()->osdWidget()->isVisible());
}

// Another client opens and closes a window on the shown wall five times
// within 2.5 s, the list of walls answered 3 s late. The first push waits
// for the list; the later ones come while its read is overdue and ask
// without waiting. The canvas ends showing the manager's windows.
void tst_WallPage::burstOfPushesWaitsOnce()
{
    QVERIFY(enterSettled());
    QVERIFY(m_manager.setReply(1554, QJsonObject{{"installation", true}, {"delayMs", 3000}}));
    const auto quick = qScopeGuard([this] { m_manager.clearReply(1554); });
    const ReplyCount pushes(server_send2host_syncCommand);
    const QJsonObject north = installation().value("screens").toArray().at(0).toObject();
    constexpr int kPushes = 5;
    const quint64 waitsBefore = CAutoSync::getInstance().waitCount();
    // Laid out at once: the window may be blocked while they come.
    for (int i = 0; i < kPushes; ++i) {
        const bool open = i % 2 == 0;
        QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                             {{"kind", "screens"},
                              {"record", open ? northWithThirdWindow() : north},
                              {"syncType", open ? 1522 : 1523},
                              {"scrnID", kNorth},
                              {"afterMs", 100 + 600 * i}}));
    }
    QTRY_COMPARE_WITH_TIMEOUT(pushes.count(), kPushes, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1554) == 0, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept, LinkSettle::Open::Kept));
    QVERIFY(readsSettled());
    const quint64 waits = CAutoSync::getInstance().waitCount() - waitsBefore;
    QVERIFY2(waits <= 1, qPrintable(QStringLiteral("%1 waits").arg(waits)));
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->wndItems().size(), 3, kStateWaitMs);
    QVERIFY(canvas()->findWnd(1103));
}

// Another client closes a window on the shown wall while the manager holds
// the answer to the list of walls: the wall is read with the list, at the
// push, and the close is drawn with that read's answer, not after the
// list's.
void tst_WallPage::pushedChangeShowsBeforeTheList()
{
    QVERIFY(enterSettled());
    QVERIFY(m_manager.setReply(1554, QJsonObject{{"installation", true}, {"hold", true}}));
    const auto released = qScopeGuard([this] {
        m_manager.clearReply(1554);
        m_manager.release(1554);
    });
    QJsonObject north = installation().value("screens").toArray().at(0).toObject();
    north.insert("wndInfo", QJsonArray{window(1101, kSignalA, QRect(0, 0, 960, 540), 1)});
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "screens"}, {"record", north}, {"syncType", 1523}, {"scrnID", kNorth}}));
    QTRY_VERIFY_WITH_TIMEOUT(!canvas()->findWnd(1102), kStateWaitMs);
    QCOMPARE(canvas()->wndItems().size(), 1);
    QVERIFY(m_manager.frameCount(1554) >= 1);
    QVERIFY(COpenRequests::getInstance().openCount(1554) >= 1);
}

// The link renewed ten times over (a code the manager never answers, asked
// again and again while every other is answered), the renewal timings
// shortened: sampled every 0.2 s, the wall page always shows what it showed
// before, the wall tabs, the canvas and both panels, as nothing the manager
// holds changed; only the requests of each old connection went.
void tst_WallPage::renewalLeavesTheScreenAsItWas()
{
    QVERIFY(enterDemoHall());
    page()->sceneWidget()->switchToLoop();
    QTRY_VERIFY_WITH_TIMEOUT(!loopNames().isEmpty(), kStateWaitMs);
    QVERIFY(readsSettled());
    // Every answer to what the set-up asked has come before what the page
    // shows is taken and the strays are counted. The requests still open
    // stay the page's: forgotten, their answers would be strays of the
    // test's own making.
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept, LinkSettle::Open::Kept));
    QCOMPARE(data()->getCurScrnID(), kDemoHall);
    closeToasts();
    auto tabs = [this] {
        QList<qint64> ids;
        for (CAutoFitTextButton* button : page()->scrnWidget()->switchBar()->buttons())
            if (button->isVisible())
                ids << button->data().toLongLong();
        return ids;
    };
    auto windows = [this] {
        QList<qint64> ids;
        for (CScrnWndWidget* item : canvas()->wndItems())
            if (item->isVisible())
                ids << item->getWndID();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    auto presetRows = [this] {
        const QAbstractItemModel* model = page()->sceneWidget()->treeView()->model();
        return model ? model->rowCount() : 0;
    };
    const QList<qint64> tabsBefore = tabs();
    const QList<qint64> windowsBefore = windows();
    const QStringList loopsBefore = loopNames();
    const int presetsBefore = presetRows();
    QVERIFY(!tabsBefore.isEmpty() && !windowsBefore.isEmpty() && presetsBefore > 0);

    constexpr int kPatienceMs = 1500;
    constexpr int kGapMs = 2500;
    constexpr int kRenewals = 10;
    COpenRequests::getInstance().setRenewTimings(kPatienceMs, kGapMs, kPatienceMs);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    QVERIFY(m_manager.setNoReply(1501));
    const auto answerAgain = qScopeGuard([this] { m_manager.clearReply(1501); });
    int lastConnBefore = 0;
    for (const QJsonObject& frame : m_manager.frames(-1, QStringLiteral("tcp")))
        lastConnBefore = qMax(lastConnBefore, frame.value("conn").toInt());
    QSignalSpy strays(&COpenRequests::getInstance(), &COpenRequests::strayAnswer);
    const int links = m_manager.acceptedCount();
    const int renewalsBefore = COpenRequests::getInstance().renewalCount();
    // The stalled code asked again and again, and another one answered.
    QTimer asker;
    connect(&asker, &QTimer::timeout, this, [] {
        (void)CSender::getInstance().getScrnList(1, false);
        (void)CSender::getInstance().getDeviceNodeInfo(false);
    });
    asker.start(300);
    QStringList changes;
    int samples = 0;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] {
        ++samples;
        QStringList changed;
        if (page()->scrnWidget()->isHidden() || !canvas()->isVisible())
            changed << QStringLiteral("the canvas is not shown");
        if (data()->getCurScrnID() != kDemoHall)
            changed << QStringLiteral("wall %1 is current").arg(data()->getCurScrnID());
        if (tabs() != tabsBefore)
            changed << QStringLiteral("%1 wall tabs").arg(tabs().size());
        if (windows() != windowsBefore)
            changed << QStringLiteral("%1 windows").arg(windows().size());
        if (presetRows() != presetsBefore)
            changed << QStringLiteral("%1 preset rows").arg(presetRows());
        if (loopNames() != loopsBefore)
            changed << QStringLiteral("loops %1").arg(loopNames().join(','));
        if (!listNoteShown().isEmpty())
            changed << QStringLiteral("the panel says \"%1\"").arg(listNoteShown());
        if (!changed.isEmpty())
            changes << QStringLiteral("after %1 renewals: %2").arg(m_manager.acceptedCount() - links).arg(changed.join(", "));
    });
    sampler.start(200);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.acceptedCount() - links >= kRenewals, kRenewals * kStateWaitMs);
    asker.stop();
    // Every new connection was a renewal the book asked for, none a loss.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().renewalCount() - renewalsBefore,
                              m_manager.acceptedCount() - links, kStateWaitMs);
    // Every answer to what the renewals asked has come; what the live page
    // asks meanwhile (its signal poll) stays open, as above.
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept, LinkSettle::Open::Kept));
    sampler.stop();
    QVERIFY(samples > 0);
    QVERIFY2(changes.isEmpty(), qPrintable(changes.mid(0, 5).join('\n')));
    // Each new connection reads the list of walls, the wall's description,
    // lists and switches once (the list leads to the description, the
    // description to the rest); the login it starts with is answered as its
    // own, no stray.
    std::map<std::pair<int, int>, int> reads; // (connection, code) -> frames
    for (const QJsonObject& frame : m_manager.frames(-1, QStringLiteral("tcp"))) {
        const int conn = frame.value("conn").toInt();
        const int code = frame.value("code").toInt();
        if (conn > lastConnBefore && QList<int>{1554, 1502, 1503, 1504, 1542, 1543}.contains(code))
            ++reads[{conn, code}];
    }
    QStringList twice;
    for (const auto& [read, count] : reads)
        if (count > 1)
            twice << QStringLiteral("%1 read %2 times on connection %3").arg(read.second).arg(count).arg(read.first);
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(", ")));
    QVERIFY2(!reads.empty(), "nothing read again on the new connections");
    QStringList strayNames;
    for (const QList<QVariant>& stray : strays)
        strayNames << QStringLiteral("code %1 wall %2 item %3")
                          .arg(stray.value(0).toInt())
                          .arg(stray.value(1).toLongLong())
                          .arg(stray.value(2).toLongLong());
    QVERIFY2(strayNames.isEmpty(), qPrintable(strayNames.join(", ")));
}

// Demo wall 101: 日常值守 (501) deleted with its loops while the wall's loop
// list read is held; the read the watch asks again waits behind it, and the
// link is renewed (timings shortened). The clean-up goes on with the list
// read on the new connection: the loops its question named are sent back
// without the preset, and the operator is told nothing of loops kept.
void tst_WallPage::presetDeleteCleanupGoesOnAcrossARenewal()
{
    const QString loopsKept = QStringLiteral("场景已删除，但包含它的轮巡未能删除，仍含有该场景");
    const QString loopsMayKeep = QStringLiteral("包含已删除场景的轮巡未能确认已更新，可能仍含有该场景");
    QVERIFY(enterDemoHall());
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "loops"}, {"record", demoLoop(703, kDemoHall, "值守保留", {502})}}));
    QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kDemoHall, false) != COutcome::notSent());
    QTRY_COMPARE_WITH_TIMEOUT(data()->getScrnLoop(kDemoHall).size(), size_t(3), kStateWaitMs);
    QVERIFY(readsSettled());
    COpenRequests::getInstance().setRenewTimings(1500, 2500);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    const ToastLog toasts;
    const int links = m_manager.acceptedCount();
    QVERIFY(m_manager.clearFrames());
    // The clean-up's list read is held for good: only the renewal frees it.
    QVERIFY(m_manager.queueReply(1504, QJsonObject{{"hold", true}, {"installation", true}}));
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->accept(); });
    QVERIFY(runPresetEntry(QStringLiteral("日常值守"), QStringLiteral("删除")));
    QCOMPARE(m_manager.frameCount(1508), 1);

    const QList<QJsonObject> sent = waitForBodies(1534);
    QCOMPARE(sent.size(), 1);
    QVERIFY(m_manager.acceptedCount() > links); // renewed
    QCOMPARE(sent[0].value("scrnID").toVariant().toLongLong(), kDemoHall);
    QCOMPARE(sentLoopIds(sent[0]), (QList<qint64>{703}));
    QVERIFY(m_fixture.settle());
    QVERIFY2(!toasts.seen().contains(loopsKept) && !toasts.seen().contains(loopsMayKeep),
             qPrintable(toasts.seen().join('|')));
    QTRY_VERIFY_WITH_TIMEOUT(data()->GetLoopNameListFromScene(501).isEmpty(), kStateWaitMs);
}

// Demo wall 101: 日常值守 (501), used by both loops, is deleted with its
// loops, and the clean-up that sends the loops back without it is given up:
// the delete is not answered and the link is lost and comes back, or the
// clean-up's own save is not answered. The operator is told that the loops
// may still hold the deleted preset, as the manager's loops do; nothing
// says the loops were changed.
void tst_WallPage::givenUpLoopCleanupIsTold_data()
{
    QTest::addColumn<int>("heldCode");
    QTest::newRow("delete unanswered, then the link comes back") << 1508;
    QTest::newRow("loops' save unanswered") << 1534;
}

void tst_WallPage::givenUpLoopCleanupIsTold()
{
    QFETCH(int, heldCode);
    const QString mayKeep = QStringLiteral("包含已删除场景的轮巡未能确认已更新，可能仍含有该场景");
    QVERIFY(enterDemoHall());
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    // Carried out only when released, which it never is.
    QVERIFY(m_manager.setReply(heldCode, QJsonObject{{"installation", true}, {"hold", true}}));
    closeToasts();
    const ToastLog toasts;
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->accept(); });
    QVERIFY(runPresetEntry(QStringLiteral("日常值守"), QStringLiteral("删除")));
    QTRY_VERIFY_WITH_TIMEOUT(toasts.seen().contains(QStringLiteral("管理设备尚未应答，请稍候")), kStateWaitMs);
    if (heldCode == 1508) {
        QVERIFY(!toasts.seen().contains(mayKeep)); // the delete's answer may still come
        QVERIFY(m_manager.closeLinks());
    }
    QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(mayKeep), qPrintable(toasts.seen().join('|')), kStateWaitMs);
    QCOMPARE(m_manager.frameCount(1534), heldCode == 1534 ? 1 : 0);
    QCOMPARE(managerLoops(kDemoHall, 501), (QList<qint64>{701, 702}));
    QVERIFY(!toasts.seen().contains(QStringLiteral("场景已删除，但包含它的轮巡未能删除，仍含有该场景")));
    QVERIFY(m_manager.clearReply(heldCode));
}

// Demo wall 101: 日常值守 (501), used by both loops, is deleted with its
// loops, and the clean-up's save of the loops without it is answered only
// after its wait, when the operator has been told that the loops could not
// be confirmed updated. Its answer is told when it comes, in words that say
// what became of the loops: updated, or still holding the preset (not the
// plain failed loop save of the main window's toast).
void tst_WallPage::lateLoopCleanupIsTold_data()
{
    QTest::addColumn<bool>("carriedOut");
    QTest::newRow("saved") << true;
    QTest::newRow("refused") << false;
}

void tst_WallPage::lateLoopCleanupIsTold()
{
    QFETCH(bool, carriedOut);
    const QString mayKeep = QStringLiteral("包含已删除场景的轮巡未能确认已更新，可能仍含有该场景");
    const QString updated = QStringLiteral("包含已删除场景的轮巡已更新，不再含有该场景");
    const QString kept = QStringLiteral("场景已删除，但包含它的轮巡未能删除，仍含有该场景");
    QVERIFY(enterDemoHall());
    QTRY_COMPARE_WITH_TIMEOUT(data()->getScrnLoop(kDemoHall).size(), size_t(2), kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    // Held until released: answered once the client has told its wait passed.
    const QJsonObject held = carriedOut ? QJsonObject{{"installation", true}, {"hold", true}}
                                        : QJsonObject{{"reply", QJsonObject{{"res", 3}}}, {"hold", true}};
    QVERIFY(m_manager.setReply(1534, held));
    const auto quick = qScopeGuard([this] { m_manager.clearReply(1534); });
    closeToasts();
    ToastLog toasts;
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->accept(); });
    QVERIFY(runPresetEntry(QStringLiteral("日常值守"), QStringLiteral("删除")));
    QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(mayKeep), qPrintable(toasts.seen().join('|')), kStateWaitMs);
    QCOMPARE(m_manager.frameCount(1534), 1);

    QCOMPARE(m_manager.release(1534), 1);
    const QString told = carriedOut ? updated : kept;
    QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(told), qPrintable(toasts.seen().join('|')), kStateWaitMs);
    QCOMPARE(managerLoops(kDemoHall, 501), carriedOut ? QList<qint64>{} : (QList<qint64>{701, 702}));
    // The loop tab, looked at, shows what the manager holds.
    QTRY_COMPARE_WITH_TIMEOUT(data()->getScrnLoop(kDemoHall).size(), size_t(carriedOut ? 0 : 2), kStateWaitMs);
    page()->sceneWidget()->switchToLoop();
    QCOMPARE(page()->sceneWidget()->loopWidget()->isEmptyShown(), carriedOut);
    toasts.poll();
    QCOMPARE(toasts.told(told), 1);
    QVERIFY2(!toasts.seen().contains(carriedOut ? kept : updated), qPrintable(toasts.seen().join('|')));
    QVERIFY2(!toasts.seen().contains(QStringLiteral("轮巡保存失败")), qPrintable(toasts.seen().join('|')));
}

// Demo wall 101 with a preset TourP1 used by a loop Loop001; every reply
// comes 3 s late, after the client's wait. The operator adds a loop with
// every preset (TourP1 among them) in the loop editor, presses OK, and at
// once deletes TourP1 with the loops the question names: only Loop001, the
// list read before the save. The new loop, not named, is kept and the
// operator is told that it still uses the deleted preset; the manager ends
// holding every loop but Loop001.
void tst_WallPage::presetDeleteTakesOnlyTheLoopsNamed()
{
    constexpr qint64 kTourPreset = 509;
    constexpr qint64 kTourLoop = 709;
    QVERIFY(enterDemoHall());
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "scenes"},
                          {"record", QJsonObject{{"id", kTourPreset}, {"scrnID", kDemoHall}, {"name", "TourP1"},
                                                 {"wndInfo", QJsonArray{}}, {"splitLine", QJsonArray{}}}}}));
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "loops"}, {"record", demoLoop(kTourLoop, kDemoHall, "Loop001", {kTourPreset})}}));
    QVERIFY(CScrnWidgetJob(data()).getScrnSceneList(kDemoHall));
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("TourP1")), kStateWaitMs);
    QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kDemoHall, false) != COutcome::notSent());
    QTRY_COMPARE_WITH_TIMEOUT(data()->getScrnLoop(kDemoHall).size(), size_t(3), kStateWaitMs);
    QVERIFY(readsSettled());
    CScrnSceneWidget* panel = page()->sceneWidget();
    panel->switchToLoop();
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.setReplyDelay(3000));
    closeToasts();
    const ToastLog toasts;

    qint64 added = 0;
    QString addedName;
    bool editable = false;
    answerNext<CLoopSetDlg>([&](CLoopSetDlg* editor) {
        // A loop or preset list read the page asked for itself before the
        // delay was set may still be on its way: the editor then opens
        // waiting for it, every control but Cancel off, and takes no edit.
        // The clicks wait for it to be filled (the delayed answer comes
        // within seconds).
        editable = QTest::qWaitFor([editor] { return !editor->awaitsLists() && editor->okButton()->isEnabled(); },
                                   kStateWaitMs);
        if (!editable) {
            editor->reject();
            return;
        }
        const size_t before = editor->workingLoops().size();
        editor->addButton()->click();
        editor->allSelectAllBox()->click();
        editor->leftButton()->click();
        const sSceneLoop& loop = editor->workingLoops().back();
        if (editor->workingLoops().size() == before + 1
            && std::count(loop.vSceneID.begin(), loop.vSceneID.end(), kTourPreset) == 1) {
            added = loop.loopID;
            addedName = QString::fromStdString(loop.name);
        }
        editor->onOK();
        editor->reject();
    });
    QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY2(editable, "the loop editor never stopped waiting for its lists");
    QVERIFY(added > 0);
    QCOMPARE(m_manager.frameCount(1534), 1);

    QString question;
    answerNext<CDeleteConfirmDlg>([&question](CDeleteConfirmDlg* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>())
            question += label->text();
        dialog->accept();
    });
    QVERIFY(runPresetEntry(QStringLiteral("TourP1"), QStringLiteral("删除")));
    QVERIFY2(question.contains(QStringLiteral("Loop001")) && !question.contains(addedName), qPrintable(question));
    QCOMPARE(m_manager.frameCount(1508), 1);

    // The clean-up goes out once a list read after the delete and the
    // save's answer has come; the manager carries it out.
    QTRY_VERIFY_WITH_TIMEOUT(!managerLoops(kDemoHall).contains(kTourLoop), kStateWaitMs);
    QCOMPARE(managerLoops(kDemoHall), (QList<qint64>{701, 702, added}));
    const QString notNamed = QStringLiteral("删除时未列出的轮巡仍含有已删除的场景，已保留：") + addedName;
    QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(notNamed), qPrintable(toasts.seen().join('|')), kStateWaitMs);
    // The editor's save was answered late: nothing says it was given up.
    QVERIFY(!toasts.seen().contains(QStringLiteral("轮巡保存未得到管理设备确认，可能未生效")));
    const QList<QJsonObject> sent = m_manager.bodies(1534);
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sentLoopIds(sent[1]), (QList<qint64>{701, 702, added}));
    // The clean-up's answer is still on its way: the settle's marker,
    // answered as late, comes after it.
    QVERIFY(m_fixture.settle());
}

// Demo wall 101: a loop saved in the loop editor that the manager never
// answers (nor carries out) is given up after its keep, or with its link:
// the operator is told that the save was not confirmed, and the panel shows
// the manager's loops, without the new one.
void tst_WallPage::givenUpLoopSaveIsTold_data()
{
    QTest::addColumn<bool>("linkLost");
    QTest::newRow("kept past its keep") << false;
    QTest::newRow("link lost") << true;
}

void tst_WallPage::givenUpLoopSaveIsTold()
{
    QFETCH(bool, linkLost);
    const QString givenUp = QStringLiteral("轮巡保存未得到管理设备确认，可能未生效");
    QVERIFY(enterDemoHall());
    QVERIFY(readsSettled());
    CScrnSceneWidget* panel = page()->sceneWidget();
    panel->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopNames().size(), 2, kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
    // Carried out only when released, which it never is.
    QVERIFY(m_manager.setReply(1534, QJsonObject{{"installation", true}, {"hold", true}}));
    const auto restore = qScopeGuard([this] { m_manager.clearReply(1534); });
    // The give-up's clock, moved on by the test.
    auto shift = std::make_shared<std::chrono::milliseconds>(0);
    data()->setSaveClock([shift] { return CScrnWidgetData::SaveClock::now() + *shift; });
    closeToasts();
    const ToastLog toasts;

    qint64 added = 0;
    answerNext<CLoopSetDlg>([&added](CLoopSetDlg* editor) {
        if (!loopEditorFilled(editor)) {
            editor->reject();
            return;
        }
        editor->addButton()->click();
        editor->allSelectAllBox()->click();
        editor->leftButton()->click();
        if (!editor->workingLoops().empty() && !editor->workingLoops().back().vSceneID.empty())
            added = editor->workingLoops().back().loopID;
        editor->onOK();
        editor->reject();
    });
    QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(added > 0);
    QTRY_VERIFY_WITH_TIMEOUT(toasts.seen().contains(QStringLiteral("管理设备尚未应答，请稍候")), kStateWaitMs);
    QVERIFY(!toasts.seen().contains(givenUp)); // its answer may still come

    if (linkLost) {
        QVERIFY(m_manager.closeLinks());
    } else {
        // Past its keep; the page looks at its saves when the wall's loops
        // change, as after another client's loop start.
        *shift = std::chrono::milliseconds(COpenRequests::kLateAnswerKeepMs + 1000);
        QVERIFY(m_manager.sendFrame(21000, QJsonObject{{"syncType", 1546}, {"scrnID", kDemoHall}}));
    }
    QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(givenUp), qPrintable(toasts.seen().join('|')), kStateWaitMs);
    QCOMPARE(toasts.told(givenUp), 1);
    QVERIFY(!managerLoops(kDemoHall).contains(added));
    QTRY_COMPARE_WITH_TIMEOUT(loopNames().size(), 2, kStateWaitMs);
    QVERIFY(m_fixture.settle());
}

// North's loop editor waits for a list read after this client's loop save;
// its read is held by the manager, and the editor waits with OK off. The
// held list is that read's own: once it comes the editor is filled from it,
// with north's own loop. South's three loops sent unasked afterwards answer
// no read: the editor keeps north's loop, and OK saves that one.
void tst_WallPage::loopEditorKeepsTheListOfItsOwnRead()
{
    MessageBoxes boxes; // a save refused would warn with one
    QVERIFY(enter());
    CScrnSceneWidget* panel = page()->sceneWidget();
    panel->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopNames(), QStringList{"rounds"}, kStateWaitMs);
    QVERIFY(readsSettled());
    // North's loop lists are held from before the save on: the page reads
    // the loops again as the save is answered, and that read, answered at
    // once, would race the hold and fill the editor before it opens.
    QVERIFY(m_manager.setReply(1504, QJsonObject{{"installation", true}, {"readNow", true}, {"hold", true}}));
    const auto released = qScopeGuard([this] {
        m_manager.clearReply(1504);
        m_manager.release();
    });
    // A loop save of north answered: the list held was read before it.
    QVERIFY(CScrnWidgetJob(data()).setLoop(kNorth, data()->getScrnLoop(kNorth)).isDone());
    QVERIFY(!data()->loopListReadAfterLastSave(kNorth));
    QVERIFY(m_manager.clearFrames());
    QJsonArray southLoops;
    for (int i = 1; i <= 3; ++i)
        southLoops.append(QJsonObject{{"loopID", 710 + i}, {"name", QStringLiteral("dusk %1").arg(i)}, {"speed", 10},
                                      {"sceneID", QJsonArray{502}}});

    bool waitedFirst = false;
    bool okOffMeanwhile = false;
    bool filled = false;
    bool keptAfterUnasked = false;
    QList<qint64> ended;
    answerNext<CLoopSetDlg>([&](CLoopSetDlg* editor) {
        waitedFirst = editor->awaitsLists();
        okOffMeanwhile = !editor->okButton()->isEnabled() && editor->workingLoops().empty();
        // North's own answer comes; later reads are answered at once.
        m_manager.clearReply(1504);
        m_manager.release(1504);
        filled = QTest::qWaitFor([editor] { return !editor->awaitsLists() && editor->okButton()->isEnabled(); },
                                 kStateWaitMs);
        // Sent once no loop read is in flight any more (the page's own read
        // after the save may still be on its way): with one in flight, the
        // unasked list would be taken as that read's answer, by the rule
        // that one read of a code is in flight at a time.
        filled = filled && QTest::qWaitFor([] { return COpenRequests::getInstance().openCount(1504) == 0; },
                                           kStateWaitMs);
        // Handled once the link has settled behind it.
        if (!filled || !m_manager.sendFrame(11504, QJsonObject{{"res", 0}, {"data", southLoops}})
            || !m_fixture.settle(PageTestFixture::Record::Kept))
            return editor->reject();
        QCoreApplication::processEvents();
        keptAfterUnasked = !editor->awaitsLists() && editor->okButton()->isEnabled();
        for (const sSceneLoop& loop : editor->workingLoops())
            ended << loop.loopID;
        editor->onOK();
        editor->reject();
    });
    QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
    QVERIFY(waitedFirst);
    QVERIFY(okOffMeanwhile);
    QVERIFY(filled);
    QVERIFY(keptAfterUnasked);
    QCOMPARE(ended, QList<qint64>{kLoop});
    const QList<QJsonObject> saved = waitForBodies(1534);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(sentLoopIds(saved[0]), QList<qint64>{kLoop});
    QCOMPARE(data()->getScrnLoop(kNorth).size(), size_t(1));
    QVERIFY(m_fixture.settle());
}

QList<qint64> tst_WallPage::managerLoops(qint64 scrnID, qint64 sceneID)
{
    QList<qint64> ids;
    const QJsonArray loops =
        m_manager.command(QStringLiteral("getInstallation"), {{"kind", "loops"}}).value("installation").toArray();
    for (const QJsonValue& value : loops) {
        const QJsonObject loop = value.toObject();
        if (loop.value("scrnID").toVariant().toLongLong() != scrnID)
            continue;
        if (sceneID != 0 && !loop.value("sceneID").toArray().contains(double(sceneID)))
            continue;
        ids << loop.value("loopID").toVariant().toLongLong();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool tst_WallPage::lateAnswersIn(const ReplyCount& replies, int code)
{
    CReadWatch* watch = CReadWatch::getInstance();
    for (int round = 0; round < 100; ++round) {
        if (!QTest::qWaitFor([&] { return replies.count() >= m_manager.frameCount(code) && watch->isIdle(); },
                             kStateWaitMs))
            return false;
        // What the last answer brought comes queued.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (replies.count() >= m_manager.frameCount(code) && watch->isIdle())
            return true;
    }
    return false;
}

// South's loop list asked while north's is in its wait: held back, and
// asked again once north's is answered. Nothing failed: the loop tab never
// says that the list shown is the one read before.
void tst_WallPage::releasedLoopReadIsNoFailure()
{
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    page()->sceneWidget()->switchToLoop();
    QTRY_COMPARE_WITH_TIMEOUT(loopNames(), QStringList{"south rounds"}, kStateWaitMs);
    QVERIFY(readsSettled());
    // No wait passes in this test before its end.
    const int waitMs = CSender::getInstance().replyTimeoutMs();
    const auto restore = qScopeGuard([waitMs] { CSender::getInstance().setReplyTimeoutMs(waitMs); });
    CSender::getInstance().setReplyTimeoutMs(kStateWaitMs);
    // Both answers are held by the manager until released.
    const auto held = [](qint64 loopID, qint64 sceneID) {
        return QJsonObject{{"hold", true},
                           {"reply", QJsonObject{{"res", 0},
                                                 {"data", QJsonArray{QJsonObject{{"loopID", loopID},
                                                                                 {"name", loopID == kLoop ? "rounds" : "south rounds"},
                                                                                 {"speed", 1},
                                                                                 {"sceneID", QJsonArray{sceneID}}}}}}}};
    };
    QVERIFY(m_manager.queueReply(1504, held(kLoop, 501)));
    QVERIFY(m_manager.queueReply(1504, held(702, 502)));
    QVERIFY(m_manager.clearFrames());
    CScrnWidgetJob job(data());
    QVERIFY(job.getScrnLoopList(kNorth, false) != COutcome::notSent());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1504), 1, kStateWaitMs);
    QVERIFY(job.getScrnLoopList(kSouth, false) != COutcome::notSent()); // held back: north's is in its wait
    QCOMPARE(m_manager.release(1504), 1);
    // The page makes south's read once the watch asks for it again.
    const QList<QJsonObject> reads = waitForBodies(1504, 2);
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads[1].value("scrnID").toVariant().toLongLong(), kSouth);
    QCoreApplication::processEvents();
    QCOMPARE(listNoteShown(), QString());
    QVERIFY(!data()->loopListReadFailed(kSouth));
    QCOMPARE(m_manager.release(1504), 1);
    QVERIFY(readsSettled());
    QCOMPARE(listNoteShown(), QString());
    QCOMPARE(loopNames(), QStringList{"south rounds"});
}

// A recall left unanswered, then a recall of a preset the wall no longer
// holds (its row still shown a moment before): refused unsent, with the
// page's own failure, not "not answered yet".
void tst_WallPage::recallOfAPresetGoneSaysFailed()
{
    QVERIFY(addSouthLists());
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                         {{"kind", "scenes"},
                          {"record", QJsonObject{{"id", 503}, {"scrnID", kNorth}, {"name", "noon"},
                                                 {"wndInfo", QJsonArray{}}, {"splitLine", QJsonArray{}}}}}));
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(presetListed(QStringLiteral("noon")), kStateWaitMs);
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    QVERIFY(m_manager.queueReply(1505, QJsonObject{{"hold", true}, {"installation", true}}));
    closeToasts();
    QVERIFY(recallPreset(QStringLiteral("noon")));
    QVERIFY2(toastTexts().contains(unanswered), qPrintable(toastTexts().join('|')));
    // Deleted elsewhere; the list read again by the page's watch.
    QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "scenes"}, {"key", 501}}));
    QVERIFY(CScrnWidgetJob(data()).getScrnSceneList(kNorth));
    QTRY_VERIFY_WITH_TIMEOUT(!presetListed(QStringLiteral("morning")), kStateWaitMs);
    closeToasts();
    page()->sceneWidget()->applyScene(501);
    const QStringList told = toastTexts();
    QVERIFY2(told.contains(QStringLiteral("调取失败")) && !told.contains(unanswered), qPrintable(told.join('|')));
    QCOMPARE(m_manager.frameCount(1505), 1);
    QVERIFY(m_manager.release(1505) >= 1);
    QVERIFY(m_fixture.settle());
}

// South's lists read, the manager holding every answer: north's lists pushed
// unasked are taken by south's reads (nothing in a list names its wall), but
// they hold ids kept under north: kept for neither, south keeps showing its
// own, and its lists are in doubt and read again, that read held too. While
// in doubt, a recall, a loop start, the loop editor and its save each tell so
// and send nothing; once the manager answers, the same action goes out with
// south's own.
void tst_WallPage::doubtedListsGiveNoIds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("code");
    QTest::newRow("preset recall") << QStringLiteral("recall") << 1505;
    QTest::newRow("loop start") << QStringLiteral("start") << 1546;
    QTest::newRow("Loop settings") << QStringLiteral("editor") << 1534;
    QTest::newRow("loop editor's save") << QStringLiteral("save") << 1534;
}

void tst_WallPage::doubtedListsGiveNoIds()
{
    QFETCH(QString, action);
    QFETCH(int, code);
    QVERIFY(addSouthLists());
    QVERIFY(enter());
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QVERIFY(showsOwnLists(kSouth));
    QVERIFY(readsSettled());

    const QJsonObject southPresets{
        {"res", 0},
        {"data", QJsonObject{{"sceneGroupInfo", QJsonArray{}},
                             {"sceneInfo", QJsonArray{QJsonObject{{"id", 502}, {"name", "evening"}}}}}}};
    const QJsonObject southLoops{
        {"res", 0},
        {"data", QJsonArray{QJsonObject{{"loopID", 702}, {"name", "south rounds"}, {"speed", 1},
                                        {"sceneID", QJsonArray{502}}}}}};
    QVERIFY(m_manager.setReply(1503, QJsonObject{{"hold", true}, {"reply", southPresets}}));
    QVERIFY(m_manager.setReply(1504, QJsonObject{{"hold", true}, {"reply", southLoops}}));
    const auto released = qScopeGuard([this] {
        m_manager.clearReply(1503);
        m_manager.clearReply(1504);
        m_manager.release();
    });
    QVERIFY(m_manager.clearFrames());
    QVERIFY(CScrnWidgetJob(data()).getScrnSceneList(kSouth));
    QVERIFY(CScrnWidgetJob(data()).getScrnLoopList(kSouth, false) != COutcome::notSent());
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1503) >= 1 && m_manager.frameCount(1504) >= 1, kStateWaitMs);
    QVERIFY(m_manager.sendFrame(11503, northPresetsReply()));
    QVERIFY(m_manager.sendFrame(11504, northLoopsReply()));
    const auto holds = [this](qint64 preset, qint64 loop) {
        const std::vector<sScrnScene> scenes = data()->getScrnScene(kSouth);
        const std::vector<sSceneLoop> loops = data()->getScrnLoop(kSouth);
        return scenes.size() == 1 && scenes[0].sceneID == preset && loops.size() == 1 && loops[0].loopID == loop;
    };
    CReadWatch* watch = CReadWatch::getInstance();
    QTRY_VERIFY_WITH_TIMEOUT(watch->listInDoubt(host_get_scrn_scenelist, kSouth)
                                 && watch->listInDoubt(host_get_scrn_looplist, kSouth)
                                 && m_manager.frameCount(1503) >= 2 && m_manager.frameCount(1504) >= 2,
                             kStateWaitMs);
    QVERIFY(holds(502, 702));

    // An editor that opens is saved at once, as an operator pressing OK.
    QList<QList<qint64>> editors; // the loops of each editor opened
    QObject guard;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &guard, [&editors] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<CLoopSetDlg*>(widget); editor && editor->isVisible()) {
                QList<qint64> loops;
                for (const sSceneLoop& loop : editor->workingLoops())
                    loops << loop.loopID;
                editors << loops;
                editor->onOK();
                editor->reject();
                return;
            }
        }
    });
    poll.start(10);
    CScrnSceneWidget* panel = page()->sceneWidget();
    const auto act = [&](const QString& preset, const QString& loop) {
        if (action == QLatin1String("recall")) {
            panel->switchToScene();
            QVERIFY(recallPreset(preset));
            return;
        }
        panel->switchToLoop();
        QTRY_COMPARE_WITH_TIMEOUT(loopNames(), QStringList{loop}, kStateWaitMs);
        if (action == QLatin1String("start")) {
            QTest::mouseClick(roundsRow()->button(), Qt::LeftButton);
        } else if (action == QLatin1String("editor")) {
            QTest::mouseClick(panel->loopWidget()->loopButton(), Qt::LeftButton);
        } else {
            CLoopSetDlg editor(data()); // built as the editor opens, saved as OK saves
            editor.onOK();
        }
    };

    closeToasts();
    {
        const ToastLog toasts;
        act(QStringLiteral("evening"), QStringLiteral("south rounds"));
        if (QTest::currentTestFailed())
            return;
        // One link carries the requests in order: once a later request has
        // arrived, whatever the action sent would have arrived before it.
        CSender::getInstance().getAllScrnLayoutInfo();
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1532) >= 1, kStateWaitMs);
        QCOMPARE(codes({1505, 1546, 1534}), QList<int>());
        QCOMPARE(editors, QList<QList<qint64>>());
        QVERIFY(!data()->isCurLoopStart());
        const QString tip = action == QLatin1String("recall")
                                ? QStringLiteral("场景列表尚未从管理设备返回，正在重新读取…")
                                : QStringLiteral("轮巡列表尚未从管理设备返回，正在重新读取…");
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.seen().contains(tip), qPrintable(toasts.seen().join('|')), kStateWaitMs);
    }

    // The manager answers: the held reads bring south's own lists, the
    // doubt ends, and the same action names south's own ids.
    QVERIFY(m_manager.clearReply(1503));
    QVERIFY(m_manager.clearReply(1504));
    QVERIFY(m_manager.release() >= 2);
    QTRY_VERIFY_WITH_TIMEOUT(!watch->listInDoubt(host_get_scrn_scenelist, kSouth)
                                 && !watch->listInDoubt(host_get_scrn_looplist, kSouth),
                             kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(showsOwnLists(kSouth));
    closeToasts();
    act(QStringLiteral("evening"), QStringLiteral("south rounds"));
    if (QTest::currentTestFailed())
        return;
    const QList<QJsonObject> sent = waitForBodies(code);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value("scrnID").toVariant().toLongLong(), kSouth);
    if (code == 1505)
        QCOMPARE(sent[0].value("sceneID").toVariant().toLongLong(), qint64(502));
    else if (code == 1546)
        QCOMPARE(sent[0].value("loopID").toVariant().toLongLong(), qint64(702));
    else
        QCOMPARE(sentLoopIds(sent[0]), QList<qint64>{702});
    if (action == QLatin1String("editor"))
        QCOMPARE(editors, QList<QList<qint64>>{{702}});
    QVERIFY(m_fixture.settle());
}

// The manager answers 3 s late, past the 2 s wait of a window's creation;
// the operator drops a signal on north, then another `gapMs` after the
// first drop. The first window, whose answer has not come within its wait,
// stays on the canvas as asked, and the second counts it: the manager
// holds four windows of distinct index and layer, and the canvas shows
// both new windows from their drops on, never fewer.
void tst_WallPage::slowDropsKeepBothWindows_data()
{
    QTest::addColumn<int>("gapMs"); // from the first drop to the second
    QTest::newRow("1 s") << 1000;
    QTest::newRow("3 s") << 3000;
    QTest::newRow("6 s") << 6000;
    QTest::newRow("9 s") << 9000;
}

void tst_WallPage::slowDropsKeepBothWindows()
{
    QFETCH(int, gapMs);
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    QVERIFY(readsSettled());
    const int before = canvas()->wndItems().size();
    QCOMPARE(before, 2);
    QVERIFY(m_manager.setReplyDelay(3000));
    QVERIFY(m_manager.clearFrames());

    // Looked at every few milliseconds (never while a drop waits for its
    // answer, which blocks the page): the model and the canvas hold every
    // window dropped so far.
    int shown = before;
    int fewerSeen = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (canvas()->wndItems().size() < shown || data()->getScrnWnd(kNorth).size() < shown)
            ++fewerSeen;
    });
    const double scale = data()->getCurScrnScale();
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    dropSignal(kSignalA, QPoint(int(1400 * scale), int(200 * scale))); // the free top-right cell
    shown = before + 1;
    QCOMPARE(canvas()->wndItems().size(), shown); // its wait ran out
    watch.start(5);
    // The gap between the operator's two drops is the case's input.
    const qint64 leftMs = gapMs - sinceFirst.elapsed();
    if (leftMs > 0)
        QTest::qWait(int(leftMs));
    dropSignal(kSignalB, QPoint(int(200 * scale), int(800 * scale))); // the free bottom-left cell
    shown = before + 2;
    QCOMPARE(canvas()->wndItems().size(), shown);
    QCOMPARE(waitForBodies(1522, 2).size(), 2);

    // Both answered, and a read of north made after the answers (their
    // late answers have the walls read again) shows what the manager holds.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1522), 0, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(data()->wndAskCount(kNorth), 0, kStateWaitMs);
    using Record = PageTestFixture::Record;
    QVERIFY(m_fixture.settle(Record::Kept));
    QVERIFY(readsSettled());
    watch.stop();
    QCOMPARE(fewerSeen, 0);

    QJsonArray held;
    const QJsonArray screens =
        m_manager.command(QStringLiteral("getInstallation"), {{"kind", "screens"}}).value("installation").toArray();
    for (const QJsonValue& value : screens) {
        if (value.toObject().value("scrnID").toVariant().toLongLong() == kNorth)
            held = value.toObject().value("wndInfo").toArray();
    }
    QSet<qint64> heldIds;
    QSet<int> indexes;
    QSet<int> layers;
    for (const QJsonValue& value : held) {
        const QJsonObject wnd = value.toObject();
        heldIds << wnd.value("wndID").toVariant().toLongLong();
        indexes << wnd.value("index").toInt();
        layers << wnd.value("layer").toInt();
    }
    QCOMPARE(held.size(), before + 2);
    QCOMPARE(indexes.size(), before + 2);
    QCOMPARE(layers.size(), before + 2);
    // The canvas shows what the manager holds, none of it awaited any more.
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->wndItems().size(), before + 2, kStateWaitMs);
    QSet<qint64> shownIds;
    QSet<int> shownIndexes;
    for (const sScrnWnd& wnd : data()->getScrnWnd(kNorth)) {
        shownIds << wnd.wndID;
        shownIndexes << wnd.index;
        QVERIFY(!data()->isWndAwaited(kNorth, wnd.wndID));
        QVERIFY(canvas()->findWnd(wnd.wndID));
    }
    QCOMPARE(shownIds, heldIds);
    QCOMPARE(shownIndexes, indexes);
}

// The manager answers 3 s late, past the 2 s wait of a window's creation.
// The drop costs the operator that one wait: the creation's late answer has
// the list of walls (1554) read again, as another client's push of it
// would, but that re-read is the client's own and the GUI thread never
// waits for it (nor for anything else it brings). Counted, not timed.
void tst_WallPage::lateDropAnswerWaitsForNothing()
{
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.setReplyDelay(3000));
    QVERIFY(m_manager.clearFrames());

    const double scale = data()->getCurScrnScale();
    dropSignal(kSignalA, QPoint(int(1400 * scale), int(200 * scale))); // returns when its wait has passed
    QCOMPARE(COpenRequests::getInstance().openCount(1522), 1);
    const quint64 waitsBefore = CAutoSync::getInstance().waitCount();

    // The late answer comes, and the re-reads it brings are answered too:
    // the list read the answer itself brings reaches the manager after the
    // answer left it (3 s after the creation came, on the manager's clock),
    // whatever the wait's own re-read did before.
    const QList<QJsonObject> created = waitForBodies(1522);
    QCOMPARE(created.size(), 1);
    const double answeredAtMs = m_manager.frames(1522).value(0).value("timeMs").toDouble() + 3000;
    auto readAfterAnswer = [&] {
        for (const QJsonObject& frame : m_manager.frames(1554)) {
            if (frame.value("timeMs").toDouble() >= answeredAtMs)
                return true;
        }
        return false;
    };
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1522), 0, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(readAfterAnswer(), kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1554), 0, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(data()->wndAskCount(kNorth), 0, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    QCOMPARE(CAutoSync::getInstance().waitCount(), waitsBefore);
    // The window dropped is the one the manager holds and the canvas shows.
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->wndItems().size(), 3, kStateWaitMs);
    QVERIFY(m_manager.setReplyDelay(0));
}

// The manager answers 3 s late, past the 2 s wait of a loop start or stop;
// the operator starts "rounds" and stops it `gapMs` later. The wall's
// description read when the start's wait passed is taken by the manager
// before the stop reaches it and answered after the stop was pressed: it
// never draws the loop running again.
void tst_WallPage::slowLoopStopIsNeverUndone_data()
{
    QTest::addColumn<int>("gapMs"); // from the start to the stop
    QTest::newRow("2 s") << 2000;
    QTest::newRow("5 s") << 5000;
}

void tst_WallPage::slowLoopStopIsNeverUndone()
{
    QFETCH(int, gapMs);
    QVERIFY(enterWithTwoLoops(false));
    QVERIFY(m_manager.setReplyDelay(3000));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(northLoopRow(0));
    QElapsedTimer sinceStart;
    sinceStart.start();
    QTest::mouseClick(northLoopRow(0)->button(), Qt::LeftButton);
    QCOMPARE(data()->getCurLoop(kNorth), kLoop);
    // The gap between the operator's start and stop is the case's input.
    const qint64 leftMs = gapMs - sinceStart.elapsed();
    if (leftMs > 0)
        QTest::qWait(int(leftMs));
    QVERIFY(northLoopRow(0));
    QTest::mouseClick(northLoopRow(0)->button(), Qt::LeftButton);
    QCOMPARE(data()->getCurLoop(kNorth), qint64(0));

    // Looked at every few milliseconds: the model, and the row once it was
    // drawn stopped.
    int runningSeen = 0;
    bool rowStopped = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        ListWidget* loops = page()->sceneWidget()->loopWidget()->loopList();
        auto* row = loops->count() == 2 ? qobject_cast<CLoopItemWidget*>(loops->itemWidget(loops->item(0))) : nullptr;
        if (data()->getCurLoop(kNorth) != 0)
            ++runningSeen;
        if (row && !row->isStart())
            rowStopped = true;
        else if (row && rowStopped)
            ++runningSeen;
    });
    watch.start(5);
    QCOMPARE(waitForBodies(1546, 2).size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1546), 0, kStateWaitMs);
    using Record = PageTestFixture::Record;
    QVERIFY(m_fixture.settle(Record::Kept)); // the re-reads asked
    QVERIFY(m_fixture.settle(Record::Kept)); // and answered
    QVERIFY(readsSettled());
    QVERIFY(m_manager.frameCount(1502) >= 1);
    watch.stop();
    QVERIFY(rowStopped);
    QCOMPARE(runningSeen, 0);
    QVERIFY(northLoopRow(0));
    QVERIFY(!northLoopRow(0)->isStart());
    QTRY_VERIFY_WITH_TIMEOUT(!frame()->loopTip()->isVisible(), kStateWaitMs);
}

// The manager answers 3 s late. A read of north is on its way (another
// client changed a window) when the operator moves window 1101 or closes
// 1102: the read's answer, taken by the manager before the change, does
// not put the window back; a read made after the change's patience passed
// shows what the manager holds, which is what was asked.
void tst_WallPage::slowMoveAndCloseStayAsAsked_data()
{
    QTest::addColumn<bool>("close"); // else a move
    QTest::newRow("move") << false;
    QTest::newRow("close") << true;
}

void tst_WallPage::slowMoveAndCloseStayAsAsked()
{
    QFETCH(bool, close);
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.setReplyDelay(3000));
    QVERIFY(m_manager.clearFrames());
    const ReplyCount descriptions(11502);
    QVERIFY(m_manager.sendFrame(
        21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", 1524}, {"scrnID", kNorth}}}}));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 1, kStateWaitMs); // the manager took the read
    if (close) {
        canvas()->onDeleteWnd(1102);
    } else {
        canvas()->onCurWndChanged(1101);
        toolBar()->edit(CScrnToolWidget::e_edit_x)->setText(QStringLiteral("100"));
    }
    QCOMPARE(waitForBodies(close ? 1523 : 1524).size(), 1);
    auto asAsked = [&] {
        if (close)
            return !data()->getScrnWnd(kNorth, 1102) && !canvas()->findWnd(1102);
        const std::optional<sScrnWnd> wnd = data()->getScrnWnd(kNorth, 1101);
        const CScrnWndWidget* item = canvas()->findWnd(1101);
        // The window was at x 0 before: drawn where it was asked, within a pixel.
        return wnd && qRound(wnd->curPos.x()) == 100 && item
               && qAbs(item->geometry().x() - qRound(100 * data()->getCurScrnScale())) <= 1;
    };
    QVERIFY(asAsked());
    int undoneSeen = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!asAsked())
            ++undoneSeen;
    });
    watch.start(5);
    // The read taken before the change is answered (and drawn), then
    // nothing is out any more.
    QTRY_VERIFY_WITH_TIMEOUT(descriptions.count() >= 1, kStateWaitMs);
    using Record = PageTestFixture::Record;
    // Open requests are kept: the read the change's patience brings may be
    // on its way at any of these points, and its answer settles the change.
    const auto kept = LinkSettle::Open::Kept;
    QVERIFY(m_fixture.settle(Record::Kept, kept));
    QVERIFY(readsSettled());
    // A read made now does not settle the change yet (no answer of it
    // comes: only its code's patience does)...
    (void)CScrnWidgetJob(data()).getSingleScrnInfo(kNorth, false);
    QTRY_VERIFY_WITH_TIMEOUT(descriptions.count() >= 2, kStateWaitMs);
    QVERIFY(m_fixture.settle(Record::Kept, kept));
    QVERIFY(readsSettled());
    QVERIFY(asAsked());
    // ...the read made once it passed (the wall is read again then) shows
    // the change the manager holds.
    QTRY_COMPARE_WITH_TIMEOUT(data()->wndAskCount(kNorth), 0, kStateWaitMs);
    QVERIFY(m_fixture.settle(Record::Kept, kept));
    QVERIFY(readsSettled());
    watch.stop();
    QCOMPARE(undoneSeen, 0);
    QVERIFY(asAsked());
    QCOMPARE(canvas()->wndItems().size(), close ? 1 : 2);
}

// The manager answers 3 s late. Window 1102 was dragged over 1101, and the
// read of north that the move's patience brings is on its way, taken by
// the manager before the operator restacks the windows (the lower one
// raised, or the upper one lowered, from the tool bar or the window menu)
// and answered after it. Looked at on every restacking of the canvas, the
// windows stay stacked as pressed until a read written after the press
// shows what the manager holds, which is that stacking.
void tst_WallPage::slowLayerPressStaysAsPressed_data()
{
    QTest::addColumn<qint64>("wndID");
    QTest::addColumn<int>("toolButton"); // -1: the window menu's entry
    QTest::addColumn<QString>("menuEntry");
    QTest::newRow("tool bar: layer up") << qint64(1101) << int(CScrnToolWidget::e_move_up) << QString();
    QTest::newRow("tool bar: layer down") << qint64(1102) << int(CScrnToolWidget::e_move_down) << QString();
    QTest::newRow("menu: top") << qint64(1101) << -1 << CScrnViewWidget::tr("置顶");
    QTest::newRow("menu: bottom") << qint64(1102) << -1 << CScrnViewWidget::tr("置底");
}

void tst_WallPage::slowLayerPressStaysAsPressed()
{
    QFETCH(qint64, wndID);
    QFETCH(int, toolButton);
    QFETCH(QString, menuEntry);
    QVERIFY(enterSettled());
    COpenRequests::getInstance().setRenewTimings(kShortPatienceMs, kStateWaitMs);
    const auto restore = qScopeGuard([this] {
        COpenRequests::getInstance().setRenewTimings(-1, -1);
        m_manager.clearReply(1502);
        m_manager.release(1502);
        m_manager.setReplyDelay(0);
    });
    QVERIFY(m_manager.setReplyDelay(3000));
    // The read the move brings answers from the wall as the manager took it.
    QVERIFY(m_manager.queueReply(1502, QJsonObject{{"installation", true}, {"hold", true}, {"readNow", true}}));
    QVERIFY(m_manager.clearFrames());
    const ReplyCount descriptions(11502);
    dragWindow(1102, QPoint(-30, -20));
    QCOMPARE(waitForBodies(1524).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 1, kStateWaitMs); // taken, held
    QVERIFY(selectWindow(wndID));
    const QList<qint64> before{1101, 1102};
    const QList<qint64> pressed{1102, 1101};
    QCOMPARE(drawnStacking(), before);

    int looks = 0;
    QList<QList<qint64>> undone;
    const RestackWatch watch(canvas(), [&] {
        ++looks;
        if (drawnStacking() != pressed)
            undone << drawnStacking();
    });
    if (toolButton >= 0) {
        CToolButton* button = toolBar()->toolButton(CScrnToolWidget::eToolBtn(toolButton));
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    } else {
        const std::unique_ptr<QMenu> menu(canvas()->buildWndMenu(wndID, E_Main_Ver));
        triggerEntry(*menu, menuEntry);
    }
    QCOMPARE(waitForBodies(1525).size(), 1);
    QCOMPARE(drawnStacking(), pressed);
    QVERIFY(looks > 0);

    // The read taken before the press is answered and drawn; a read written
    // after the press (its patience's) settles it.
    QCOMPARE(m_manager.release(1502), 1);
    QTRY_VERIFY_WITH_TIMEOUT(descriptions.count() >= 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(data()->wndAskCount(kNorth), 0, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    QVERIFY(descriptions.count() >= 2);
    QVERIFY2(undone.isEmpty(), qPrintable(QStringLiteral("%1 of %2 restackings drew another order")
                                              .arg(undone.size())
                                              .arg(looks)));
    QCOMPARE(drawnStacking(), pressed);
    int layer1101 = 0;
    int layer1102 = 0;
    for (const QJsonObject& wnd : managerWindows(m_manager, kNorth))
        (wnd.value("wndID").toInt() == 1101 ? layer1101 : layer1102) = wnd.value("layer").toInt();
    QVERIFY(layer1101 > layer1102);
    QVERIFY(data()->getWndLayer(kNorth, 1101) > data()->getWndLayer(kNorth, 1102));
}

// A creation whose answer never comes: the manager carried it out and its
// answer was lost (`held`), or the request itself never reached it. The
// window stays drawn, marked as awaited, until a read of the wall written
// after the creation's patience passed (the wall is read again then) tells
// what the manager holds: the window drawn as the manager's, or taken off
// the canvas with the operator told.
void tst_WallPage::lostCreationComesToTheManagersWord_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("answer lost") << true;
    QTest::newRow("request lost") << false;
}

void tst_WallPage::lostCreationComesToTheManagersWord()
{
    QFETCH(bool, held);
    QVERIFY(enterForCreation(held ? QJsonValue(QJsonObject{{"installation", true}, {"noreply", true}})
                                  : QJsonValue(QStringLiteral("noreply"))));
    ToastLog told;
    const QString notHeldText = CScrnViewWidget::tr("管理器上没有该窗口");
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    const qint64 wndID = dropNewWindow(); // its wait ran out
    QVERIFY(wndID != 0);
    QVERIFY(canvas()->findWnd(wndID));
    QVERIFY(data()->isWndAwaited(kNorth, wndID));
    QCOMPARE(managerWindowIds(m_manager, kNorth).contains(wndID), held);

    // Looked at every few milliseconds, as the canvas draws it: a window the
    // manager holds is never taken off; one it does not hold is never drawn
    // as held (its item marked as awaited until it goes).
    QVERIFY(canvas()->findWnd(wndID)->isAwaited());
    int takenOff = 0;
    int drawnAsHeld = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const CScrnWndWidget* item = canvas()->findWnd(wndID);
        if (held && !item)
            ++takenOff;
        if (!held && item && !item->isAwaited())
            ++drawnAsHeld;
    });
    watch.start(5);
    if (held) {
        QTRY_VERIFY_WITH_TIMEOUT(!data()->isWndAwaited(kNorth, wndID), kStateWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!canvas()->findWnd(wndID), kStateWaitMs);
    }
    const qint64 settledMs = sinceDrop.elapsed();
    QVERIFY2(settledMs <= 15000, qPrintable(QString::number(settledMs)));
    QVERIFY(readsSettled());
    watch.stop();
    QCOMPARE(takenOff, 0);
    QCOMPARE(drawnAsHeld, 0);
    QCOMPARE(data()->wndAskCount(kNorth), 0);
    QCOMPARE(told.told(notHeldText), held ? 0 : 1);
    // The canvas shows what the manager holds.
    QSet<qint64> shown;
    for (CScrnWndWidget* item : canvas()->wndItems())
        shown << item->getWndID();
    QCOMPARE(shown, managerWindowIds(m_manager, kNorth));
    qInfo("%s: settled %lld ms after the drop", held ? "answer lost" : "request lost", settledMs);
}

// A creation the manager holds, given up with its connection by a renewal
// soon after its wait ran out: the manager carries it out 3 s after the
// renewal (its push then reaches the new connection), or never. The window
// stays drawn as asked, marked as awaited, in every sample, until a read on
// the new connection written after the manager's push of it, or after the
// creation's patience, shows what the manager made of it: then it is drawn
// as the manager's, or taken off and told once.
void tst_WallPage::givenUpCreationWaitsForTheManager_data()
{
    QTest::addColumn<bool>("carriedOut");
    QTest::newRow("carried out 3 s later") << true;
    QTest::newRow("never carried out") << false;
}

void tst_WallPage::givenUpCreationWaitsForTheManager()
{
    QFETCH(bool, carriedOut);
    QVERIFY(enterForCreation(carriedOut ? QJsonValue(QJsonObject{{"installation", true}, {"hold", true}})
                                        : QJsonValue(QStringLiteral("noreply"))));
    ToastLog told;
    const QString notHeldText = CScrnViewWidget::tr("管理器上没有该窗口");
    const int patienceMs = COpenRequests::getInstance().patienceMs(1522);
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    const qint64 wndID = dropNewWindow(); // its wait ran out
    QVERIFY(wndID != 0);
    QVERIFY(data()->isWndAwaited(kNorth, wndID));
    QVERIFY(!managerWindowIds(m_manager, kNorth).contains(wndID));

    // Looked at every few milliseconds, as the canvas draws it: drawn and
    // marked until the manager carried it out; once its push came, the
    // mark may go.
    QVERIFY(canvas()->findWnd(wndID) && canvas()->findWnd(wndID)->isAwaited());
    bool pushed = false;
    int takenOff = 0;
    int unmarkedEarly = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        const CScrnWndWidget* item = canvas()->findWnd(wndID);
        if (carriedOut && !item)
            ++takenOff;
        if (item && !pushed && !item->isAwaited())
            ++unmarkedEarly;
    });
    watch.start(5);
    QSignalSpy renewed(CSender::getInstance().tcpClient(), &CTcpclient::sigLinkRenewed);
    const int links = m_manager.acceptedCount();
    CSender::getInstance().tcpClient()->renewLink(QStringLiteral("the test"));
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), 1, kStateWaitMs);
    QCOMPARE(m_manager.acceptedCount(), links + 1);
    QElapsedTimer sinceRenewal;
    sinceRenewal.start();
    if (carriedOut) {
        // The manager's own pace is the case's input.
        QTest::qWait(3000);
        QVERIFY(canvas()->findWnd(wndID) && canvas()->findWnd(wndID)->isAwaited());
        QVERIFY(data()->isWndAwaited(kNorth, wndID));
        pushed = true;
        QCOMPARE(m_manager.release(1522), 1);
        QTRY_VERIFY_WITH_TIMEOUT(managerWindowIds(m_manager, kNorth).contains(wndID), kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!data()->isWndAwaited(kNorth, wndID), kStateWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->findWnd(wndID) && !canvas()->findWnd(wndID)->isAwaited(), kStateWaitMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(!canvas()->findWnd(wndID), kStateWaitMs);
        const qint64 offMs = sinceDrop.elapsed();
        qInfo("never carried out: off %lld ms after the drop, %lld ms after the renewal (patience %d ms)", offMs,
              sinceRenewal.elapsed(), patienceMs);
        QVERIFY2(offMs >= patienceMs, qPrintable(QString::number(offMs)));
        QVERIFY2(offMs <= patienceMs + 5000, qPrintable(QString::number(offMs)));
    }
    // Past the creation's patience, every read answered: nothing changes.
    QTRY_VERIFY_WITH_TIMEOUT(sinceDrop.elapsed() > patienceMs + 1000, 2 * patienceMs + kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    watch.stop();
    QCOMPARE(takenOff, 0);
    QCOMPARE(unmarkedEarly, 0);
    QCOMPARE(data()->wndAskCount(kNorth), 0);
    QCOMPARE(told.told(notHeldText), carriedOut ? 0 : 1);
    QCOMPARE(canvas()->findWnd(wndID) != nullptr, carriedOut);
    QSet<qint64> shown;
    for (CScrnWndWidget* item : canvas()->wndItems())
        shown << item->getWndID();
    QCOMPARE(shown, managerWindowIds(m_manager, kNorth));
}

// A creation the manager never carries out (C), given up with its
// connection by a renewal before its patience passed; after the renewal the
// operator drops another window (D), which the manager answers at once and
// holds. D's answer says nothing of C: C leaves the canvas, told, once a
// read written after C's own patience shows the wall, and the next window
// is numbered from what the manager holds, as if C never was.
void tst_WallPage::givenUpCreationLeavesThoughALaterOneIsHeld()
{
    constexpr int kPatienceMs = 4000;
    COpenRequests::getInstance().setRenewTimings(kPatienceMs, kStateWaitMs);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    QVERIFY(enterForCreation(QJsonValue(QStringLiteral("noreply"))));
    ToastLog told;
    const QString notHeldText = CScrnViewWidget::tr("管理器上没有该窗口");
    const qint64 created = dropNewWindow(); // its wait ran out
    QVERIFY(created != 0);
    QVERIFY(data()->isWndAwaited(kNorth, created));
    QSignalSpy renewed(CSender::getInstance().tcpClient(), &CTcpclient::sigLinkRenewed);
    CSender::getInstance().tcpClient()->renewLink(QStringLiteral("the test"));
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), 1, kStateWaitMs);
    QElapsedTimer sinceRenewal;
    sinceRenewal.start();
    QVERIFY(canvas()->findWnd(created));

    // D, answered and held at once.
    const double scale = data()->getCurScrnScale();
    dropSignal(kSignalB, QPoint(int(1400 * scale), int(800 * scale)));
    QTRY_COMPARE_WITH_TIMEOUT(managerWindows(m_manager, kNorth).size(), 3, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1522), 0, kStateWaitMs);

    QTRY_VERIFY_WITH_TIMEOUT(!canvas()->findWnd(created), kPatienceMs + kStateWaitMs);
    const qint64 offMs = sinceRenewal.elapsed();
    qInfo("C off %lld ms after the renewal (patience %d ms)", offMs, kPatienceMs);
    QVERIFY2(offMs <= kPatienceMs + 5000, qPrintable(QString::number(offMs)));
    QTRY_COMPARE_WITH_TIMEOUT(told.told(notHeldText), 1, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    QCOMPARE(data()->wndAskCount(kNorth), 0);
    QSet<qint64> shown;
    for (CScrnWndWidget* item : canvas()->wndItems())
        shown << item->getWndID();
    QCOMPARE(shown, managerWindowIds(m_manager, kNorth));

    // The next window: the least index and the layer above the windows
    // the manager holds.
    QSet<int> indexes;
    int topLayer = 0;
    for (const QJsonObject& wnd : managerWindows(m_manager, kNorth)) {
        indexes << wnd.value("index").toInt();
        topLayer = qMax(topLayer, wnd.value("layer").toInt());
    }
    int freeIndex = 1;
    while (indexes.contains(freeIndex))
        ++freeIndex;
    dropSignal(kSignalA, QPoint(int(200 * scale), int(800 * scale)));
    const QList<QJsonObject> bodies = waitForBodies(1522, 3);
    QCOMPARE(bodies.size(), 3);
    QCOMPARE(bodies.last().value("index").toInt(), freeIndex);
    QCOMPARE(bodies.last().value("layer").toInt(), topLayer + 1);
    QTRY_COMPARE_WITH_TIMEOUT(managerWindows(m_manager, kNorth).size(), 4, kStateWaitMs);
    QCOMPARE(told.told(notHeldText), 1);
}

// The operator moves window 1101, closes 1102, or drops a new window; the
// manager holds the change, and the link is renewed soon after it was
// written (a creation's once its wait ran out). The manager never carries
// it out, or does 3 s after the new connection, within the change's
// patience or past it. Not carried out by the time a read after its
// patience shows the wall, the change is drawn back and the operator told;
// carried out later, it is drawn again and told as the operator's own
// change carried out late. Never told as another client's.
void tst_WallPage::givenUpWindowChangeIsToldAsTheOperatorsOwn_data()
{
    QTest::addColumn<int>("code"); // the change: a creation, close or move
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<int>("patienceMs");
    QTest::addColumn<bool>("drawnBack"); // before it is carried out
    QTest::newRow("move never carried out") << 1524 << false << 1500 << true;
    QTest::newRow("move carried out within its patience") << 1524 << true << 6000 << false;
    QTest::newRow("move carried out past its patience") << 1524 << true << 1500 << true;
    QTest::newRow("close never carried out") << 1523 << false << 1500 << true;
    QTest::newRow("close carried out past its patience") << 1523 << true << 1500 << true;
    QTest::newRow("creation carried out past its patience") << 1522 << true << 2500 << true;
}

void tst_WallPage::givenUpWindowChangeIsToldAsTheOperatorsOwn()
{
    QFETCH(int, code);
    QFETCH(bool, carriedOut);
    QFETCH(int, patienceMs);
    QFETCH(bool, drawnBack);
    COpenRequests::getInstance().setRenewTimings(patienceMs, kStateWaitMs);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    const QJsonObject held{{"installation", true}, {"hold", true}};
    if (code == 1522) {
        QVERIFY(enterForCreation(held));
    } else {
        QVERIFY(enter());
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
        QVERIFY(readsSettled());
        QVERIFY(m_manager.queueReply(code, held));
        QVERIFY(m_manager.clearFrames());
    }
    ToastLog told;
    QString notHeldText = CScrnViewWidget::tr("管理器上没有该窗口");
    QString lateText = CScrnViewWidget::tr("管理器最终打开了该窗口");
    if (code == 1523) {
        notHeldText = CScrnViewWidget::tr("管理器上仍有该窗口，未关闭");
        lateText = CScrnViewWidget::tr("管理器最终关闭了该窗口");
    } else if (code == 1524) {
        notHeldText = CScrnViewWidget::tr("管理器上该窗口不在新的位置");
        lateText = CScrnViewWidget::tr("管理器最终移动了该窗口");
    }
    const QString anotherClients = QStringLiteral("窗口数据已被修改");
    qint64 wndID = 0;
    if (code == 1522) {
        wndID = dropNewWindow(); // its wait ran out
    } else if (code == 1523) {
        wndID = 1102;
        canvas()->onDeleteWnd(wndID);
    } else {
        wndID = 1101;
        canvas()->onCurWndChanged(wndID);
        toolBar()->edit(CScrnToolWidget::e_edit_x)->setText(QStringLiteral("100"));
    }
    QVERIFY(wndID != 0);
    QCOMPARE(waitForBodies(code).size(), 1);
    // As asked or as before, as the canvas draws it and as the model holds
    // it: a window moved to x 100 from x 0; one closed gone, else there; one
    // created there, else gone.
    const double scale = data()->getCurScrnScale();
    auto drawnAsAsked = [&](bool asked) {
        const CScrnWndWidget* item = canvas()->findWnd(wndID);
        if (code == 1524)
            return item && qAbs(item->geometry().x() - qRound((asked ? 100 : 0) * scale)) <= 1;
        return (item != nullptr) == (asked == (code == 1522));
    };
    auto heldAsAsked = [&](bool asked) {
        const std::optional<sScrnWnd> wnd = data()->getScrnWnd(kNorth, wndID);
        if (code == 1524)
            return wnd && qRound(wnd->curPos.x()) == (asked ? 100 : 0);
        return wnd.has_value() == (asked == (code == 1522));
    };
    if (code != 1522)
        QVERIFY(drawnAsAsked(true) && heldAsAsked(true));
    // Looked at every few milliseconds: drawn back only once the operator
    // is told so.
    int backUntold = 0;
    int backSeen = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (drawnAsAsked(true))
            return;
        ++backSeen;
        told.poll();
        if (told.told(notHeldText) == 0)
            ++backUntold;
    });
    watch.start(5);
    QSignalSpy renewed(CSender::getInstance().tcpClient(), &CTcpclient::sigLinkRenewed);
    CSender::getInstance().tcpClient()->renewLink(QStringLiteral("the test"));
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), 1, kStateWaitMs);
    if (drawnBack) {
        QTRY_VERIFY_WITH_TIMEOUT(drawnAsAsked(false) && heldAsAsked(false), patienceMs + kStateWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(told.told(notHeldText), 1, kStateWaitMs);
    }
    if (carriedOut) {
        // The manager's own pace is the case's input.
        QTest::qWait(3000);
        QCOMPARE(m_manager.release(code), 1);
        QTRY_VERIFY_WITH_TIMEOUT(drawnAsAsked(true) && heldAsAsked(true), kStateWaitMs);
        if (drawnBack)
            QTRY_COMPARE_WITH_TIMEOUT(told.told(lateText), 1, kStateWaitMs);
    }
    // Past the change's patience, every read answered: nothing changes.
    QTRY_COMPARE_WITH_TIMEOUT(data()->wndAskCount(kNorth), 0, patienceMs + kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    watch.stop();
    QCOMPARE(backUntold, 0);
    QCOMPARE(backSeen > 0, drawnBack);
    QVERIFY(drawnAsAsked(carriedOut) && heldAsAsked(carriedOut));
    QCOMPARE(told.told(notHeldText), drawnBack ? 1 : 0);
    QCOMPARE(told.told(lateText), carriedOut && drawnBack ? 1 : 0);
    QCOMPARE(told.told(anotherClients), 0);
    QSet<qint64> shown;
    for (CScrnWndWidget* item : canvas()->wndItems())
        shown << item->getWndID();
    QCOMPARE(shown, managerWindowIds(m_manager, kNorth));
}

// A recall given up with its connection by a renewal soon after its wait
// ran out; then the manager carries it out, or another client recalls a
// preset on the same wall or moves a window there, or both in turn. A push
// names only the code and the wall: the read of the wall after it tells the
// operator's own recall from another client's, judged against every
// command of his that could have made the wall it shows: every recall of
// his given up on that wall (an earlier one given up too, with an earlier
// connection, that the manager never carried out), and his next recall,
// made after the push and before that read. The own is taken quietly as
// its late answer (also after another client's push was told); another
// client's change is told once, as such, also when the operator's next
// recall was answered before it. The canvas ends on what the manager holds.
void tst_WallPage::givenUpRecallTellsAnotherClientsApart_data()
{
    QTest::addColumn<bool>("oursCarriedOut");
    QTest::addColumn<int>("otherSync"); // another client's change pushed first (0: none)
    QTest::addColumn<bool>("earlierGivenUp"); // an earlier recall given up first, never carried out
    QTest::addColumn<int>("ourNext"); // the operator's next recall: 0 none, 1 after the push, 2 before it
    QTest::addColumn<QString>("toldText");
    QTest::addColumn<int>("toldCount");
    const QString presetModified = QStringLiteral("场景已被修改");
    QTest::newRow("ours carried out") << true << 0 << false << 0 << presetModified << 0;
    QTest::newRow("another client's recall") << false << 1505 << false << 0 << presetModified << 1;
    QTest::newRow("another client's move") << false << 1524 << false << 0 << QStringLiteral("窗口数据已被修改") << 1;
    QTest::newRow("another client's recall, then ours carried out") << true << 1505 << false << 0 << presetModified
                                                                    << 1;
    QTest::newRow("ours carried out, our next recall before the read") << true << 0 << false << 1 << presetModified
                                                                       << 0;
    QTest::newRow("another client's recall after our next recall") << false << 1505 << false << 2 << presetModified
                                                                   << 1;
    QTest::newRow("the later of two given up carried out") << true << 0 << true << 0 << presetModified << 0;
}

void tst_WallPage::givenUpRecallTellsAnotherClientsApart()
{
    QFETCH(bool, oursCarriedOut);
    QFETCH(int, otherSync);
    QFETCH(bool, earlierGivenUp);
    QFETCH(int, ourNext);
    QFETCH(QString, toldText);
    QFETCH(int, toldCount);
    QVERIFY(enterWithNoon());
    const ToastLog told;
    const QJsonArray noon{window(1511, kSignalA, QRect(0, 0, 960, 1080), 1)};
    const QJsonArray morning{window(1501, kSignalB, QRect(0, 0, 1920, 1080), 1)};
    QSignalSpy renewed(CSender::getInstance().tcpClient(), &CTcpclient::sigLinkRenewed);
    // Ours asks "noon" when carried out, else "morning"; another client's
    // recall, an earlier recall of ours and our next one the other one.
    const qint64 ours = oursCarriedOut ? kNoon : 501;
    const qint64 theOther = oursCarriedOut ? 501 : kNoon;
    if (earlierGivenUp) {
        QVERIFY(m_manager.queueReply(1505, QStringLiteral("noreply")));
        page()->sceneWidget()->applyScene(theOther); // its wait ran out
        CSender::getInstance().tcpClient()->renewLink(QStringLiteral("the test"));
        QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), 1, kStateWaitMs);
        renewed.clear();
    }
    QVERIFY(m_manager.queueReply(1505, oursCarriedOut
                                           ? QJsonValue(QJsonObject{{"installation", true}, {"hold", true}})
                                           : QJsonValue(QStringLiteral("noreply"))));
    QVERIFY(m_manager.clearFrames());
    page()->sceneWidget()->applyScene(ours); // its wait ran out
    QCOMPARE(m_manager.frameCount(1505), 1);
    CSender::getInstance().tcpClient()->renewLink(QStringLiteral("the test"));
    QTRY_COMPARE_WITH_TIMEOUT(renewed.size(), 1, kStateWaitMs);
    // (Settling the link here would forget the commands given up.)
    QVERIFY(canvas()->findWnd(1101));
    auto shown = [this] {
        QSet<qint64> ids;
        for (CScrnWndWidget* item : canvas()->wndItems())
            ids << item->getWndID();
        return ids;
    };
    if (ourNext == 2) {
        // Answered at once; then another client's recall brings the same
        // windows, which this recall, answered before that push, did not make.
        page()->sceneWidget()->applyScene(theOther);
        QTRY_VERIFY_WITH_TIMEOUT(managerWindowIds(m_manager, kNorth).contains(theOther == kNoon ? 1511 : 1501),
                                 kStateWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(shown(), managerWindowIds(m_manager, kNorth), kStateWaitMs);
    }
    if (otherSync != 0) {
        const QJsonArray other = otherSync == 1505 ? (oursCarriedOut ? morning : noon)
                                                   : QJsonArray{window(1101, kSignalA, QRect(0, 540, 960, 540), 1),
                                                                window(1102, kSignalB, QRect(960, 540, 960, 540), 2)};
        QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"},
                                                           {"record", screen(kNorth, "north", {}, other)},
                                                           {"syncType", otherSync},
                                                           {"scrnID", kNorth}}));
        QTRY_COMPARE_WITH_TIMEOUT(told.told(toldText), 1, kStateWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(shown(), managerWindowIds(m_manager, kNorth), kStateWaitMs);
    }
    if (oursCarriedOut)
        QCOMPARE(m_manager.release(1505), 1);
    if (ourNext == 1) {
        // The push is taken on the socket thread; the read it brings waits
        // for the GUI thread, which the next recall holds until answered:
        // that read is written after it.
        QElapsedTimer taking;
        taking.start();
        while (COpenRequests::getInstance().ownPushesWaiting() == 0 && taking.elapsed() < kStateWaitMs)
            QThread::msleep(1);
        QCOMPARE(COpenRequests::getInstance().ownPushesWaiting(), 1);
        page()->sceneWidget()->applyScene(theOther); // answered at once
    }
    const bool endsOnNoon = (oursCarriedOut && ourNext != 1) || (!oursCarriedOut && otherSync == 1505);
    QTRY_COMPARE_WITH_TIMEOUT(managerWindowIds(m_manager, kNorth).contains(1511), endsOnNoon, kStateWaitMs);
    const QSet<qint64> held = managerWindowIds(m_manager, kNorth);
    QTRY_COMPARE_WITH_TIMEOUT(shown(), held, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    QCoreApplication::processEvents();
    QCOMPARE(shown(), held);
    QCOMPARE(told.told(toldText), toldCount);
    QCOMPARE(told.told(QStringLiteral("场景已被修改")) + told.told(QStringLiteral("窗口数据已被修改")), toldCount);
}

namespace {

// Holds the socket thread inside the fan-out of a push of syncType
// kHoldMarker until released, so that a test can queue work behind it in a
// known order.
class SocketThreadHold : public IObserver
{
public:
    static constexpr int kHoldMarker = 98765;
    void responseData(int cmd, void* pData, int res) override
    {
        Q_UNUSED(res);
        const auto* push = recordOf<server_send2host_syncCommand>(cmd, pData);
        if (!push || push->syncType != kHoldMarker)
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }
    bool waitHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(kStateWaitMs), [this] { return m_held; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

} // namespace

// The link goes (a renewal) between the hand-over of a window's move and its
// write: its frame is dropped, and no answer would ever tell of it (a move
// has none). It is taken back at once as not sent, told so, and the wall is
// read again: the canvas shows the window where the manager holds it.
void tst_WallPage::droppedMoveIsToldNotSent()
{
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    closeToasts();
    ToastLog told;
    QSignalSpy withdrawn(&COpenRequests::getInstance(), &COpenRequests::withdrawn);
    SocketThreadHold hold;
    CObserverContainer::getInstance().addObserver(&hold);
    auto removeHold = qScopeGuard([&hold] {
        hold.release();
        CObserverContainer::getInstance().removeObserver(&hold);
    });
    const ReplyCount descriptions(11502);
    const int readsBefore = descriptions.count();
    // The socket thread held: the renewal and the move queue behind it, in
    // that order.
    QVERIFY(m_manager.sendFrame(
        21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", SocketThreadHold::kHoldMarker}}}}));
    QVERIFY(hold.waitHeld());
    CSender::getInstance().tcpClient()->renewLink(QStringLiteral("the test"));
    canvas()->onCurWndChanged(1101);
    toolBar()->edit(CScrnToolWidget::e_edit_x)->setText(QStringLiteral("100"));
    QCOMPARE(data()->wndAskCount(kNorth), 1);
    hold.release();

    QTRY_COMPARE_WITH_TIMEOUT(withdrawn.size(), 1, kStateWaitMs);
    QCOMPARE(withdrawn.first().at(0).toInt(), int(host_set_wndpos));
    const QString notSent =
        CNotSentTip::textFor(host_set_wndpos, withdrawn.first().at(3).toJsonObject(), QString());
    QTRY_VERIFY2_WITH_TIMEOUT(told.seen().contains(notSent), qPrintable(told.seen().join('|')), kStateWaitMs);
    // The wall is read again on the new connection, and shows the window
    // where the manager holds it.
    QTRY_VERIFY_WITH_TIMEOUT(descriptions.count() > readsBefore, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    QCOMPARE(m_manager.frameCount(1524), 0);
    QCOMPARE(data()->wndAskCount(kNorth), 0);
    const std::optional<sScrnWnd> wnd = data()->getScrnWnd(kNorth, 1101);
    QVERIFY(wnd);
    QCOMPARE(qRound(wnd->curPos.x()), 0);
    QCOMPARE(told.told(notSent), 1);
}

// The manager refuses a creation 3 s late, after its 2 s wait: the window
// leaves the canvas as the refusal comes and never comes back, and the next
// drop is numbered as if it never was.
void tst_WallPage::lateRefusedCreationLeavesAtOnce()
{
    QVERIFY(enterForCreation(QJsonObject{{"reply", QJsonObject{{"res", -1}}}, {"delayMs", 3000}}));
    // A refusal reaches no observer: the book tells it.
    QSignalSpy refusals(&COpenRequests::getInstance(), &COpenRequests::lateAnswered);
    const qint64 wndID = dropNewWindow(); // its wait ran out
    QVERIFY(wndID != 0);
    const QJsonObject first = waitForBodies(1522).value(0);
    QCOMPARE(first.value("index").toInt(), 3);
    QCOMPARE(first.value("layer").toInt(), 3);

    // Looked at every few milliseconds once the refusal came: never drawn.
    QElapsedTimer sinceRefusal;
    int drawnAfter = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (refusals.isEmpty())
            return;
        if (!sinceRefusal.isValid())
            sinceRefusal.start();
        if (sinceRefusal.elapsed() > 1000 && (canvas()->findWnd(wndID) || data()->getScrnWnd(kNorth, wndID)))
            ++drawnAfter;
    });
    watch.start(5);
    QTRY_VERIFY_WITH_TIMEOUT(!refusals.isEmpty(), kStateWaitMs);
    QCOMPARE(refusals.first().at(3).toInt(), -1);
    QTRY_VERIFY_WITH_TIMEOUT(!canvas()->findWnd(wndID), 1000);
    QVERIFY(!data()->getScrnWnd(kNorth, wndID));
    // The late refusal has the wall read again: still gone.
    using Record = PageTestFixture::Record;
    QVERIFY(m_fixture.settle(Record::Kept));
    QVERIFY(readsSettled());
    // Left and shown again: still gone.
    QVERIFY(clickWall(kSouth));
    QVERIFY(waitShown(kSouth));
    QVERIFY(clickWall(kNorth));
    QVERIFY(waitShown(kNorth));
    QVERIFY(readsSettled());
    watch.stop();
    QCOMPARE(drawnAfter, 0);
    QVERIFY(!canvas()->findWnd(wndID));
    QCOMPARE(data()->wndAskCount(kNorth), 0);

    // The next drop counts only what the manager holds.
    QVERIFY(m_manager.clearFrames());
    const double scale = data()->getCurScrnScale();
    dropSignal(kSignalB, QPoint(int(1400 * scale), int(200 * scale)));
    const QJsonObject next = waitForBodies(1522).value(0);
    QCOMPARE(next.value("index").toInt(), 3);
    QCOMPARE(next.value("layer").toInt(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(managerWindows(m_manager, kNorth).size(), 3, kStateWaitMs);
    QCOMPARE(canvas()->wndItems().size(), 3);
}

// A drop waits its turn behind a creation whose answer the manager holds
// 20 s (and every answer behind it); 15 s after it was asked it is
// withdrawn, never sent, and told so:
// its window leaves the canvas at once and never comes back, while the one
// held stays.
void tst_WallPage::withdrawnCreationLeavesAtOnce()
{
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    QVERIFY(readsSettled());
    // Carried out at once, answered 20 s late; the manager answers one
    // request after another, so nothing written after it is answered before.
    QVERIFY(m_manager.queueReply(1522, QJsonObject{{"installation", true}, {"readNow", true}, {"delayMs", 20000}}));
    QVERIFY(m_manager.ok(QStringLiteral("setOrdered")));
    QVERIFY(m_manager.clearFrames());
    QSignalSpy withdrawn(&COpenRequests::getInstance(), &COpenRequests::withdrawn);
    const double scale = data()->getCurScrnScale();
    dropSignal(kSignalA, QPoint(int(1400 * scale), int(200 * scale)));
    dropSignal(kSignalB, QPoint(int(200 * scale), int(800 * scale)));
    qint64 heldID = 0;
    qint64 waitingID = 0;
    for (const sScrnWnd& wnd : data()->getScrnWnd(kNorth)) {
        if (wnd.signalID == kSignalA && wnd.wndID != 1101)
            heldID = wnd.wndID;
        else if (wnd.signalID == kSignalB && wnd.wndID != 1102)
            waitingID = wnd.wndID;
    }
    QVERIFY(heldID != 0 && waitingID != 0);
    QCOMPARE(m_manager.frameCount(1522), 1); // the second waits its turn

    QElapsedTimer sinceWithdrawn;
    int drawnAfter = 0;
    int heldTakenOff = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!canvas()->findWnd(heldID))
            ++heldTakenOff;
        if (withdrawn.isEmpty())
            return;
        if (!sinceWithdrawn.isValid())
            sinceWithdrawn.start();
        if (sinceWithdrawn.elapsed() > 1000 && canvas()->findWnd(waitingID))
            ++drawnAfter;
    });
    watch.start(5);
    QTRY_COMPARE_WITH_TIMEOUT(withdrawn.count(), 1, 2 * COpenRequests::kWithdrawAfterMs);
    QTRY_VERIFY_WITH_TIMEOUT(!canvas()->findWnd(waitingID), 1000);
    QVERIFY(!data()->getScrnWnd(kNorth, waitingID));
    // The one held is answered, and the reads it brings are answered.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(1522), 0, 30000);
    using Record = PageTestFixture::Record;
    QVERIFY(m_fixture.settle(Record::Kept));
    QVERIFY(readsSettled());
    watch.stop();
    QCOMPARE(drawnAfter, 0);
    QCOMPARE(heldTakenOff, 0);
    QCOMPARE(m_manager.frameCount(1522), 1);
    QSet<qint64> shown;
    for (CScrnWndWidget* item : canvas()->wndItems())
        shown << item->getWndID();
    QCOMPARE(shown, managerWindowIds(m_manager, kNorth));
    QVERIFY(!data()->isWndAwaited(kNorth, heldID));
}

// A read of the wall's OSD switch is held 4 s; half a second after it went
// out the operator turns the OSD off in its dialog and the manager answers
// the switch at once. From then on the dialog's switch, the model and the
// page's banner show it off, as the manager holds it: the held read's
// answer, taken before the switch, never turns it back on.
void tst_WallPage::heldSwitchReadNeverTurnsTheOsdBackOn()
{
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(true, true)}}));
    QVERIFY(enter());
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->osdWidget() && canvas()->osdWidget()->isVisible(), kStateWaitMs);
    QVERIFY(readsSettled());
    CScrnOSDSetDlg dlg(data());
    // As the tool bar opens it.
    connect(&dlg, &CScrnOSDSetDlg::SigScrnOSDSwitched, toolBar(), &CScrnToolWidget::sigCurScrnOSDSwitched);
    QVERIFY(dlg.InitOSDParam(0));
    dlg.show();
    auto* osdSwitch = dlg.findChild<QCheckBox*>();
    QVERIFY(osdSwitch);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isInit() && osdSwitch->isEnabled() && osdSwitch->isChecked(), kStateWaitMs);
    QVERIFY(m_fixture.settle());
    QVERIFY(readsSettled());

    const ReplyCount switchReads(11542);
    const ReplyCount switched(11537);
    QVERIFY(m_manager.queueReply(1542, QJsonObject{{"installation", true}, {"readNow", true}, {"delayMs", 4000}}));
    (void)CScrnOSDWidgetJob().getScrnOSDEnable(kNorth);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1542), 1, kStateWaitMs);
    QTest::qWait(500); // the operator's pace is the case's input
    auto managerOsd = [this] {
        const QJsonArray screens = m_manager.command(QStringLiteral("getInstallation"), {{"kind", "screens"}})
                                       .value("installation")
                                       .toArray();
        for (const QJsonValue& value : screens) {
            if (value.toObject().value("scrnID").toVariant().toLongLong() == kNorth)
                return value.toObject().value("osdEnable").toBool();
        }
        return true;
    };
    int onSeen = 0;
    int looks = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (switched.count() == 0)
            return;
        ++looks;
        const bool bannerShown = canvas()->osdWidget() && canvas()->osdWidget()->isVisible();
        if (osdSwitch->isChecked() || data()->isScrnOSDEnable(kNorth) || bannerShown)
            ++onSeen;
    });
    watch.start(5);
    QTest::mouseClick(osdSwitch, Qt::LeftButton);
    QCOMPARE(switched.count(), 1); // answered within its wait
    QVERIFY(!managerOsd());
    QVERIFY(!osdSwitch->isChecked());
    QVERIFY(!data()->isScrnOSDEnable(kNorth));
    QTRY_VERIFY_WITH_TIMEOUT(!canvas()->osdWidget() || !canvas()->osdWidget()->isVisible(), 1000);
    // The held read's answer comes, then the reads after the switch.
    QTRY_VERIFY_WITH_TIMEOUT(switchReads.count() >= 2, 2 * kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    watch.stop();
    QVERIFY(looks > 0);
    QCOMPARE(onSeen, 0);
    QVERIFY(!managerOsd());
    dlg.close();
}

void tst_WallPage::mainRoad()
{
    QVERIFY(enter());
    QCOMPARE(data()->getCurScrnID(), kNorth);
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    QVERIFY(m_manager.clearFrames());

    // The tree's payload dropped on the free top-right cell opens a window.
    const double scale = data()->getCurScrnScale();
    dropSignal(kSignalA, QPoint(int(1400 * scale), int(200 * scale)));
    const QList<QJsonObject> created = waitForBodies(1522);
    QCOMPARE(created.size(), 1);
    QCOMPARE(created[0].value("signalID").toVariant().toLongLong(), kSignalA);
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->wndItems().size(), 3, kStateWaitMs);

    // X edit of the lowest window, then one layer up.
    canvas()->onCurWndChanged(1101);
    toolBar()->edit(CScrnToolWidget::e_edit_x)->setText(QStringLiteral("100"));
    const QList<QJsonObject> moved = waitForBodies(1524);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved[0].value("x").toInt(), 100);
    CToolButton* up = toolBar()->toolButton(CScrnToolWidget::e_move_up);
    QVERIFY(up->isEnabled());
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(waitForBodies(1525).size(), 1);
    QCOMPARE(data()->getWndLayer(kNorth, 1101), 2);

    // Save the wall as the proposed "场景001".
    QVERIFY(m_manager.clearFrames());
    QString proposed;
    QTimer accept;
    connect(&accept, &QTimer::timeout, this, [&] {
        if (auto* dlg = qobject_cast<CSaveSceneDlg*>(QApplication::activeModalWidget())) {
            QString name;
            bool osd = true;
            bool pic = true;
            dlg->GetSceneParamData(name, osd, pic);
            proposed = name;
            dlg->onOK();
        }
    });
    accept.start(20);
    QTest::mouseClick(toolBar()->saveButton(), Qt::LeftButton);
    accept.stop();
    QCOMPARE(proposed, QStringLiteral("场景001"));
    const QList<QJsonObject> saved = waitForBodies(1506);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0].value("name").toString(), QStringLiteral("场景001"));
    QCOMPARE(saved[0].value("wndInfo").toArray().size(), 3);
    const QJsonArray lines = saved[0].value("splitLine").toArray();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].toObject().value("direction").toInt(), 1); // horizontal first
    QCOMPARE(saved[0].value("saveOSD").toBool(), false);
    QCOMPARE(saved[0].value("saveBasemap").toBool(), false);
    QTRY_COMPARE_WITH_TIMEOUT(codes({1506, 1503}).mid(0, 2), (QList<int>{1506, 1503}), kStateWaitMs);

    // Double-click the new preset: it is applied and the canvas shows it.
    CTreeView* presets = page()->sceneWidget()->treeView();
    QModelIndex row;
    QTRY_VERIFY_WITH_TIMEOUT((row = presets->model()
                           ->match(presets->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("场景001"), 1,
                                   Qt::MatchExactly | Qt::MatchRecursive)
                           .value(0))
                    .isValid(), kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
    presets->scrollTo(row);
    const QPoint at = presets->visualRect(row).center();
    QTest::mouseClick(presets->viewport(), Qt::LeftButton, Qt::NoModifier, at); // the view needs the press first
    QTest::mouseDClick(presets->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QList<QJsonObject> applied = waitForBodies(1505);
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied[0].value("sceneID").toVariant().toLongLong(),
             saved[0].value("sceneID").toVariant().toLongLong());
    QTRY_COMPARE_WITH_TIMEOUT(canvas()->wndItems().size(), 3, kStateWaitMs);

    // Start the loop: the editing locks, the tip names it, pushes redraw.
    page()->sceneWidget()->switchToLoop();
    ListWidget* loops = page()->sceneWidget()->loopWidget()->loopList();
    QTRY_VERIFY_WITH_TIMEOUT(loops->count() > 0, kStateWaitMs);
    auto* item = qobject_cast<CLoopItemWidget*>(loops->itemWidget(loops->item(0)));
    QVERIFY(item);
    QVERIFY(m_manager.clearFrames());
    QTest::mouseClick(item->button(), Qt::LeftButton);
    const QList<QJsonObject> started = waitForBodies(1546);
    QVERIFY(!started.isEmpty());
    QCOMPARE(started.last().value("open").toBool(), true);
    QCOMPARE(started.last().value("loopID").toVariant().toLongLong(), kLoop);
    QTRY_VERIFY_WITH_TIMEOUT(data()->isCurLoopStart(), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!toolBar()->saveButton()->isEnabled(), kStateWaitMs);
    QVERIFY(!presets->isEnabled());
    CLoopTipsWidget* tip = page()->scrnWidget()->mainWidget()->loopTip();
    QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), kStateWaitMs);
    QCOMPARE(tip->text(), QStringLiteral("正在轮巡: rounds"));
    // The loop's preset "morning" (one window) arrives pushed and is drawn.
    QTRY_VERIFY_WITH_TIMEOUT(canvas()->wndItems().size() == 1 && canvas()->findWnd(1501), kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
    dropSignal(kSignalB, QPoint(20, 20));
    QTest::qWait(200);
    QCOMPARE(m_manager.frameCount(1522), 0);

    // Stop from the tip.
    QTest::mouseClick(tip->stopButton(), Qt::LeftButton);
    const QList<QJsonObject> stopped = waitForBodies(1546);
    QVERIFY(!stopped.isEmpty());
    QCOMPARE(stopped.last().value("open").toBool(), false);
    QTRY_VERIFY_WITH_TIMEOUT(!data()->isCurLoopStart(), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(toolBar()->saveButton()->isEnabled(), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!tip->isVisible(), kStateWaitMs);
}

// A lossy manager: every fifth request neither carried out nor answered,
// every other one answered 1-6 s late (one code's answers in order). The
// operator goes from wall to wall at a steady pace for half a minute and
// recalls the preset the panel shows: no list is ever held or shown under
// another wall, and no recall names one wall with another wall's preset.
// Once the manager answers again, each wall comes right with its own lists.
// North and south by default; a longer run over more walls by hand, e.g.
// KORVANE_LOSSY_WALLS=5 KORVANE_LOSSY_RUN_S=300.
void tst_WallPage::lossyManagerNeverCrossesWalls()
{
    struct Wall
    {
        qint64 id;
        qint64 preset;
        QString presetName;
        qint64 loop;
        QString loopName;
    };
    const int wallCount = qBound(2, qEnvironmentVariableIsSet("KORVANE_LOSSY_WALLS")
                                        ? qEnvironmentVariableIntValue("KORVANE_LOSSY_WALLS")
                                        : 2,
                                 9);
    const qint64 runMs = 1000 * qMax(1, qEnvironmentVariableIsSet("KORVANE_LOSSY_RUN_S")
                                            ? qEnvironmentVariableIntValue("KORVANE_LOSSY_RUN_S")
                                            : 30);
    QList<Wall> walls{{kNorth, 501, QStringLiteral("morning"), kLoop, QStringLiteral("rounds")},
                      {kSouth, 502, QStringLiteral("evening"), 702, QStringLiteral("south rounds")}};
    QVERIFY(addSouthLists());
    for (int i = 2; i < wallCount; ++i) {
        const qint64 id = 30 + i;
        const Wall wall{id, 520 + i, QStringLiteral("preset of wall %1").arg(id), 720 + i,
                        QStringLiteral("rounds of wall %1").arg(id)};
        QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                             {{"kind", "screens"}, {"record", screen(id, QStringLiteral("wall %1").arg(id), {}, {})}}));
        QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                             {{"kind", "scenes"},
                              {"record", QJsonObject{{"id", wall.preset}, {"scrnID", id}, {"name", wall.presetName},
                                                     {"wndInfo", QJsonArray{}}, {"splitLine", QJsonArray{}}}}}));
        QVERIFY(m_manager.ok(QStringLiteral("putRecord"),
                             {{"kind", "loops"},
                              {"record", QJsonObject{{"loopID", wall.loop}, {"scrnID", id}, {"name", wall.loopName},
                                                     {"speed", 1}, {"sceneID", QJsonArray{wall.preset}}}}}));
        walls << wall;
    }
    QVERIFY(enter());
    QVERIFY(clickWall(kSouth));
    QVERIFY(showsOwnLists(kSouth));
    QStringList wrong;
    auto check = [&] {
        for (const Wall& wall : walls) {
            for (const sScrnScene& scene : data()->getScrnScene(wall.id))
                if (scene.sceneID != wall.preset)
                    wrong << QStringLiteral("wall %1 holds preset %2").arg(wall.id).arg(scene.sceneID);
            for (const sSceneLoop& loop : data()->getScrnLoop(wall.id))
                if (loop.loopID != wall.loop)
                    wrong << QStringLiteral("wall %1 holds loop %2").arg(wall.id).arg(loop.loopID);
        }
    };
    QObject marks;
    connect(page()->scrnObserver(), &CScrnWidgetObserver::scrnSceneListDataBack, &marks, check);
    connect(page()->scrnObserver(), &CScrnWidgetObserver::scrnloopListDataBack, &marks, check);
    connect(page()->scrnWidget(), &CScrnWidget::sigScrnSwitch, &marks, check);
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.ok(QStringLiteral("setLossy"),
                         {{"dropEvery", 5}, {"delayEvery", 2}, {"delayMinMs", 1000}, {"delayMaxMs", 6000}, {"seed", 7}}));
    constexpr int kPaceMs = 1500;
    QElapsedTimer run;
    run.start();
    int recalled = 0;
    int steps = 0;
    for (int step = 0; !run.hasExpired(runMs); ++step, ++steps) {
        const Wall& wall = walls[step % walls.size()];
        QVERIFY(clickWall(wall.id));
        QTest::qWait(kPaceMs);
        // What the panel shows is the wall's own, or nothing yet.
        if (data()->getCurScrnID() != wall.id)
            continue;
        for (const Wall& other : walls)
            if (other.id != wall.id && presetListed(other.presetName))
                wrong << QStringLiteral("wall %1's preset listed under wall %2").arg(other.id).arg(wall.id);
        if (presetListed(wall.presetName)) {
            QVERIFY(recallPreset(wall.presetName));
            ++recalled;
        }
    }
    QVERIFY(m_manager.ok(QStringLiteral("setLossy"), {{"enabled", false}}));
    check();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('|')));
    // Every recall named a wall with that wall's own preset.
    const QList<QJsonObject> recalls = m_manager.bodies(1505);
    QVERIFY2(recalled > 0, qPrintable(QStringLiteral("no preset listed in %1 steps").arg(steps)));
    for (const QJsonObject& recall : recalls) {
        const qint64 scene = recall.value("sceneID").toVariant().toLongLong();
        const qint64 wall = recall.value("scrnID").toVariant().toLongLong();
        QVERIFY2(std::any_of(walls.cbegin(), walls.cend(),
                             [&](const Wall& own) { return own.id == wall && own.preset == scene; }),
                 qPrintable(QStringLiteral("preset %1 recalled on wall %2").arg(scene).arg(wall)));
    }
    qInfo("%d steps over %d walls in %lld s: %d recalls pressed, %d reached the manager, %d connections", steps,
          int(walls.size()), runMs / 1000, recalled, int(recalls.size()), m_manager.acceptedCount());
    // The manager answers again: every wall comes right. A read whose answer
    // was dropped is given up only with its connection, once its code's
    // patience passed, which the lossy run may have stretched to the most.
    for (const Wall& wall : walls) {
        QVERIFY(clickWall(wall.id));
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const std::vector<sScrnScene> scenes = data()->getScrnScene(wall.id);
                         const std::vector<sSceneLoop> loops = data()->getScrnLoop(wall.id);
                         return data()->getCurScrnID() == wall.id && scenes.size() == 1
                                && scenes[0].sceneID == wall.preset && loops.size() == 1
                                && loops[0].loopID == wall.loop && presetListed(wall.presetName);
                     },
                     COpenRequests::kMostPatienceMs + kStateWaitMs),
                 qPrintable(QStringLiteral("wall %1 not right").arg(wall.id)));
    }
    // Every late answer of the run has come, to this test's page: the
    // settle after it forgets the reads still open, so a late one coming in
    // the next test would be taken for its own read of the code (a wall
    // list of north and south for the next test's list).
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.lossyLate(), 0, kStateWaitMs);
    check();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('|')));
}

void tst_WallPage::dragWindow(qint64 wndID, QPoint by, bool release)
{
    CScrnWndWidget* item = canvas()->findWnd(wndID);
    QVERIFY(item);
    // Through the main window, as the window system hands the mouse over:
    // the item holds the mouse from the press to the release.
    QWindow* window = m_main->windowHandle();
    QVERIFY(window);
    const QPoint from = item->mapTo(m_main.get(), item->rect().center());
    if (!item->isHeld())
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(window, from + by * step / 3);
    if (release)
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + by);
}

bool tst_WallPage::toolBarShows(qint64 wndID)
{
    return QTest::qWaitFor(
        [&] {
            CLineEdit* x = toolBar()->edit(CScrnToolWidget::e_edit_x);
            CLineEdit* w = toolBar()->edit(CScrnToolWidget::e_edit_w);
            const std::optional<sScrnWnd> wnd = data()->getScrnWnd(kNorth, wndID);
            if (wndID == 0 || !wnd)
                return x->text().isEmpty() && w->text().isEmpty() && !x->isEnabled();
            return x->isEnabled() && x->text() == QString::number(wnd->curPos.x())
                   && w->text() == QString::number(wnd->curPos.width());
        },
        kStateWaitMs);
}

bool tst_WallPage::selectWindow(qint64 wndID)
{
    CScrnWndWidget* item = canvas()->findWnd(wndID);
    if (!item)
        return false;
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, item->rect().center());
    return data()->getCurWndID() == wndID && toolBarShows(wndID);
}

QList<qint64> tst_WallPage::drawnStacking() const
{
    // Siblings are kept bottom to top; an item let go may wait, hidden, for reuse.
    const QList<CScrnWndWidget*> items = canvas()->wndItems();
    QList<qint64> stacked;
    for (QObject* child : canvas()->children()) {
        if (auto* item = qobject_cast<CScrnWndWidget*>(child); item && items.contains(item))
            stacked << item->getWndID();
    }
    return stacked;
}

bool tst_WallPage::enterForCreation(const QJsonValue& rule)
{
    return enterSettled() && m_manager.queueReply(1522, rule) && m_manager.clearFrames();
}

qint64 tst_WallPage::dropNewWindow()
{
    const double scale = data()->getCurScrnScale();
    dropSignal(kSignalA, QPoint(int(1400 * scale), int(200 * scale)));
    qint64 wndID = 0;
    for (const sScrnWnd& wnd : data()->getScrnWnd(kNorth)) {
        if (wnd.wndID != 1101 && wnd.wndID != 1102)
            wndID = wnd.wndID;
    }
    return wndID;
}

bool tst_WallPage::northWrittenElsewhere(const QJsonArray& windows, int syncType)
{
    const QJsonArray guides{QJsonObject{{"direction", 0}, {"pos", 960}}, QJsonObject{{"direction", 1}, {"pos", 540}}};
    return m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"},
                                                      {"record", screen(kNorth, "north", guides, windows)},
                                                      {"syncType", syncType},
                                                      {"scrnID", kNorth}});
}

bool tst_WallPage::answerPropertyDialog(qint64 wndID, const std::function<void(CWndPropertyDlg*)>& answer)
{
    bool answered = false;
    answerNext<CWndPropertyDlg>([&answered, answer](CWndPropertyDlg* dialog) {
        const auto done = qScopeGuard([&] {
            answered = true;
            if (dialog->isVisible())
                dialog->reject();
        });
        answer(dialog);
    });
    const std::unique_ptr<QMenu> menu(canvas()->buildWndMenu(wndID, E_Main_Ver));
    triggerEntry(*menu, CScrnViewWidget::tr("窗口属性"));
    return answered;
}

void tst_WallPage::pressOk(CWndPropertyDlg* dialog)
{
    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == CWndPropertyDlg::tr("确定"))
            ok = button;
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
}

void tst_WallPage::triggerEntry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            action->trigger();
}

// Window 1101 is dragged and left selected. The move's patience passes
// (shortened) and the wall is read again: the window stays current, its
// item marked so, and the tool bar keeps its figures.
void tst_WallPage::selectionOutlivesTheMovesRead()
{
    QVERIFY(enterSettled());
    COpenRequests::getInstance().setRenewTimings(kShortPatienceMs, kStateWaitMs);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    QVERIFY(m_manager.clearFrames());
    const DrawnDescriptions drawn(page()->scrnWidget());
    dragWindow(1101, QPoint(40, 20));
    QCOMPARE(waitForBodies(1524).size(), 1);
    QCOMPARE(data()->getCurWndID(), qint64(1101));
    const QRectF moved = data()->getScrnWndPos(kNorth, 1101);
    QVERIFY(moved.x() > 0);
    QVERIFY(toolBarShows(1101));

    // The read the move's patience brings, drawn.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 1 && drawn.count() >= 1, kStateWaitMs);
    QCOMPARE(data()->wndAskCount(kNorth), 0);
    QCOMPARE(data()->getCurWndID(), qint64(1101));
    QVERIFY(canvas()->findWnd(1101)->isSelected());
    QCOMPARE(data()->getScrnWndPos(kNorth, 1101), moved);
    QVERIFY(toolBarShows(1101));
    QCOMPARE(toolBar()->edit(CScrnToolWidget::e_edit_x)->text(), QString::number(moved.x()));
    QCOMPARE(m_manager.frameCount(1524), 1);
}

// Window 1102 is dragged, then 1101 selected; just after the read the
// move's patience brings is drawn, the operator presses "layer up", types
// 1101's X in the tool bar, or presses OK in 1101's "Window properties"
// dialog (opened before the read, X typed and nudged with Up): each is
// sent, for 1101, and the manager holds it. The manager holds the read's
// answer until 1101 is selected (and the dialog open), so that the read
// lands after the selection and before the press, whatever the machine's
// load: a canvas that dropped the selection with each read would fail.
void tst_WallPage::pressJustAfterAReadIsSent_data()
{
    QTest::addColumn<QString>("press");
    QTest::newRow("layer up") << QStringLiteral("layer up");
    QTest::newRow("typed X") << QStringLiteral("typed X");
    QTest::newRow("dialog OK") << QStringLiteral("dialog OK");
}

void tst_WallPage::pressJustAfterAReadIsSent()
{
    QFETCH(QString, press);
    QVERIFY(enterSettled());
    COpenRequests::getInstance().setRenewTimings(kShortPatienceMs, kStateWaitMs);
    const auto restoreTimings = qScopeGuard([] { COpenRequests::getInstance().setRenewTimings(-1, -1); });
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.queueReply(1502, QJsonObject{{"installation", true}, {"hold", true}}));
    const auto releaseLeft = qScopeGuard([this] { m_manager.release(1502); });
    const DrawnDescriptions drawn(page()->scrnWidget());
    dragWindow(1102, QPoint(-30, -20));
    QCOMPARE(waitForBodies(1524).size(), 1);
    QVERIFY(selectWindow(1101));
    const int drawnAtSelection = drawn.count();
    // The move's read, held by the manager.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1502), 1, kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
    int drawnAtPress = -1;
    // The read's answer is let go and drawn; the selection is the
    // operator's still, and the press follows at once.
    auto readLands = [&] {
        if (m_manager.release(1502) != 1 || !QTest::qWaitFor([&] { return drawn.count() >= 1; }, kStateWaitMs))
            return false;
        drawnAtPress = drawn.count();
        return data()->getCurWndID() == 1101;
    };

    if (press == QLatin1String("layer up")) {
        QVERIFY(readLands());
        CToolButton* up = toolBar()->toolButton(CScrnToolWidget::e_move_up);
        QVERIFY(up->isEnabled());
        QTest::mouseClick(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
        QCOMPARE(waitForBodies(1525).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                int layer1101 = 0;
                int layer1102 = 0;
                for (const QJsonObject& wnd : managerWindows(m_manager, kNorth))
                    (wnd.value("wndID").toInt() == 1101 ? layer1101 : layer1102) = wnd.value("layer").toInt();
                return layer1101 > layer1102;
            }(),
            kStateWaitMs);
    } else if (press == QLatin1String("typed X")) {
        QVERIFY(readLands());
        CLineEdit* x = toolBar()->edit(CScrnToolWidget::e_edit_x);
        QVERIFY(x->isEnabled());
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("300"));
        QVERIFY(!waitForBodies(1524).isEmpty());
    } else {
        QVERIFY(answerPropertyDialog(1101, [&](CWndPropertyDlg* dialog) {
            QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
            QApplication::sendEvent(dialog->xEdit(), &focus);
            dialog->xEdit()->selectAll();
            QTest::keyClicks(dialog->xEdit(), QStringLiteral("300"));
            QTest::keyClick(dialog->xEdit(), Qt::Key_Up);
            QCOMPARE(dialog->getWndRect().x(), 301.0);
            // The read lands while the dialog is open.
            QVERIFY(readLands());
            pressOk(dialog);
        }));
        QVERIFY(!waitForBodies(1524).isEmpty());
    }
    // The one read landed after the selection and before the press.
    QCOMPARE(drawnAtSelection, 0);
    QCOMPARE(drawnAtPress, 1);
    if (press != QLatin1String("layer up")) {
        const int x = press == QLatin1String("typed X") ? 300 : 301;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QJsonObject& wnd : managerWindows(m_manager, kNorth))
                    if (wnd.value("wndID").toInt() == 1101)
                        return wnd.value("x").toInt() == x;
                return false;
            }(),
            kStateWaitMs);
        for (const QJsonObject& body : m_manager.bodies(1524))
            QCOMPARE(body.value("wndID").toVariant().toLongLong(), qint64(1101));
    }
    QCOMPARE(data()->getCurWndID(), qint64(1101));
}

// Window 1101 is dragged, and another client moves 1102 meanwhile: the
// read of the wall is answered and drawn while the button is down. The
// item under the hand is left where the hand has it (1102 moves), the drag
// goes on, and the release sends the move as dragged; canvas and manager
// then agree.
void tst_WallPage::dragHeldAcrossAReadIsCarriedOut()
{
    QVERIFY(enterSettled());
    QVERIFY(m_manager.clearFrames());
    const DrawnDescriptions drawn(page()->scrnWidget());
    QPointer<CScrnWndWidget> item = canvas()->findWnd(1101);
    QVERIFY(item);
    dragWindow(1101, QPoint(30, 20), false);
    QVERIFY(item->isHeld());
    const QRect held = item->geometry();
    const double scale = data()->getCurScrnScale();
    const QRect otherMoved = data()->scale(QRectF(960, 0, 960, 540)).toRect();
    QVERIFY(northWrittenElsewhere({window(1101, kSignalA, QRect(0, 0, 960, 540), 1),
                                   window(1102, kSignalB, QRect(960, 0, 960, 540), 2)},
                                  1524));
    QTRY_VERIFY_WITH_TIMEOUT(drawn.count() >= 1 && canvas()->findWnd(1102)->geometry() == otherMoved, kStateWaitMs);
    QVERIFY(item);
    QVERIFY(item->isHeld());
    QCOMPARE(item->geometry(), held);
    QCOMPARE(canvas()->findWnd(1101), item.data());
    QCOMPARE(m_manager.frameCount(1524), 0);

    dragWindow(1101, QPoint(60, 40), false); // on from where the hand is
    QVERIFY(item->geometry() != held);
    const QRectF dragged = data()->reverseScale(QRectF(item->geometry()));
    dragWindow(1101, QPoint(0, 0), true); // let go where it is
    const QList<QJsonObject> sent = waitForBodies(1524);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(qAbs(sent[0].value("x").toInt() - dragged.x()) <= 1 / scale + 1, qPrintable(QString::number(sent[0].value("x").toInt())));
    QVERIFY(qAbs(sent[0].value("y").toInt() - dragged.y()) <= 1 / scale + 1);
    QVERIFY(item);
    // Within a second of the release the canvas draws what the manager holds.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QJsonObject& wnd : managerWindows(m_manager, kNorth)) {
                const QRectF managed(wnd.value("x").toInt(), wnd.value("y").toInt(), wnd.value("w").toInt(),
                                     wnd.value("h").toInt());
                const CScrnWndWidget* drawnItem = canvas()->findWnd(wnd.value("wndID").toInt());
                if (!drawnItem || drawnItem->geometry() != data()->scale(managed).toRect())
                    return false;
            }
            return canvas()->wndItems().size() == 2;
        }(),
        1000);
    QCOMPARE(data()->getScrnWndPos(kNorth, 1101).x(), double(sent[0].value("x").toInt()));
}

// Window 1101 is dragged and, with the button still down, the drag ends
// without its release: the right button opens the window menu, which takes
// the release, then Esc closes it; or another administrator makes the wall
// read only for this operator, the button comes up, and the right is given
// back; or another client starts a loop on the wall that redraws nothing,
// the button comes up, and the loop is stopped. Within 2 s of that the
// canvas draws 1101 where the manager holds it, and a plain click on it
// (press and release at one spot) sends no move.
void tst_WallPage::dragEndedWithoutItsReleaseSendsNothing_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("window menu") << QStringLiteral("menu");
    QTest::newRow("wall made read only") << QStringLiteral("rights");
    QTest::newRow("loop started elsewhere") << QStringLiteral("loop");
}

void tst_WallPage::dragEndedWithoutItsReleaseSendsNothing()
{
    QFETCH(QString, road);
    // The operator is an account of the manager's, so that its wall right
    // can be changed there.
    constexpr qint64 kOperator = 41;
    const sManagerLoginInfo login = CConfig::getInstance()->getLoginInfo();
    const auto restoreLogin = qScopeGuard([login] { CConfig::getInstance()->setLoginInfo(login); });
    sManagerLoginInfo asOperator = login;
    asOperator.userID = kOperator;
    CConfig::getInstance()->setLoginInfo(asOperator);
    auto setWallRight = [&](int right) {
        const QJsonObject user{{"basicInfo", QJsonObject{{"userID", kOperator}, {"username", "operator"}}},
                               {"scrnRight", QJsonArray{QJsonObject{{"scrnID", kNorth}, {"rights", right}}}}};
        return m_manager.ok(QStringLiteral("putRecord"),
                            {{"kind", "users"}, {"record", user}, {"syncType", 1524}, {"scrnID", kNorth}});
    };
    QVERIFY(enterSettled());
    QVERIFY(m_manager.clearFrames());
    QPointer<CScrnWndWidget> item = canvas()->findWnd(1101);
    QVERIFY(item);
    auto drawnAsHeld = [&] {
        const QList<QJsonObject> held = managerWindows(m_manager, kNorth);
        for (const QJsonObject& wnd : held) {
            const QRectF managed(wnd.value("x").toInt(), wnd.value("y").toInt(), wnd.value("w").toInt(),
                                 wnd.value("h").toInt());
            const CScrnWndWidget* drawn = canvas()->findWnd(wnd.value("wndID").toInt());
            if (!drawn || drawn->geometry() != data()->scale(managed).toRect())
                return false;
        }
        return canvas()->wndItems().size() == held.size();
    };
    QWindow* window = m_main->windowHandle();
    QVERIFY(window);
    const QPoint by(60, 40);
    const QPoint handAt = item->mapTo(m_main.get(), item->rect().center()) + by;
    dragWindow(1101, by, false);
    QVERIFY(item->isHeld());
    QVERIFY(!drawnAsHeld());

    if (road == QLatin1String("menu")) {
        bool closed = false;
        answerNext<QMenu>([&](QMenu* menu) {
            // Both buttons come up away from the menu's entries.
            const QRect mainRect(m_main->mapToGlobal(QPoint(0, 0)), m_main->size());
            QPoint away(2, 2);
            if (menu->geometry().contains(mainRect.topLeft() + away))
                away = QPoint(mainRect.width() - 3, mainRect.height() - 3);
            QTest::mouseRelease(window, Qt::RightButton, Qt::NoModifier, away);
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, away);
            if (menu->isVisible())
                QTest::keyClick(menu, Qt::Key_Escape);
            closed = true;
        });
        QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, handAt);
        QTRY_VERIFY_WITH_TIMEOUT(closed && !QApplication::activePopupWidget(), kStateWaitMs);
    } else if (road == QLatin1String("rights")) {
        QVERIFY(setWallRight(e_read_only));
        QTRY_VERIFY_WITH_TIMEOUT(!canvas()->isEnabled(), kStateWaitMs);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, handAt);
        QVERIFY(setWallRight(e_all_right));
        QTRY_VERIFY_WITH_TIMEOUT(canvas()->isEnabled(), kStateWaitMs);
    } else {
        // The manager holds north as it was: nothing was sent for the drag.
        QJsonObject north = installation().value("screens").toArray().at(0).toObject();
        auto setLoop = [&](qint64 loopID) {
            north.insert("loopID", loopID);
            return m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"},
                                                              {"record", north},
                                                              {"syncType", int(host_start_close_loop)},
                                                              {"scrnID", kNorth}});
        };
        QVERIFY(setLoop(kLoop));
        QTRY_VERIFY_WITH_TIMEOUT(data()->isCurLoopStart(), kStateWaitMs);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, handAt);
        QVERIFY(setLoop(0));
        QTRY_VERIFY_WITH_TIMEOUT(!data()->isCurLoopStart(), kStateWaitMs);
    }
    QTRY_VERIFY_WITH_TIMEOUT(drawnAsHeld(), 2000);

    QVERIFY(readsSettled());
    QVERIFY(m_manager.clearFrames());
    QVERIFY(item);
    const QPoint clickAt = item->mapTo(m_main.get(), item->rect().center());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, clickAt);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, clickAt);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QCOMPARE(m_manager.frameCount(1524), 0);
    QVERIFY(drawnAsHeld());
}

// Window 1101 is current when another client moves 1102, or closes 1101:
// the read that follows the push moves 1102 and 1101 stays current, its
// item and the tool bar as they were; or it deselects 1101 once, the tool
// bar is emptied, and nothing is sent.
void tst_WallPage::readOfAnotherClientsChangeKeepsTheHand_data()
{
    QTest::addColumn<bool>("closed"); // else 1102 moved
    QTest::newRow("another window moved") << false;
    QTest::newRow("current window closed") << true;
}

void tst_WallPage::readOfAnotherClientsChangeKeepsTheHand()
{
    QFETCH(bool, closed);
    QVERIFY(enterSettled());
    QPointer<CScrnWndWidget> a = canvas()->findWnd(1101);
    QPointer<CScrnWndWidget> b = canvas()->findWnd(1102);
    QVERIFY(a && b);
    QVERIFY(selectWindow(1101));
    int deselections = 0;
    qint64 lastCurrent = data()->getCurWndID();
    connect(canvas(), &CScrnViewWidget::curWndChanged, this, [&] {
        const qint64 now = data()->getCurWndID();
        if (lastCurrent != 0 && now == 0)
            ++deselections;
        lastCurrent = now;
    });
    QVERIFY(m_manager.clearFrames());
    const DrawnDescriptions drawn(page()->scrnWidget());
    QJsonArray windows{window(1102, kSignalB, QRect(960, 0, 960, 540), 2)};
    if (!closed)
        windows.prepend(window(1101, kSignalA, QRect(0, 0, 960, 540), 1));
    QVERIFY(northWrittenElsewhere(windows, 1524));
    const QRect otherMoved = data()->scale(QRectF(960, 0, 960, 540)).toRect();
    QTRY_VERIFY_WITH_TIMEOUT(drawn.count() >= 1 && b && b->geometry() == otherMoved, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    if (closed) {
        QVERIFY(!canvas()->findWnd(1101));
        QCOMPARE(data()->getCurWndID(), qint64(0));
        QCOMPARE(deselections, 1);
        QVERIFY(toolBarShows(0));
        for (int code : {1523, 1524, 1525, 1526})
            QCOMPARE(m_manager.frameCount(code), 0);
    } else {
        QCOMPARE(canvas()->findWnd(1101), a.data());
        QCOMPARE(canvas()->findWnd(1102), b.data());
        QCOMPARE(data()->getCurWndID(), qint64(1101));
        QVERIFY(a->isSelected());
        QCOMPARE(deselections, 0);
        QVERIFY(toolBarShows(1101));
    }
}

// Window 1101 leaves the wall while the operator acts on it: the window
// property dialog or the window menu is open when another client's close
// is read, or the tool bar still shows it (the model holds the read, the
// canvas has not drawn it yet). OK, the menu's close, or "layer up" tells
// the operator that the window left, and sends nothing.
void tst_WallPage::actionOnAWindowThatLeftIsTold_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("dialog OK") << QStringLiteral("dialog OK");
    QTest::newRow("menu close") << QStringLiteral("menu close");
    QTest::newRow("tool bar layer up") << QStringLiteral("layer up");
}

void tst_WallPage::actionOnAWindowThatLeftIsTold()
{
    QFETCH(QString, action);
    QVERIFY(enterSettled());
    QVERIFY(selectWindow(1101));
    const DrawnDescriptions drawn(page()->scrnWidget());
    auto closeElsewhere = [&] {
        return northWrittenElsewhere({window(1102, kSignalB, QRect(960, 540, 960, 540), 2)}, 1523)
               && QTest::qWaitFor([&] { return drawn.count() >= 1 && !canvas()->findWnd(1101); }, kStateWaitMs);
    };
    ToastLog told;
    QVERIFY(m_manager.clearFrames());
    if (action == QLatin1String("layer up")) {
        // The read is in the model; the canvas draws it a moment later.
        data()->deleteScrnWnd(kNorth, 1101);
        CToolButton* up = toolBar()->toolButton(CScrnToolWidget::e_move_up);
        QVERIFY(up->isEnabled());
        QTest::mouseClick(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
    } else if (action == QLatin1String("menu close")) {
        const std::unique_ptr<QMenu> menu(canvas()->buildWndMenu(1101, E_Main_Ver));
        QVERIFY(closeElsewhere());
        triggerEntry(*menu, CScrnViewWidget::tr("关闭窗口"));
    } else {
        QVERIFY(answerPropertyDialog(1101, [&](CWndPropertyDlg* dialog) {
            QVERIFY(closeElsewhere());
            pressOk(dialog);
        }));
    }
    const QString goneText = CWndGoneTip::tr("该窗口已不在屏组上，操作未发送");
    QTRY_COMPARE_WITH_TIMEOUT(told.told(goneText), 1, kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    for (int code : {1523, 1524, 1525, 1526})
        QCOMPARE(m_manager.frameCount(code), 0);
    QCOMPARE(told.told(goneText), 1);
}

// North holds 1101, 1102 and 1103 (layers 1, 2, 3), every answer comes
// 3 s late, and another client closes 1102, leaving 1101 and 1103 on layers
// 1 and 2. Before the read of the wall that push brought is applied (the
// canvas still shows 1102), the operator presses "layer up" for 1101 in the
// tool bar. The press is kept, told "not answered yet" once past its wait,
// and carried out on the wall as read: the layer request names only 1101
// and 1103 and puts 1101 above 1103, the one change of the manager's layers.
void tst_WallPage::pressBeforeAPushsReadWaitsForIt()
{
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", northWithThirdWindow()}}));
    QVERIFY(enterSettled());
    QCOMPARE(canvas()->wndItems().size(), 3);
    QVERIFY(selectWindow(1101));
    const DrawnDescriptions drawn(page()->scrnWidget());
    const ToastLog told;
    QVERIFY(m_manager.setReplyDelay(3000));
    // The wall's read the push brings is answered later still, so that the
    // press surely waits longer than a request's wait.
    QVERIFY(m_manager.queueReply(1502, QJsonObject{{"installation", true}, {"delayMs", 3000}}));
    QVERIFY(m_manager.clearFrames());
    // Closed elsewhere, and the push taken: the client asks the list of walls.
    QVERIFY(northWrittenElsewhere({window(1101, kSignalA, QRect(0, 0, 960, 540), 1),
                                   window(1103, kSignalA, QRect(0, 540, 960, 540), 2)},
                                  1523));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1554) >= 1, kStateWaitMs);
    CToolButton* up = toolBar()->toolButton(CScrnToolWidget::e_move_up);
    QVERIFY(up->isEnabled());
    QTest::mouseClick(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
    // Pressed on the wall as it was before the push's read.
    QCOMPARE(drawn.count(), 0);
    QVERIFY(canvas()->findWnd(1102));

    // Nothing goes out while the canvas shows the closed window: the read
    // is drawn (1102's item goes) before the press is carried out.
    bool sentEarly = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (!canvas()->findWnd(1102))
                return true;
            sentEarly = sentEarly || m_manager.frameCount(1524) + m_manager.frameCount(1525) > 0;
            return false;
        }(),
        kStateWaitMs);
    QVERIFY(!sentEarly);
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    QCOMPARE(told.told(unanswered), 1);
    {
        const QList<QJsonObject> sent = waitForBodies(1525);
        QCOMPARE(sent.size(), 1);
        QMap<qint64, int> layers;
        for (const QJsonValue& item : sent[0].value("wndLayer").toArray())
            layers.insert(item.toObject().value("wndID").toVariant().toLongLong(), item.toObject().value("layer").toInt());
        const QMap<qint64, int> asked{{1101, 2}, {1103, 1}};
        QCOMPARE(layers, asked);
        auto managerLayers = [&] {
            QMap<qint64, int> held;
            for (const QJsonObject& wnd : managerWindows(m_manager, kNorth))
                held.insert(wnd.value("wndID").toVariant().toLongLong(), wnd.value("layer").toInt());
            return held;
        };
        QTRY_COMPARE_WITH_TIMEOUT(managerLayers(), asked, kStateWaitMs);
    }
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QCOMPARE(canvas()->heldPressCount(), 0);
    QCOMPARE(m_manager.frameCount(1524), 0);
    QCOMPARE(m_manager.frameCount(1525), 1);
    QCOMPARE(told.told(unanswered), 1);
    QCOMPARE(managerWindowIds(m_manager, kNorth), (QSet<qint64>{1101, 1103}));
}

// As above, another client closes 1102 and the read its push brings comes
// late. Before that read is applied the operator types X 300 for a window
// in the tool bar, or gives it in "Window properties": nothing goes out
// while the canvas is old. On the wall as read, the closed window is told
// gone and no move is sent; the kept one is moved once, as typed.
void tst_WallPage::moveBeforeAPushsReadWaitsForIt_data()
{
    QTest::addColumn<qint64>("wndID");
    QTest::addColumn<bool>("dialog"); // else the tool bar
    QTest::newRow("tool bar, closed window") << qint64(1102) << false;
    QTest::newRow("tool bar, kept window") << qint64(1101) << false;
    QTest::newRow("dialog, closed window") << qint64(1102) << true;
    QTest::newRow("dialog, kept window") << qint64(1101) << true;
}

void tst_WallPage::moveBeforeAPushsReadWaitsForIt()
{
    QFETCH(qint64, wndID);
    QFETCH(bool, dialog);
    const bool closed = wndID == 1102;
    QVERIFY(m_manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", northWithThirdWindow()}}));
    QVERIFY(enterSettled());
    QVERIFY(selectWindow(wndID));
    const ToastLog told;
    QVERIFY(m_manager.setReplyDelay(3000));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(northWrittenElsewhere({window(1101, kSignalA, QRect(0, 0, 960, 540), 1),
                                   window(1103, kSignalA, QRect(0, 540, 960, 540), 2)},
                                  1523));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1554) >= 1, kStateWaitMs);
    if (dialog) {
        QVERIFY(answerPropertyDialog(wndID, [&](CWndPropertyDlg* dlg) {
            QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
            QApplication::sendEvent(dlg->xEdit(), &focus);
            dlg->xEdit()->selectAll();
            QTest::keyClicks(dlg->xEdit(), QStringLiteral("300"));
            QCOMPARE(dlg->getWndRect().x(), 300.0);
            pressOk(dlg);
        }));
    } else {
        CLineEdit* x = toolBar()->edit(CScrnToolWidget::e_edit_x);
        QVERIFY(x->isEnabled());
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("300"));
    }
    // Asked on the wall as it was before the push's read: drawn as typed.
    QVERIFY(canvas()->findWnd(1102));
    QCOMPARE(qRound(data()->getScrnWndPos(kNorth, wndID).x()), 300);

    bool sentEarly = false;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (!canvas()->findWnd(1102))
                return true;
            sentEarly = sentEarly || m_manager.frameCount(1524) > 0;
            return false;
        }(),
        kStateWaitMs);
    QVERIFY(!sentEarly);
    const QString goneText = CWndGoneTip::tr("该窗口已不在屏组上，操作未发送");
    if (closed) {
        QTRY_COMPARE_WITH_TIMEOUT(told.told(goneText), 1, kStateWaitMs);
    } else {
        const QList<QJsonObject> sent = waitForBodies(1524);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].value("wndID").toVariant().toLongLong(), wndID);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QJsonObject& wnd : managerWindows(m_manager, kNorth))
                    if (wnd.value("wndID").toVariant().toLongLong() == wndID)
                        return wnd.value("x").toInt() == 300;
                return false;
            }(),
            kStateWaitMs);
    }
    // Kept open: the read the move's patience brings settles it.
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept, LinkSettle::Open::Kept));
    QCOMPARE(canvas()->heldPressCount(), 0);
    QCOMPARE(m_manager.frameCount(1524), closed ? 0 : 1);
    QCOMPARE(told.told(goneText), closed ? 1 : 0);
    QCOMPARE(managerWindowIds(m_manager, kNorth), (QSet<qint64>{1101, 1103}));
    if (!closed) {
        QTRY_COMPARE_WITH_TIMEOUT(data()->wndAskCount(kNorth), 0, kStateWaitMs);
        QCOMPARE(qRound(data()->getScrnWndPos(kNorth, wndID).x()), 300);
    }
}

// Another client changed north and the manager holds the read that push
// brought. A position typed for 1101 meanwhile is held, and withdrawn once
// its withdrawal time passed: told not sent, nothing goes out, and once the
// read comes the window is drawn where the manager holds it, not where the
// withdrawn press put it.
void tst_WallPage::heldMoveWithdrawnGoesBack()
{
    QVERIFY(enterSettled());
    QVERIFY(selectWindow(1101));
    const qint64 managerX = qRound(data()->getScrnWndPos(kNorth, 1101).x());
    QVERIFY(managerX != 300);
    const ToastLog told;
    COpenRequests::getInstance().setWithdrawAfterMs(kShortPatienceMs);
    const auto restore = qScopeGuard([this] {
        COpenRequests::getInstance().setWithdrawAfterMs(-1);
        m_manager.clearReply(1502);
        m_manager.release(1502);
    });
    QVERIFY(m_manager.setReply(1502, QJsonObject{{"installation", true}, {"hold", true}}));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.sendFrame(
        21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", 1524}, {"scrnID", kNorth}}}}));
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1502) >= 1, kStateWaitMs);
    CLineEdit* x = toolBar()->edit(CScrnToolWidget::e_edit_x);
    x->selectAll();
    QTest::keyClicks(x, QStringLiteral("300"));
    QVERIFY(canvas()->heldPressCount() >= 1); // one per figure typed
    QCOMPARE(qRound(data()->getScrnWndPos(kNorth, 1101).x()), 300);

    const QString notSent = CNotSentTip::textFor(host_set_wndpos, QJsonObject(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(told.told(notSent), 1, kStateWaitMs);
    QCOMPARE(canvas()->heldPressCount(), 0);
    QVERIFY(m_manager.clearReply(1502));
    QVERIFY(m_manager.release(1502) >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(!data()->awaitsPushedRead(kNorth), kStateWaitMs);
    QVERIFY(m_fixture.settle(PageTestFixture::Record::Kept));
    QVERIFY(readsSettled());
    QCOMPARE(qRound(data()->getScrnWndPos(kNorth, 1101).x()), managerX);
    const CScrnWndWidget* item = canvas()->findWnd(1101);
    QVERIFY(item);
    QVERIFY(qAbs(item->geometry().x() - qRound(managerX * data()->getCurScrnScale())) <= 1);
    QCOMPARE(m_manager.frameCount(1524), 0);
    QCOMPARE(told.told(notSent), 1);
}

// The operator confirms a preset's delete and the manager holds its answer.
// Looked at on the screen while the client waits for it, the part of the
// main window the question covered shows what it showed before the question
// opened, not an empty box.
void tst_WallPage::confirmedQuestionLeavesNoBoxDuringTheWait()
{
    QVERIFY(enterDemoHall());
    QVERIFY(readsSettled());
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    closeToasts();
    // Refused once let go: the preset stays for the next attempt.
    QVERIFY(m_manager.setReply(1508, QJsonObject{{"reply", QJsonObject{{"res", 3}}}, {"hold", true}}));
    const auto restore = qScopeGuard([this] {
        m_manager.clearReply(1508);
        m_manager.release(1508);
    });
    const QRect screen = m_main->screen()->geometry();
    // A grab is known taken during the wait only when it ended before the
    // GUI thread came back: an attempt whose grabs all ended later is made again.
    for (int attempt = 0;; ++attempt) {
        QVERIFY2(attempt < 5, "no grab of the screen ended while the client waited");
        QVERIFY(m_fixture.settle());
        const QImage before = grabScreen(screen);
        QVERIFY(!before.isNull());
        std::mutex mutex;
        QRect covered;   // screen coordinates
        QImage during;   // the last grab of `covered` ended in the wait
        std::atomic<bool> resumed{false};
        const quint64 waitsBefore = CAutoSync::getInstance().waitCount();
        std::thread grabber([&] {
            while (CAutoSync::getInstance().waitCount() == waitsBefore) {
                if (resumed)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const QRect area = [&] {
                std::lock_guard<std::mutex> lock(mutex);
                return covered;
            }();
            while (!resumed) {
                const QImage shot = grabScreen(area);
                if (resumed)
                    break;
                std::lock_guard<std::mutex> lock(mutex);
                during = shot;
            }
        });
        const auto joined = qScopeGuard([&] {
            resumed = true;
            if (grabber.joinable())
                grabber.join();
        });
        answerNext<CDeleteConfirmDlg>([&](CDeleteConfirmDlg* dialog) {
            const QRect shown = dialog->frameGeometry().intersected(screen);
            // Asked on the screen: the question is drawn there.
            QTRY_VERIFY_WITH_TIMEOUT(grabScreen(shown) != before.copy(shown), kStateWaitMs);
            {
                std::lock_guard<std::mutex> lock(mutex);
                covered = shown;
            }
            dialog->accept();
        });
        const bool ran = runPresetEntry(QStringLiteral("日常值守"), QStringLiteral("删除"));
        resumed = true;
        grabber.join();
        QVERIFY(ran);
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1508), 1, kStateWaitMs);
        QVERIFY(m_manager.release(1508) >= 1);
        QVERIFY(m_manager.clearFrames());
        if (during.isNull())
            continue;
        const QImage expected = before.copy(covered);
        int same = 0;
        for (int y = 0; y < expected.height(); ++y) {
            const QRgb* want = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            const QRgb* got = reinterpret_cast<const QRgb*>(during.constScanLine(y));
            for (int x = 0; x < expected.width(); ++x)
                same += (want[x] & 0xffffff) == (got[x] & 0xffffff) ? 1 : 0;
        }
        const int total = expected.width() * expected.height();
        QVERIFY2(same >= total * 95 / 100, qPrintable(QStringLiteral("%1 of %2 pixels as before").arg(same).arg(total)));
        break;
    }
}

KORVANE_XVFB_TEST_MAIN_WITH(tst_WallPage, "1920x1080x24", [] {})

#include "tst_wallpage.moc"
