// The seat settings page: the seat grid's geometry, drops and save rule, the
// read-only grid, and the seat operations against the fake manager's demo
// installation (seats 901, 902 and 903, seat output nodes 202 and 241-246),
// judged on the frames it received.
#include "core/cconfig.h"
#include "core/cseatsettingwidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cnormallayoutdlg.h"
#include "dialog/customUI/cnormallayoutpaint.h"
#include "dialog/systemsetting/common/cgrouplisthasdeletewidget.h"
#include "dialog/systemsetting/seatmanage/cseatgridpaintwidget.h"
#include "dialog/systemsetting/seatmanage/cseatlayoutwidget.h"
#include "dialog/systemsetting/seatmanage/cseatsettingswidget.h"
#include "modalanswer.h"
#include "pagetestfixture.h"
#include "sender/csender.h"
#include "toastprobe.h"
#include "ui/lineedit.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Two kinds of test share these helpers. The grid tests use a GridFixture, which needs no manager:
// they send events to the grid and read the bindings back from its data object. The page tests
// drive a CSeatSettingsWidget against the fake manager and judge the frames, message boxes and
// toasts that follow; most begin with showPage(), and some then call selectSeat(), both of which
// end by clearing the recorded frames. Answers to modal dialogs are queued with answerModals()
// before the step that opens them. init() and cleanup() restore the demo data, the rights and the
// replies around each test.
QString labelsOf(QWidget* dialog)
{
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts.join(QLatin1Char('|'));
}

// Records the message box's text and closes it.
ModalAction readMessage(QString* text)
{
    // Only the pointer is captured, so the caller's string must still exist when the dialog opens.
    return [text](QWidget* modal) {
        QVERIFY(qobject_cast<CMessageDialog*>(modal));
        *text = labelsOf(modal);
        // Closing comes last: rejecting ends the dialog's own event loop and lets the code that
        // opened it go on, so the text has to be read before.
        static_cast<QDialog*>(modal)->reject();
    };
}

// The size carries rows first and columns second: QSize(1, 2) asks for one row of two screens.
ModalAction chooseLayout(QSize rowsColumns)
{
    return [rowsColumns](QWidget* modal) {
        auto* dialog = qobject_cast<CNormalLayoutDlg*>(modal);
        QVERIFY(dialog);
        dialog->picker()->SetLayoutType(rowsColumns);
        dialog->onOK();
    };
}

// A null name accepts whatever the dialog proposes. An empty but non-null string would be put into
// the edit instead.
ModalAction enterName(QString name)
{
    return [name](QWidget* modal) {
        auto* dialog = qobject_cast<CNewGroupItemDlg*>(modal);
        QVERIFY(dialog);
        if (!name.isNull())
            dialog->lineEdit()->setText(name);
        dialog->onOK();
    };
}

// Each cell pairs a node ID with a screen index counted from 0, so {242, 3} puts node 242 on the
// fourth screen. Without cells nothing is bound.
sSeatAllInfo seat(qint64 id, const std::string& name, int rows, int columns,
                  std::vector<sSeatDecoderInfo> cells = {})
{
    sSeatAllInfo s;
    s.seatID = id;
    s.seatName = name;
    s.rowCount = rows;
    s.colCount = columns;
    s.vSeatDecoderInfo = std::move(cells);
    return s;
}

sNodeBasicInfo node(qint64 id)
{
    sNodeBasicInfo n;
    n.decoderID = id;
    // The remainder keeps the last part of the address within 0 to 255; an ID of 999 would give
    // 231.
    n.ip = "10.0.0." + std::to_string(id % 256);
    n.name = "node" + std::to_string(id);
    return n;
}

// Puts the ID in the first eight bytes, little-endian, with zeros after it. The buffer never
// starts shorter than eight bytes, so writing the ID stays inside it; shorter payloads are cut
// afterwards. A size of 7 thus yields an ID that lacks its last byte.
QByteArray nodePayload(qint64 id, int sizeBytes = 24)
{
    QByteArray bytes(qMax(sizeBytes, 8), '\0');
    qToLittleEndian<qint64>(id, reinterpret_cast<uchar*>(bytes.data()));
    return bytes.left(sizeBytes);
}

// A drag over screen k of the grid, then a drop beside the screens: the
// node goes to the screen the drag passed over.
void dragAndDrop(QWidget* grid, const QRectF& screen, const QByteArray& payload, const QPoint& releaseAt)
{
    QMimeData mime;
    mime.setData(QStringLiteral("nodeDrag"), payload);
    // Enter and move use the centre of the screen; only the drop uses releaseAt. The grid
    // therefore has to remember its target from the move.
    const QPoint over = screen.center().toPoint();
    QDragEnterEvent enter(over, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() returns after the grid has handled the event, so the event and the mime data can
    // live on the stack.
    QApplication::sendEvent(grid, &enter);
    QDragMoveEvent move(over, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &move);
    QDropEvent drop(releaseAt, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &drop);
}

bool hasNode(const std::vector<sNodeBasicInfo>& list, qint64 id)
{
    return std::any_of(list.begin(), list.end(), [id](const sNodeBasicInfo& n) { return n.decoderID == id; });
}

// Gives 0 both for a screen without an entry and for an entry whose node is 0; the tests treat
// either as unbound.
qint64 boundAt(const sSeatAllInfo& s, int index)
{
    for (const sSeatDecoderInfo& cell : s.vSeatDecoderInfo) {
        if (cell.index == index)
            return cell.decoderID;
    }
    return 0;
}

// Builds the expected decoderInfo array. JSON arrays compare in order, so the pairs must be listed
// in the order the page sends them.
QJsonArray cells(std::initializer_list<std::pair<qint64, int>> list)
{
    QJsonArray out;
    for (const auto& c : list)
        out.append(QJsonObject{{"decoderID", double(c.first)}, {"index", c.second}});
    return out;
}

// A grid on its own, with a data object that holds one seat and free nodes.
struct GridFixture
{
    // Declared before the grid, which is given its address: it is built first and destroyed last.
    CSeatSettingWidgetData data;
    CSeatGridPaintWidget grid{&data};

    GridFixture(const sSeatAllInfo& shown, QSize size = QSize(1000, 700))
    {
        data.replaceSeats({shown});
        // Nodes 244 to 246 start out free and every node in the seat's cells starts out used, so
        // the two lists agree with the bindings.
        sNodeListInfo nodes;
        for (qint64 id : {244, 245, 246})
            nodes.vNotusedNode.push_back(node(id));
        for (const sSeatDecoderInfo& cell : shown.vSeatDecoderInfo)
            nodes.vUsedNode.push_back(node(cell.decoderID));
        data.replaceNodes(nodes);
        // Seats, nodes and the current ID all go in before updateCurGroupId(), which makes the
        // grid take up the current seat.
        data.setCurSeatID(shown.seatID);
        grid.resize(size);
        grid.updateCurGroupId();
        grid.grab(); // one paint lays the screens out
    }
};

} // namespace

class tst_seatpage : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs initTestCase() and cleanupTestCase() once for the whole class, but init() and
    // cleanup() around every test function and every data row.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void gridGeometry_data();
    void gridGeometry();
    void seatConfigStatus_data();
    void seatConfigStatus();
    void drops_data();
    void drops();
    void readOnlyGridIgnoresPresses();
    void seatWithoutRowsDrawsNothing();
    void clearReturnsEveryNode();

    void seatLimitIsCheckedBeforeTheNameDialog();
    void withoutCurrentSeatPanelActionsDoNothing();
    void readOnlyRightLocksThePage();

    void showingFetchesNodesThenSeats();
    void addCreatesAOneByOneSeat();
    void seatNameIsCutToSixteenLocalBytes();
    void templateDropsAndSave();
    void mainScreenRuleStopsTheSave();
    void unchangedSeatSendsNothingButReloads();
    void renameSendsTheManagersCopy();
    void deleteOfASeatInACallKeepsIt();
    void syncNoticeReloadsOnlyWhileShown();

private:
    void showPage();
    QList<int> seatCodes() { return m_fixture.codes(); }
    // The codes begin with these (a selection may fetch the nodes once more).
    bool waitForCodes(const QList<int>& codes)
    {
        return m_fixture.waitForCodes(codes, PageTestFixture::Match::StartsWith);
    }
    CSeatGridPaintWidget* grid() const { return m_page->layoutWidget()->gridWidget(); }
    void selectSeat(qint64 id);

    PageTestFixture m_fixture;
    // Refers into m_fixture, which has to be declared first.
    FakeManagerProcess& m_manager = m_fixture.manager();
    std::unique_ptr<CSeatSettingsWidget> m_page;
};

void tst_seatpage::initTestCase()
{
    PageTestFixture::Options options;
    // Keeps the code lists to node and seat traffic, so that other requests cannot upset the
    // comparisons of whole sequences.
    options.relevantCode = [](int code) { return code == 3019 || (code >= 2006 && code <= 2027); };
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
}

void tst_seatpage::init()
{
    // Tests add, rename, save and delete seats in the manager, so each one has to start from a
    // fresh demo installation.
    QVERIFY(m_fixture.loadDemo());
    KorvaneRights rights;
    // Set again for every test because the rights live in the shared CConfig and
    // readOnlyRightLocksThePage() lowers them.
    rights.kvmCtrlRights = e_all_right;
    CConfig::getInstance()->setModuleRights(rights);
}

void tst_seatpage::cleanup()
{
    // The page goes first: once destroyed it can react to no more replies, so the traffic can come
    // to rest below.
    m_page.reset();
    closeToasts();
    // Removes the refusal that the delete test sets up, even if that test stopped halfway.
    m_manager.clearReply(2019);
    // A test may end before the re-read its step asked for went out (the
    // seat list after a create, the nodes after a selection).
    QVERIFY2(m_fixture.settle(), qPrintable(m_fixture.errorString()));
}

void tst_seatpage::cleanupTestCase()
{
    m_fixture.cleanup();
}

void tst_seatpage::showPage()
{
    m_page = std::make_unique<CSeatSettingsWidget>();
    m_page->resize(1400, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->setEnableCtl(true);
    // The spy has to exist before the request goes out, or the first reply could be missed and the
    // count of three never reached.
    QSignalSpy nodeLists(m_page->data()->getUnusedNodeModel(), &QAbstractItemModel::modelReset);
    QVERIFY(m_manager.clearFrames());
    m_page->getSeatAndNode();
    // Node reply, seat reply (which selects the first seat in name order),
    // then the node reply that the selection asked for: a later reply would
    // reload the grid under the test.
    QVERIFY(QTest::qWaitFor([&nodeLists] { return nodeLists.count() >= 3; }, kStateWaitMs));
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    QCOMPARE(seatCodes(), (QList<int>{3019, 2006, 3019}));
    // The screen rectangles appear with a paint, so they can lag behind the data.
    QVERIFY(QTest::qWaitFor([this] { return !grid()->screenRects().empty(); }, kStateWaitMs));
    // From here on the recorded frames are those caused by the test's own steps.
    QVERIFY(m_manager.clearFrames());
}

void tst_seatpage::selectSeat(qint64 id)
{
    QSignalSpy nodeLists(m_page->data()->getUnusedNodeModel(), &QAbstractItemModel::modelReset);
    m_page->seatList()->setCurGroupFromGroupID(id, false);
    // The current seat changes at once; only the node lists have to be waited for.
    QCOMPARE(m_page->data()->getCurSeatID(), id);
    // The node lists come back from the manager after every selection.
    QVERIFY(nodeLists.wait(kStateWaitMs));
    // Compares the whole list, so a selection that sent anything besides one node request would
    // fail here.
    QCOMPARE(seatCodes(), QList<int>{3019});
    // Forces a paint, so that screenRects() describes the newly selected seat before a test aims a
    // drop at it.
    grid()->grab();
    QVERIFY(m_manager.clearFrames());
}

// ---------------------------------------------------------------- grid

void tst_seatpage::gridGeometry_data()
{
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Traced for 2x3 on 1000x700: W is 764 and the larger count is 3, so a screen is 764 / 3 wide
    // and 9/16 of that, 143.25, high. Centring leaves (1000 - 764) / 2 = 118 on the left and (700
    // - 286.5) / 2 = 206.75 above.
    QTest::addColumn<QRectF>("firstScreen");

    // W = 0.8 x width - 36, H = height - 84; screens sized as an n x n grid.
    QTest::newRow("2x3 on 1000x700") << QSize(1000, 700) << 2 << 3 << QRectF(118, 206.75, 764.0 / 3, 143.25);
    // Four rows make n = 4 although there is one column: the width is 764 / 4 = 191, the height
    // 107.4375, and the four rows together take 429.75 of the 700.
    QTest::newRow("4x1 stacked") << QSize(1000, 700) << 4 << 1 << QRectF(404.5, 135.125, 191, 107.4375);
    // W would be 1564, whose 16:9 height of 879.75 exceeds the 316 available. The height therefore
    // sets the size, and the width follows as 316 x 16 / 9.
    QTest::newRow("wide widget, height decides") << QSize(2000, 400) << 1 << 1
                                                 << QRectF(1000 - 316 * 8.0 / 9, 42, 316 * 16.0 / 9, 316);
}

void tst_seatpage::gridGeometry()
{
    QFETCH(QSize, widget);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QRectF, firstScreen);

    GridFixture f(seat(7, "s", rows, columns), widget);
    const auto& rects = f.grid.screenRects();
    QCOMPARE(int(rects.size()), rows * columns);
    QCOMPARE(rects.front(), firstScreen);
    const QRectF last = rects.back();
    // The far corner of the last screen lies a whole number of screens from the first one, which
    // leaves no room for gaps between them.
    QCOMPARE(last.right(), firstScreen.x() + columns * firstScreen.width());
    QCOMPARE(last.bottom(), firstScreen.y() + rows * firstScreen.height());
    // Centred: as much room left as right, above as below.
    QCOMPARE(firstScreen.x() + last.right(), qreal(widget.width()));
    QCOMPARE(firstScreen.y() + last.bottom(), qreal(widget.height()));
}

void tst_seatpage::seatConfigStatus_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QVector<int>>("boundIndexes");
    QTest::addColumn<bool>("status");

    QTest::newRow("main screen bound") << 2 << QVector<int>{0} << true;
    QTest::newRow("all bound") << 2 << QVector<int>{0, 1} << true;
    // An entirely empty seat counts as valid; the rule bites only once some screen has a node.
    QTest::newRow("nothing bound") << 2 << QVector<int>{} << true;
    // The one refused case: a node is bound somewhere while index 0, the main screen, has none.
    QTest::newRow("only screen 2 bound") << 2 << QVector<int>{1} << false;
}

void tst_seatpage::seatConfigStatus()
{
    QFETCH(int, columns);
    QFETCH(QVector<int>, boundIndexes);
    QFETCH(bool, status);

    // The node IDs follow the index, so index 0 gets 241 and index 1 gets 242.
    std::vector<sSeatDecoderInfo> bound;
    for (int index : boundIndexes)
        bound.push_back(sSeatDecoderInfo{241 + index, index});
    GridFixture f(seat(7, "s", 1, columns, bound));
    QCOMPARE(f.grid.seatConfigStatus(), status);

    // A template gives every screen an entry of 0: still allowed.
    f.data.setSeatLayout(7, 1, columns);
    f.grid.updateCurGroupId();
    // This holds even for the row refused a moment ago, since applying the layout dropped its
    // binding on screen 2.
    QVERIFY(f.grid.seatConfigStatus());
}

void tst_seatpage::drops_data()
{
    QTest::addColumn<qint64>("nodeID");
    QTest::addColumn<int>("payloadBytes");
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("enabled");
    // A 0 here means the drop must be refused and the screen keep what it had.
    QTest::addColumn<qint64>("boundAfter");

    // Seat 2x2: screen 1 (index 0) holds 241; 244-246 are free.
    QTest::newRow("free node on an empty screen") << qint64(244) << 24 << 1 << true << qint64(244);
    QTest::newRow("id alone is enough") << qint64(244) << 8 << 1 << true << qint64(244);
    QTest::newRow("free node replaces a bound one") << qint64(245) << 24 << 0 << true << qint64(245);
    // One byte too few to hold the ID.
    QTest::newRow("payload under 8 bytes") << qint64(244) << 7 << 1 << true << qint64(0);
    // 999 is in neither node list, so a readable ID is not enough by itself.
    QTest::newRow("node not in the free list") << qint64(999) << 24 << 1 << true << qint64(0);
    QTest::newRow("node already on this seat") << qint64(241) << 24 << 1 << true << qint64(0);
    QTest::newRow("read-only") << qint64(244) << 24 << 1 << false << qint64(0);
}

void tst_seatpage::drops()
{
    QFETCH(qint64, nodeID);
    QFETCH(int, payloadBytes);
    QFETCH(int, screen);
    QFETCH(bool, enabled);
    QFETCH(qint64, boundAfter);

    GridFixture f(seat(7, "s", 2, 2, {{241, 0}}));
    if (nodeID == 241) {
        // The manager's lists may lag behind: 241 listed as free, yet bound here.
        sNodeListInfo nodes = f.data.getNodeList();
        nodes.vNotusedNode.push_back(node(241));
        f.data.replaceNodes(nodes);
    }
    f.grid.setEnableCtl(enabled);
    QSignalSpy changed(&f.grid, &CSeatGridPaintWidget::sigNodeStateChanged);
    // Taken before the drop: 241 when the target is screen 0, and 0 when it is screen 1, which has
    // no entry.
    const qint64 before = boundAt(*f.grid.getSeatInfo(), screen);
    // Released beside the screens: the drop goes to the screen dragged over.
    dragAndDrop(&f.grid, f.grid.screenRects()[size_t(screen)], nodePayload(nodeID, payloadBytes), QPoint(2, 2));

    // Read after the drop, so the lists show where both the new node and the replaced one ended
    // up.
    const sNodeListInfo nodes = f.data.getNodeList();
    if (boundAfter == 0) {
        QCOMPARE(boundAt(*f.grid.getSeatInfo(), screen), before);
        // A refused drop must stay silent too, so that listeners do not take the seat for changed.
        QCOMPARE(changed.count(), 0);
        return;
    }
    QCOMPARE(f.grid.currentScreen(), screen);
    QCOMPARE(boundAt(*f.grid.getSeatInfo(), screen), boundAfter);
    // Replacing a bound node is still one change: unbinding the old node must not raise a signal
    // of its own.
    QCOMPARE(changed.count(), 1);
    QVERIFY(hasNode(nodes.vUsedNode, boundAfter));
    QVERIFY(!hasNode(nodes.vNotusedNode, boundAfter));
    if (before > 0) {
        // The replaced node is free again.
        QVERIFY(hasNode(nodes.vNotusedNode, before));
        QVERIFY(!hasNode(nodes.vUsedNode, before));
    }
}

void tst_seatpage::readOnlyGridIgnoresPresses()
{
    GridFixture f(seat(7, "s", 1, 2, {{241, 0}}));
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    const QRectF first = f.grid.screenRects()[0];
    // The spot for unbinding sits in the top right corner of a screen; this point is 10 pixels in
    // from both edges.
    const QPoint hotSpot(int(first.right()) - 10, int(first.top()) + 10);

    f.grid.setEnableCtl(false);
    QTest::mouseMove(&f.grid, first.center().toPoint());
    QTest::mouseClick(&f.grid, Qt::LeftButton, Qt::NoModifier, first.center().toPoint());
    // -1 stands for no screen selected.
    QCOMPARE(f.grid.currentScreen(), -1);
    // The unbind hot spot does nothing either (no confirmation opens).
    QTest::mouseMove(&f.grid, hotSpot);
    QTest::mouseClick(&f.grid, Qt::LeftButton, Qt::NoModifier, hotSpot);
    QCOMPARE(boundAt(*f.grid.getSeatInfo(), 0), qint64(241));

    // The same grid must react once it is enabled. This shows that the silence above came from the
    // read-only state and not from clicks that missed.
    f.grid.setEnableCtl(true);
    QTest::mouseClick(&f.grid, Qt::LeftButton, Qt::NoModifier, f.grid.screenRects()[1].center().toPoint());
    QCOMPARE(f.grid.currentScreen(), 1);
    QSignalSpy changed(&f.grid, &CSeatGridPaintWidget::sigNodeStateChanged);
    // Queued before the click, because the confirmation runs its own event loop inside it and the
    // click returns only after the answer.
    answerModals({acceptDialog()});
    QTest::mouseMove(&f.grid, hotSpot);
    QTest::mouseClick(&f.grid, Qt::LeftButton, Qt::NoModifier, hotSpot);
    QCOMPARE(boundAt(*f.grid.getSeatInfo(), 0), qint64(0));
    QCOMPARE(changed.count(), 1);
    // Unbinding also hands the node back to the free list.
    QVERIFY(hasNode(f.data.getNodeList().vNotusedNode, 241));
}

void tst_seatpage::seatWithoutRowsDrawsNothing()
{
    // Rows or columns of 0 from the manager: no screens, no division by zero,
    // and a drop has nowhere to go.
    GridFixture f(seat(7, "s", 0, 3));
    QVERIFY(f.grid.screenRects().empty());
    QSignalSpy changed(&f.grid, &CSeatGridPaintWidget::sigNodeStateChanged);
    // There is no screen to aim at, so the drag uses a made-up rectangle near the middle of the
    // widget.
    dragAndDrop(&f.grid, QRectF(400, 300, 10, 10), nodePayload(244), QPoint(405, 305));
    QCOMPARE(changed.count(), 0);
    QVERIFY(f.grid.seatConfigStatus());
}

void tst_seatpage::clearReturnsEveryNode()
{
    GridFixture f(seat(7, "s", 2, 2, {{241, 0}, {242, 3}}));
    f.grid.clearCurGroupDecoderAndUpdate();
    const sNodeListInfo nodes = f.data.getNodeList();
    // The used list held just this seat's two nodes, so it has to be empty now.
    QVERIFY(nodes.vUsedNode.empty());
    QVERIFY(hasNode(nodes.vNotusedNode, 241) && hasNode(nodes.vNotusedNode, 242));
    // The entries stay, unbound.
    QCOMPARE(int(f.grid.getSeatInfo()->vSeatDecoderInfo.size()), 2);
    QCOMPARE(boundAt(*f.grid.getSeatInfo(), 3), qint64(0));
}

// ---------------------------------------------------------------- page, local

void tst_seatpage::seatLimitIsCheckedBeforeTheNameDialog()
{
    m_page = std::make_unique<CSeatSettingsWidget>();
    std::vector<sSeatAllInfo> many;
    many.reserve(CSeatSettingsWidget::SEAT_MAX);
    // Fills the data to exactly SEAT_MAX seats, which makes the next one the first too many.
    for (int i = 1; i <= CSeatSettingsWidget::SEAT_MAX; ++i)
        many.push_back(seat(i, "s" + std::to_string(i), 1, 1));
    m_page->data()->replaceSeats(many);
    QVERIFY(m_manager.clearFrames());

    QString text;
    // Only a message box is expected. If the name dialog opened first, the type check in
    // readMessage() would fail.
    auto done = answerModals({readMessage(&text)});
    emit m_page->seatList()->sigAddNewGroup();
    // The message box is modal, so the signal returns only after it has been answered and the flag
    // can be checked without a wait.
    QVERIFY(*done);
    QVERIFY2(text.contains(QStringLiteral("坐席最大数量为 65025")), qPrintable(text));
    QCOMPARE(m_manager.frameCount(2018), 0);
}

void tst_seatpage::withoutCurrentSeatPanelActionsDoNothing()
{
    // Seats known but none selected: clear, template and save open nothing
    // and send nothing.
    m_page = std::make_unique<CSeatSettingsWidget>();
    m_page->data()->replaceSeats({seat(5, "s", 1, 1)});
    // An ID of 0 means no seat is selected.
    m_page->data()->setCurSeatID(0);
    QVERIFY(m_manager.clearFrames());
    bool opened = false;
    // A modal dialog would block the signal that opened it, but timers still fire in its event
    // loop. The watcher therefore notes the dialog and closes it, and the test fails instead of
    // hanging.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&opened] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            static_cast<QDialog*>(modal)->reject();
        }
    });
    watch.start(10);
    CSeatLayoutWidget* panel = m_page->layoutWidget();
    emit panel->sigClearNode();
    emit panel->sigLayoutChange();
    emit panel->sigSaveNodeData(true);
    emit panel->sigSaveNodeData(false);
    // Leaves time for several checks by the watcher and for any frame still on its way.
    QTest::qWait(50);
    QVERIFY(!opened);
    QCOMPARE(m_manager.frameCount(), 0);
    QCOMPARE(m_page->data()->getSeatAllInfo().front().vSeatDecoderInfo.size(), size_t(0));
}

void tst_seatpage::readOnlyRightLocksThePage()
{
    showPage();
    CSeatLayoutWidget* panel = m_page->layoutWidget();
    // Checked first, so that the disabled state found later is known to come from the change of
    // rights.
    QVERIFY(panel->saveButton()->isEnabled());

    KorvaneRights rights;
    rights.kvmCtrlRights = e_read_only;
    CConfig::getInstance()->setModuleRights(rights);
    m_page->setEnableCtl(false);
    for (QPushButton* button : {panel->mouldButton(), panel->clearButton(), panel->saveButton()})
        QVERIFY(!button->isEnabled());
    QVERIFY(!m_page->seatList()->addButton()->isEnabled());
    // The grid is still shown.
    QVERIFY(!grid()->screenRects().empty());
    QVERIFY(!panel->nameLabel()->text().isEmpty());
}

// ---------------------------------------------------------------- page, end to end

void tst_seatpage::showingFetchesNodesThenSeats()
{
    // Does not use showPage(), which would clear the very frames this test looks at.
    m_page = std::make_unique<CSeatSettingsWidget>();
    m_page->show();
    QVERIFY(m_manager.clearFrames());
    m_page->getSeatAndNode();
    // At least two, not exactly two: selecting the first seat asks for the nodes a third time.
    QVERIFY(QTest::qWaitFor([this] { return m_manager.frameCount() >= 2; }, kStateWaitMs));
    const QList<QJsonObject> frames = m_manager.frames();
    QCOMPARE(frames[0].value("code").toInt(), 3019);
    QCOMPARE(frames[0].value("body").toObject(), (QJsonObject{{"mode", 1}}));
    QCOMPARE(frames[1].value("code").toInt(), 2006);
    QCOMPARE(frames[1].value("body").toObject(), QJsonObject());
    // Name order, by the first letter of each reading: 二号坐席 (er),
    // 一号坐席 (yi), 值班坐席 (zhi); the first is selected.
    QVERIFY(QTest::qWaitFor([this] { return m_page->data()->getCurSeatID() == 902; }, kStateWaitMs));
    QCOMPARE(m_page->layoutWidget()->nameLabel()->text(), QStringLiteral("二号坐席"));
    QVERIFY(m_page->layoutWidget()->tipsLabel()->isVisible());
}

void tst_seatpage::addCreatesAOneByOneSeat()
{
    showPage();
    // A null name keeps the dialog's proposal, which must then turn up in the request as 坐席001.
    auto done = answerModals({enterName(QString())});
    emit m_page->seatList()->sigAddNewGroup();
    QVERIFY(*done);
    QVERIFY(QTest::qWaitFor([] { return toastTexts().contains(QStringLiteral("新建成功")); }, kStateWaitMs));
    const QList<QJsonObject> created = m_manager.bodies(2018);
    QCOMPARE(created.size(), 1);
    QJsonObject body = created.front();
    // The page picks the ID itself, so the test can only require it to be positive; it is taken
    // out before the rest is compared exactly.
    QVERIFY(body.value("seatID").toDouble() > 0);
    body.remove("seatID");
    QCOMPARE(body, (QJsonObject{{"seatName", "坐席001"}, {"rowCount", 1}, {"colCount", 1}}));
    // Only the first two codes are compared, since another node request may follow them.
    QVERIFY(QTest::qWaitFor([this] { return seatCodes().mid(0, 2) == QList<int>({2018, 2006}); }, kStateWaitMs));
    // Three seats of the demo and the new one.
    QVERIFY(QTest::qWaitFor([this] { return m_page->data()->GetSeatCount() == 4; }, kStateWaitMs));
    // The selection stays where it was (the first in name order).
    QCOMPARE(m_page->data()->getCurSeatID(), qint64(902));
}

void tst_seatpage::seatNameIsCutToSixteenLocalBytes()
{
    showPage();
    // Typed key by key instead of using enterName(), whose setText() would not go through keyboard
    // input.
    auto done = answerModals({[](QWidget* modal) {
        auto* dialog = qobject_cast<CNewGroupItemDlg*>(modal);
        QVERIFY(dialog);
        dialog->lineEdit()->clear();
        // Nine characters of two bytes each: the ninth does not fit.
        for (QChar ch : QStringLiteral("一二三四五六七八九"))
            QTest::sendKeyEvent(QTest::Click, dialog->lineEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        dialog->onOK();
    }});
    emit m_page->seatList()->sigAddNewGroup();
    QVERIFY(*done);
    QVERIFY(QTest::qWaitFor([this] { return m_manager.frameCount(2018) == 1; }, kStateWaitMs));
    // Eight characters of two bytes fill the 16 bytes; the ninth would bring it to 18 and is
    // dropped whole.
    QCOMPARE(m_manager.bodies(2018).front().value("seatName").toString(), QStringLiteral("一二三四五六七八"));
}

void tst_seatpage::templateDropsAndSave()
{
    showPage();
    // 902 is already current after showPage(), yet selecting it again still fetches the nodes,
    // which selectSeat() relies on.
    selectSeat(902); // 1 x 1, nothing bound
    auto done = answerModals({chooseLayout(QSize(2, 2))});
    emit m_page->layoutWidget()->sigLayoutChange();
    QVERIFY(*done);
    // Lays out the four new screens; without a paint the rectangles would still be those of the 1
    // x 1 seat.
    grid()->grab();
    QCOMPARE(int(grid()->screenRects().size()), 4);
    dragAndDrop(grid(), grid()->screenRects()[0], nodePayload(244), QPoint(2, 2));
    dragAndDrop(grid(), grid()->screenRects()[1], nodePayload(245), QPoint(2, 2));
    QCOMPARE(m_manager.frameCount(), 0); // nothing is sent before the save

    m_page->layoutWidget()->saveButton()->click();
    QVERIFY(QTest::qWaitFor([] { return toastTexts().contains(QStringLiteral("保存成功")); }, kStateWaitMs));
    const QList<QJsonObject> saved = m_manager.bodies(2020);
    QCOMPARE(saved.size(), 1);
    // The two screens left empty do not appear in decoderInfo, although rowCount and colCount
    // still announce four.
    QCOMPARE(saved.front(), (QJsonObject{{"seatID", 902}, {"seatName", "二号坐席"}, {"rowCount", 2}, {"colCount", 2},
                                         {"decoderInfo", cells({{244, 0}, {245, 1}})}}));
    QVERIFY(waitForCodes({2020, 3019, 2006}));
    // The manager's copy now carries the layout and the bindings.
    QVERIFY(QTest::qWaitFor([this] {
        sSeatAllInfo s;
        // Polls the stored copy, because a request that has gone out does not mean its reply has
        // been taken in.
        return m_page->data()->getBackupSeatInfo(902, s) && s.rowCount == 2 && boundAt(s, 1) == 245;
    }, kStateWaitMs));
}

void tst_seatpage::mainScreenRuleStopsTheSave()
{
    showPage();
    selectSeat(902);
    // Two screens with a node on the second alone: the case that seatConfigStatus() refuses.
    auto done = answerModals({chooseLayout(QSize(1, 2))});
    emit m_page->layoutWidget()->sigLayoutChange();
    QVERIFY(*done);
    grid()->grab();
    dragAndDrop(grid(), grid()->screenRects()[1], nodePayload(244), QPoint(2, 2));

    QString text;
    done = answerModals({readMessage(&text)});
    m_page->layoutWidget()->saveButton()->click();
    QVERIFY(*done);
    QVERIFY2(text.contains(QStringLiteral("当前坐席主屏幕(第一块屏幕)未配置节点，请配置后保存设置")), qPrintable(text));
    // Nothing can be waited for when no frame is expected, so a short pause gives a wrong one time
    // to arrive.
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(), 0);
}

void tst_seatpage::unchangedSeatSendsNothingButReloads()
{
    showPage();
    selectSeat(903);
    m_page->layoutWidget()->saveButton()->click();
    QVERIFY(QTest::qWaitFor([] { return toastTexts().contains(QStringLiteral("保存成功")); }, kStateWaitMs));
    // The codes must begin with 3019, so a save request 2020 sent before the reload would fail
    // here even though the toast reports success.
    QVERIFY(waitForCodes({3019, 2006}));
}

void tst_seatpage::renameSendsTheManagersCopy()
{
    showPage();
    selectSeat(903); // 2 x 2, screens 1, 2 and 4 bound
    // Leaves a local 1 x 1 layout unsaved, so that the local seat and the manager's copy differ
    // when the rename comes.
    auto done = answerModals({chooseLayout(QSize(1, 1))});
    emit m_page->layoutWidget()->sigLayoutChange();
    QVERIFY(*done);
    QCOMPARE(grid()->getSeatInfo()->rowCount, 1); // unsaved template

    done = answerModals({enterName(QStringLiteral("值班坐席甲"))});
    emit m_page->seatList()->sigRenameGroupName(903);
    QVERIFY(*done);
    const QList<QJsonObject> saved = m_manager.bodies(2020);
    QCOMPARE(saved.size(), 1);
    // The body carries the new name with the old 2 x 2 layout and its three bindings. The unsaved
    // 1 x 1 layout must not slip out with a rename; index 2 is unbound and so left out.
    QCOMPARE(saved.front(), (QJsonObject{{"seatID", 903}, {"seatName", "值班坐席甲"}, {"rowCount", 2}, {"colCount", 2},
                                         {"decoderInfo", cells({{241, 0}, {242, 1}, {243, 3}})}}));
    QVERIFY(QTest::qWaitFor([this] { return m_page->data()->getSeatName(903) == QStringLiteral("值班坐席甲"); }, kStateWaitMs));
}

void tst_seatpage::deleteOfASeatInACallKeepsIt()
{
    showPage();
    // Makes the manager refuse the deletion with this result until clearReply() lifts it.
    QVERIFY(m_manager.setReplyBody(2019, {{"res", 0x16000033}}));
    QString text;
    // Answered in this order: first the confirmation, then the message that reports the refusal.
    auto done = answerModals({acceptDialog(), readMessage(&text)});
    emit m_page->seatList()->sigDeleteItem(903);
    // Polled, because the second dialog opens only when the manager's reply arrives, which may be
    // after the signal has returned.
    QVERIFY(QTest::qWaitFor([done] { return *done; }, kStateWaitMs));
    QVERIFY2(text.contains(QStringLiteral("坐席正在通话中，删除坐席失败")), qPrintable(text));
    QCOMPARE(m_manager.bodies(2019), (QList<QJsonObject>{QJsonObject{{"userID", 1}, {"seatID", 903}}}));
    QCOMPARE(seatCodes(), QList<int>{2019}); // no reload
    QCOMPARE(m_page->data()->GetSeatCount(), 3);

    // Accepted: the seat is gone after the reload.
    QVERIFY(m_manager.clearReply(2019));
    // Drops the refused attempt from the record, so the codes checked below start with the second
    // deletion.
    QVERIFY(m_manager.clearFrames());
    done = answerModals({acceptDialog()});
    emit m_page->seatList()->sigDeleteItem(903);
    QVERIFY(*done);
    QVERIFY(QTest::qWaitFor([this] { return m_page->data()->GetSeatCount() == 2; }, kStateWaitMs));
    // Compares the first three codes only; selecting another seat after the reload may ask for the
    // nodes again.
    QCOMPARE(seatCodes().mid(0, 3), QList<int>({2019, 3019, 2006}));
}

void tst_seatpage::syncNoticeReloadsOnlyWhileShown()
{
    showPage();
    // The test makes this connection itself. With the page as receiver it ends when the page is
    // destroyed, so later tests are not affected.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigSeatSync, m_page.get(),
            &CSeatSettingsWidget::syncCmdReceive);
    // Sent by the manager without a request. Its syncType carries the code of the change, here
    // 2019, a deletion.
    QVERIFY(m_manager.sendFrame(21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", 2019}}}}));
    QVERIFY(QTest::qWaitFor([] { return toastTexts().contains(QStringLiteral("坐席数据已被修改")); }, kStateWaitMs));
    QVERIFY(waitForCodes({3019, 2006}));

    closeToasts();
    m_page->hide();
    // Cleared after hiding, so any frame counted below can only be an answer to the second notice.
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.sendFrame(21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", 2018}}}}));
    // A fixed wait, as there is no event to wait for when a hidden page has to ignore the notice.
    QTest::qWait(200);
    QCOMPARE(m_manager.frameCount(), 0);
    QVERIFY(toastTexts().isEmpty());
}

QTEST_MAIN(tst_seatpage)
#include "tst_seatpage.moc"
