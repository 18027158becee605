// The KVM signal source and audio/video binding pages: grid and tile
// geometry down to narrow widths, the drag payloads they accept, the
// read-only right, and every request against the fake manager's demo
// installation, judged on the frames it received.
#include "core/caudiovideobindwidgetdata.h"
#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/ckvmbindwidgetdata.h"
#include "core/csignalsource.h"
#include "core/dragpayload.h"
#include "dialog/cpageregistry.h"
#include "dialog/cshellpage.h"
#include "dialog/cshellrights.h"
#include "dialog/csystemsetwidget.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cnormallayoutdlg.h"
#include "dialog/systemsetting/common/cgrouplisthasdeletewidget.h"
#include "dialog/systemsetting/inputgroup/caudiobindpaintwidget.h"
#include "dialog/systemsetting/inputgroup/caudiovideobindwidget.h"
#include "dialog/systemsetting/inputgroup/cgridpaintwidget.h"
#include "dialog/systemsetting/inputgroup/ckvmlayoutwidget.h"
#include "dialog/systemsetting/inputgroup/ckvmnodelistwidget.h"
#include "dialog/systemsetting/inputgroup/ckvmsigsrcbindwidget.h"
#include "dialog/systemsetting/inputgroup/cvideobindpaintwidget.h"
#include "dialog/systemsetting/ipcmanege/cipcsignalsrcwidget.h"
#include "lateanswer.h"
#include "pagetestfixture.h"
#include "sender/csender.h"
#include "statewait.h"
#include "toastprobe.h"
#include "ui/cborderbutton.h"
#include "ui/clistview.h"
#include "ui/ctabbutton.h"
#include "ui/cresearchedit.h"
#include "ui/lineedit.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Runs `answer` on the first visible top-level widget of type T that appears
// (modal dialogs run their own loop, so the answer comes from a timer).
template<class T>
void answerNext(std::function<void(T*)> answer)
{
    // The timer has no parent and frees itself after the first match. Arm it before the call that
    // opens the dialog: that call blocks in the dialog's own event loop, and only the timer can
    // then reach the dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The visibility test skips a dialog that has been constructed but not shown yet; the
            // next tick, 10 ms later, looks again.
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible()) {
                // Stopped before the answer runs: the answer may spin an event loop, in which a
                // running timer would answer a second time. It is deleteLater and not delete
                // because this lambda belongs to a connection of the timer itself.
                timer->stop();
                timer->deleteLater();
                answer(found);
                return;
            }
        }
    });
    timer->start();
}

// Closes the next message box and keeps its texts.
std::shared_ptr<QString> closeNextMessage()
{
    // Shared between the caller and the timer's lambda. The string is empty when it is returned
    // and is filled while the caller is blocked in the message box, so read it only after the call
    // that opens the box.
    auto texts = std::make_shared<QString>();
    answerNext<CMessageDialog>([texts](CMessageDialog* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            *texts += label->text() + QLatin1Char('|');
        // Comes after the labels are read, because rejecting ends the dialog's loop and the caller
        // may then destroy the box.
        box->reject();
    });
    return texts;
}

// Builds an online input. A non-zero sourceID makes it a clip of that signal: 307 is cut from 301,
// and the node list leaves it out.
sSignalInfo signal(qint64 id, const std::string& name, qint64 sourceID = 0)
{
    sSignalInfo s;
    s.signalID = id;
    s.signalName = name;
    s.sourceID = sourceID;
    s.status = e_online;
    return s;
}

// Builds a camera; cameras share the signalID field name with inputs, and 401 does not collide
// with the 3xx ids of the inputs.
sIPCInfo camera(qint64 id, const std::string& name)
{
    sIPCInfo c;
    c.signalID = id;
    c.name = name;
    c.ip = "127.0.0.1";
    return c;
}

// The demo's inputs and cameras, as the polls would store them.
void fillStores()
{
    CSignalSource* store = CSignalSource::getInstance();
    // The names matter to kvmListFollowsTheManager: four main signals and one camera give 5 nodes,
    // and the search text matches 301, 303 and 324, so 3. The clip 307 matches as well but is not
    // listed.
    store->refill({signal(301, "指挥席电脑"), signal(303, "预案演示电脑"), signal(307, "指挥席电脑-局部", 301),
                   signal(324, "值班室电脑"), signal(328, "机房监控")},
                  {});
    CIpcSignalSource::getInstance()->refill({camera(401, "东门球机")});
}

// Plays a whole drag on the target without the platform's drag loop: enter, move and drop are sent
// in turn, whatever the enter was answered. The caller keeps the mime data and must hold it until
// this returns.
void drop(QWidget* target, const QPoint& at, QMimeData* mime, bool* entered = nullptr)
{
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Reports the answer to the enter event alone. Whether the drop changed something has to be
    // checked on the widget or on the manager's frames.
    if (entered)
        *entered = enter.isAccepted();
    QDragMoveEvent move(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

std::unique_ptr<QMimeData> nodeDrag(qint64 id)
{
    // The caller owns the result. The drag events take a raw pointer, so keep the unique_ptr alive
    // over the drop.
    auto mime = std::make_unique<QMimeData>();
    sDragInfo info;
    info.itemId = id;
    DragPayload::setNodeInfo(*mime, info);
    return mime;
}

QPoint centreOf(const QRectF& rect)
{
    // Cell edges are fractional, while mouse and drag events here take whole pixels, hence the
    // rounding.
    return rect.center().toPoint();
}

sKvmInfo kvmOf(const CKvmBindWidgetData& data, qint64 kvmID)
{
    // Returns a copy, so a record taken before a drop can be compared with the one taken after it.
    sKvmInfo kvm;
    data.getDefKvmInfo(kvmID, kvm);
    return kvm;
}

} // namespace

// Each test builds its own page through showKvmPage or showAvPage, or makes its widgets locally,
// while the fixture and its manager process live for the whole run. Between tests init puts the
// demo data back and cleanup removes the pages, reply overrides, toasts and rights that a test
// left behind.
class tst_bindpages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // The start option
    void extendedSettingsAddTheBindingTabs_data();
    void extendedSettingsAddTheBindingTabs();

    // KVM signal sources
    void gridGeometry_data();
    void gridGeometry();
    void gridDrops_data();
    void gridDrops();
    void readOnlyGridIgnoresPresses();
    void deleteIconUnbindsAfterConfirmation();
    void kvmListFollowsTheManager();
    void createTemplateAndSave();
    void renameAndDeleteReportFailures();
    void saveNeedsASourceTheListStillHolds();

    // Audio/video binding
    void tileColumns_data();
    void tileColumns();
    void audioBindPayload_data();
    void audioBindPayload();
    void bindUnbindAndReset();
    void readOnlyTilesSendNothing();
    void failuresWarnAndKeepTheTiles();
    void syncRefetchesOnlyWhileShown();

    // Both pages
    void ownLateChangeIsNoOtherClients_data();
    void ownLateChangeIsNoOtherClients();

private:
    // Both show functions return null when the window or its data does not come in time. Wrap the
    // call in QVERIFY, since the rest of a test uses m_kvm or m_av unchecked.
    CKvmSigSrcBindWidget* showKvmPage();
    CAudioVideoBindWidget* showAvPage();
    // Valid only after showKvmPage has made the page.
    CGridPaintWidget* grid() const { return m_kvm->layoutWidget()->gridWidget(); }

    // Declared before m_manager, which is a reference taken from it; members are initialised in
    // the order of declaration.
    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    // Null between tests. cleanup resets both, so a page does not outlive the test that made it.
    std::unique_ptr<CKvmSigSrcBindWidget> m_kvm;
    std::unique_ptr<CAudioVideoBindWidget> m_av;
};

void tst_bindpages::initTestCase()
{
    // QVERIFY2 evaluates the message only after the condition, so the error text is read after
    // start has run.
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.errorString()));
}

void tst_bindpages::init()
{
    // Loaded before each test because tests change the manager's records: one of them removes both
    // KVM sources, which later tests wait for.
    QVERIFY(m_fixture.loadDemo());
    fillStores();
    // Comes last, so that a test counts its frames from zero.
    QVERIFY(m_manager.clearFrames());
}

void tst_bindpages::cleanup()
{
    // First, because settle below would otherwise wait for answers that are still being delayed.
    QVERIFY(m_manager.setReplyDelay(0));
    // The pages go before settle, so that answers still on their way find no page to refresh or to
    // show a message.
    m_kvm.reset();
    m_av.reset();
    closeToasts();
    // Default rights mean full control. The start option test lowers them, and the other tests
    // expect to be allowed to edit.
    CConfig::getInstance()->setModuleRights(KorvaneRights());
    // Done here and not at the end of a test, because a failed QVERIFY or QCOMPARE returns early
    // and would leave, for example, a res of -1 for the next test.
    for (int code : {3018, 3029, 3023, 3033, 3034})
        m_manager.clearReply(code);
    // The list reads after a save may still be in flight.
    QVERIFY2(m_fixture.settle(), qPrintable(m_fixture.errorString()));
}

void tst_bindpages::cleanupTestCase()
{
    QVERIFY(m_fixture.cleanup() < 5000);
}

CKvmSigSrcBindWidget* tst_bindpages::showKvmPage()
{
    // The page is sized and shown first, because getWidgetData asks for nothing while the page is
    // hidden.
    m_kvm = std::make_unique<CKvmSigSrcBindWidget>();
    m_kvm->resize(1200, 700);
    m_kvm->show();
    if (!QTest::qWaitForWindowExposed(m_kvm.get()))
        return nullptr;
    m_kvm->getWidgetData();
    // The demo has two KVM sources, 1301 and 1302. Rows in the model mean that the answer has been
    // handled, not merely that the request was sent.
    if (!QTest::qWaitFor([this] { return m_kvm->data()->getKvmModel()->rowCount() == 2; }, kStateWaitMs))
        return nullptr;
    // repaint paints at once, where update would only queue it. The cell rectangles are made while
    // painting, and tests read them right after this returns.
    grid()->repaint();
    // Drops the page's own first list read, so a test that expects one 3030 frame counts only what
    // it caused itself.
    m_manager.clearFrames();
    return m_kvm.get();
}

CAudioVideoBindWidget* tst_bindpages::showAvPage()
{
    m_av = std::make_unique<CAudioVideoBindWidget>();
    m_av->resize(1400, 700);
    m_av->show();
    if (!QTest::qWaitForWindowExposed(m_av.get()))
        return nullptr;
    m_av->getWidgetData();
    // Three video encoders, 211, 212 and 213, are tiles 0, 1 and 2 in the tests below.
    if (!QTest::qWaitFor([this] { return m_av->data()->getCount() == 3; }, kStateWaitMs))
        return nullptr;
    // Lets pending layout and resize events run first, so that the repaints below make the tile
    // rectangles for the final width.
    QApplication::processEvents();
    m_av->audioWidget()->repaint();
    m_av->videoWidget()->repaint();
    m_manager.clearFrames();
    return m_av.get();
}

// ---------------------------------------------------------------- start option

void tst_bindpages::extendedSettingsAddTheBindingTabs_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("signalRight");
    QTest::newRow("off") << false << 0;
    // The signal right is 0 for full control, 1 for read only and 2 for hidden.
    QTest::newRow("on, full control") << true << 0;
    QTest::newRow("on, read only") << true << 1;
    QTest::newRow("on, hidden") << true << 2;
}

void tst_bindpages::extendedSettingsAddTheBindingTabs()
{
    QFETCH(bool, extended);
    QFETCH(int, signalRight);
    KorvaneRights rights;
    rights.signalRights = signalRight;
    // Set before the widget is constructed, and applied to the tabs by SetModuleRights once the
    // window is shown.
    CConfig::getInstance()->setModuleRights(rights);
    // The option is static and has to be on while the settings widget is constructed. It is
    // switched off straight afterwards, so a check that fails further down cannot leave it on for
    // later tests.
    CPageRegistry::setExtendedSettings(extended);
    CSystemSetWidget settings;
    CPageRegistry::setExtendedSettings(false);
    settings.resize(1400, 800);
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    settings.SetModuleRights();

    // Import and export of the camera page come with the option.
    auto* cameras = qobject_cast<CIpcSignalSrcWidget*>(settings.tabPage(CShellRights::e_ipcTab));
    QVERIFY(cameras);
    // The camera page may lie on a tab that is not in front, where isVisible would be false for
    // its buttons. isVisibleTo asks whether a button would show if the page did.
    int shownButtons = 0;
    for (CBorderButton* button : cameras->findChildren<CBorderButton*>())
        shownButtons += button->isVisibleTo(cameras) ? 1 : 0;
    QCOMPARE(shownButtons, extended ? 5 : 3);
    if (!extended) {
        // Six tabs without the option; the KVM and audio/video tabs make it eight.
        QCOMPARE(settings.tabCount(), 6);
        return;
    }
    QCOMPARE(settings.tabCount(), 8);
    QCOMPARE(settings.tabButton(CShellRights::e_kvmBindTab)->text(), QStringLiteral("KVM信号源"));
    QCOMPARE(settings.tabButton(CShellRights::e_avBindTab)->text(), QStringLiteral("音视频绑定"));
    auto* kvm = qobject_cast<CKvmSigSrcBindWidget*>(settings.tabPage(CShellRights::e_kvmBindTab));
    auto* av = qobject_cast<CAudioVideoBindWidget*>(settings.tabPage(CShellRights::e_avBindTab));
    QVERIFY(kvm && av);
    const bool hidden = signalRight == 2;
    // A hidden right leaves the tabs in place and hides only their buttons, so the count of 8
    // above holds for all three rights.
    QCOMPARE(settings.tabButton(CShellRights::e_kvmBindTab)->isHidden(), hidden);
    QCOMPARE(settings.tabButton(CShellRights::e_avBindTab)->isHidden(), hidden);
    if (hidden)
        return;
    // Reached for rights 0 and 1 only: the tabs are shown for both, but just full control enables
    // the buttons that change something.
    QCOMPARE(kvm->layoutWidget()->saveButton()->isEnabled(), signalRight == 0);
    QCOMPARE(av->resetButton()->isEnabled(), signalRight == 0);
    // Entering a tab fetches its data.
    QVERIFY(m_manager.clearFrames());
    // The frame count rises when the request arrives and the row count when the answer has been
    // handled, so both are waited for.
    settings.switch2KvmBind();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3030), 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(kvm->data()->getKvmModel()->rowCount(), 2, kStateWaitMs);
    settings.switch2AvBind();
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3022), 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(av->data()->getCount(), 3, kStateWaitMs);
    QCOMPARE(m_manager.frameCount(3030), 1); // the hidden KVM page asks for nothing more
}

// ---------------------------------------------------------------- KVM

void tst_bindpages::gridGeometry_data()
{
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Cells are 16:9 and the grid is centred. For 2 x 3 in 500 x 600, 400 / 3 = 133.33 wide and
    // 133.33 x 9 / 16 = 75 high; two rows take 150, so the grid starts at x = 50 and y = 300 - 75
    // = 225.
    QTest::addColumn<QRectF>("first"); // cell 0, empty when there is no cell
    // 0.8 x 1000 = 800 wide, 380 high: wider than 16:9, so the height decides.
    QTest::newRow("wide, 1 x 1") << QSize(1000, 400) << 1 << 1 << QRectF(162.2222, 10, 675.5556, 380);
    // 0.8 x 500 = 400 wide, 580 high: narrower, so 80 % of the width decides.
    QTest::newRow("narrow, 2 x 3") << QSize(500, 600) << 2 << 3
                                   << QRectF(250 - 1.5 * 133.3333, 300 - 75, 133.3333, 75);
    // The grid keeps 10 pixels free above and below, so a height of 20 leaves 0 and no cell is
    // made.
    QTest::newRow("no height left") << QSize(500, 20) << 2 << 2 << QRectF();
    QTest::newRow("no width") << QSize(0, 300) << 1 << 1 << QRectF();
    // 21 - 20 leaves 1 pixel of height and 0.8 of width. Four columns are 0.2 wide each and 0.1125
    // high, and the grid starts at 0.5 - 0.4 = 0.1 and 10.5 - 0.225 = 10.275.
    QTest::newRow("1 pixel") << QSize(1, 21) << 4 << 4 << QRectF(0.1, 10.275, 0.2, 0.1125);
}

void tst_bindpages::gridGeometry()
{
    QFETCH(QSize, widget);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QRectF, first);
    // Runs without the page or the manager. The data is declared before the grid, which holds a
    // pointer to it, and is therefore destroyed after it.
    CKvmBindWidgetData data;
    sKvmInfo kvm;
    kvm.kvmID = 7;
    kvm.name = "k";
    data.replaceKvmInfo({kvm});
    // The layout is set on the record with id 7 that was just stored; the grid then takes it up
    // through setCurKvmID and updateCurGroupId.
    data.setKvmLayout(7, rows, columns);
    data.setCurKvmID(7);
    CGridPaintWidget grid(&data);
    grid.resize(widget);
    grid.updateCurGroupId();
    grid.grab(); // paints: the layout is made at every paint
    if (first.isEmpty()) {
        QVERIFY(grid.cellRects().empty());
        // With no cells, even the middle of the widget must give -1 and not index 0.
        QCOMPARE(grid.calPositionIndex(widget.width() / 2, widget.height() / 2), -1);
        return;
    }
    QCOMPARE(int(grid.cellRects().size()), rows * columns);
    const QRectF got = grid.cellRects().front();
    // The expected values are rounded to four decimals, so they are compared within 0.01 of a
    // pixel.
    QVERIFY2(qAbs(got.x() - first.x()) < 0.01 && qAbs(got.y() - first.y()) < 0.01
                 && qAbs(got.width() - first.width()) < 0.01 && qAbs(got.height() - first.height()) < 0.01,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
    // Row-major, and the centre of every cell big enough to hit finds that cell.
    for (int i = 0; i < rows * columns; ++i) {
        const QRectF cell = grid.cellRects()[size_t(i)];
        // With 3 columns, cell 4 lies at column 4 % 3 = 1 and row 4 / 3 = 1, one cell width right
        // of and one cell height below the first.
        QCOMPARE(cell.topLeft(), got.topLeft() + QPointF((i % columns) * got.width(), (i / columns) * got.height()));
        // The centre is cut to whole pixels, which can fall outside a tiny cell: in the 1 pixel
        // case cell 0 spans 0.1 to 0.3, its centre is 0.2, and int gives 0.
        if (cell.width() >= 2)
            QCOMPARE(grid.calPositionIndex(int(cell.center().x()), int(cell.center().y())), i);
    }
}

void tst_bindpages::gridDrops_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("bound");
    sDragInfo info;
    info.itemId = 324;
    // The record is exactly 24 bytes long. The next rows try one byte less, one byte more and the
    // id alone, none of which may be read as a node.
    const QByteArray whole = info.toBytes();
    QTest::newRow("node record") << QByteArray("nodeDrag") << whole << true;
    QTest::newRow("23 bytes") << QByteArray("nodeDrag") << whole.left(23) << false;
    QTest::newRow("25 bytes") << QByteArray("nodeDrag") << whole + QByteArray(1, '\0') << false;
    QTest::newRow("8 bytes, id only") << QByteArray("nodeDrag") << whole.left(8) << false;
    // The right length but no id: 0 stands for an empty cell, so it cannot be dropped.
    QTest::newRow("id 0") << QByteArray("nodeDrag") << QByteArray(24, '\0') << false;
    // A valid id under another format name; the grid takes only nodeDrag.
    QTest::newRow("signal text") << QByteArray("signalDrag") << QByteArray("324") << false;
}

void tst_bindpages::gridDrops()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, payload);
    QFETCH(bool, bound);
    QVERIFY(showKvmPage());
    // A copy taken before the drop, to show later that the cell's record was replaced and not
    // added.
    const sKvmInfo before = kvmOf(*m_kvm->data(), 1301);
    QMimeData mime;
    mime.setData(QString::fromLatin1(format), payload);
    bool entered = false;
    // Cell 1 holds 303 in the demo, so a refused drop must leave 303 there and an accepted one
    // puts 324.
    drop(grid(), centreOf(grid()->cellRects()[1]), &mime, &entered);
    QCOMPARE(entered, bound);
    QCOMPARE(grid()->getNodeID(1), bound ? 324 : 303);
    if (bound) {
        // The cell's record moves to the end of the list Save sends.
        const sKvmInfo after = kvmOf(*m_kvm->data(), 1301);
        QCOMPARE(after.vKvmBindInfo.size(), before.vKvmBindInfo.size());
        QCOMPARE(after.vKvmBindInfo.back().index, 1);
        QCOMPARE(grid()->selectedCell(), 1);
    }
    // Between the cells nothing changes.
    auto other = nodeDrag(401);
    // (1, 1) lies in the free margin above the cells, so even a well-formed payload has no cell to
    // go to and cell 0 keeps 301.
    drop(grid(), QPoint(1, 1), other.get());
    QCOMPARE(grid()->getNodeID(0), 301);
    QCOMPARE(m_manager.frameCount(3032), 0); // nothing is sent before Save
}

void tst_bindpages::readOnlyGridIgnoresPresses()
{
    QVERIFY(showKvmPage());
    // Takes the right away from the page as a whole; the checks below show that it reaches the
    // save button, the add button, the node list and the grid.
    m_kvm->setEnableCtl(false);
    QVERIFY(!m_kvm->layoutWidget()->saveButton()->isEnabled());
    QVERIFY(!m_kvm->bindListWidget()->addButton()->isEnabled());
    QVERIFY(!m_kvm->nodeListWidget()->listView()->dragEnabled());
    QVERIFY(m_kvm->nodeListWidget()->listView()->isEnabled()); // still scrollable
    QTest::mouseClick(grid(), Qt::LeftButton, Qt::NoModifier, centreOf(grid()->cellRects()[1]));
    // -1 means that no cell is selected.
    QCOMPARE(grid()->selectedCell(), -1);
    auto mime = nodeDrag(324);
    // Starts as true, so the check below passes only if the enter event was really refused.
    bool entered = true;
    drop(grid(), centreOf(grid()->cellRects()[0]), mime.get(), &entered);
    QVERIFY(!entered);
    QCOMPARE(grid()->getNodeID(0), 301);

    m_kvm->setEnableCtl(true);
    // The same click as before, now with the right. That it selects cell 1 shows that the earlier
    // click did hit the cell and was ignored because of the right.
    QTest::mouseClick(grid(), Qt::LeftButton, Qt::NoModifier, centreOf(grid()->cellRects()[1]));
    QCOMPARE(grid()->selectedCell(), 1);
}

void tst_bindpages::deleteIconUnbindsAfterConfirmation()
{
    QVERIFY(showKvmPage());
    const QRectF cell = grid()->cellRects()[1];
    // The delete icon sits in the cell's upper right corner; this point is 20 pixels in from the
    // right edge and 14 below the top.
    const QPoint onIcon(int(cell.right()) - 20, int(cell.top()) + 14);
    // The icon belongs to the hovered cell, so the pointer is moved there before the press.
    QTest::mouseMove(grid(), onIcon);
    QCOMPARE(grid()->hoveredCell(), 1);
    QVERIFY(grid()->lookDeletePosition(1, onIcon.x(), onIcon.y()));

    // Cancel keeps the binding; OK removes the cell's record.
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* d) { d->reject(); });
    // The click blocks until the confirmation is closed, which is why the answer is armed on the
    // line before.
    QTest::mouseClick(grid(), Qt::LeftButton, Qt::NoModifier, onIcon);
    QCOMPARE(grid()->getNodeID(1), 303);
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* d) { d->accept(); });
    QTest::mouseClick(grid(), Qt::LeftButton, Qt::NoModifier, onIcon);
    QCOMPARE(grid()->getNodeID(1), 0);
    const sKvmInfo kvm = kvmOf(*m_kvm->data(), 1301);
    // Unbinding takes the record out of the list and does not set its signal to 0, so only the
    // record of cell 0 is left.
    QCOMPARE(int(kvm.vKvmBindInfo.size()), 1);
    QCOMPARE(kvm.vKvmBindInfo[0].index, 0);
    // An empty cell offers no icon.
    QVERIFY(!grid()->lookDeletePosition(1, onIcon.x(), onIcon.y()));
}

void tst_bindpages::kvmListFollowsTheManager()
{
    QVERIFY(showKvmPage());
    // The first source is selected and its grid is 1 x 2.
    QCOMPARE(m_kvm->data()->getCurKvmID(), qint64(1301));
    QCOMPARE(m_kvm->layoutWidget()->nameLabel()->text(), QStringLiteral("指挥席KVM"));
    QCOMPARE(int(grid()->cellRects().size()), 2);
    // Signals and cameras to drag: main signals (no clip) and cameras.
    QCOMPARE(m_kvm->data()->getNodeModel()->rowCount(), 5);
    // Leaves 301, 303 and 324; 328 and the camera 401 do not contain the text.
    m_kvm->nodeListWidget()->updateNodeData(QStringLiteral("电脑"));
    QCOMPARE(m_kvm->data()->getNodeModel()->rowCount(), 3);
    m_kvm->onKvmNodeDataBack(); // a refresh of the lists empties the search
    QVERIFY(m_kvm->nodeListWidget()->researchEdit()->text().isEmpty());
    // A hidden page lists nothing at a refill (at start-up the first lists
    // of a large site would be listed unseen); its entry lists them.
    m_kvm->nodeListWidget()->updateNodeData(QStringLiteral("电脑"));
    m_kvm->hide();
    m_kvm->onKvmNodeDataBack();
    // Still 3, the result of the search: the hidden page has neither emptied the search nor listed
    // the nodes again.
    QCOMPARE(m_kvm->data()->getNodeModel()->rowCount(), 3);
    m_kvm->show();
    m_kvm->getWidgetData();
    QCOMPARE(m_kvm->data()->getNodeModel()->rowCount(), 5);

    // A reply without the selected source selects the first one; an empty one clears the grid.
    m_kvm->switchKvm(1302);
    QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "kvmBinds"}, {"key", 1302}}));
    m_kvm->getWidgetData();
    QTRY_COMPARE_WITH_TIMEOUT(m_kvm->data()->getCurKvmID(), qint64(1301), kStateWaitMs);
    QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{"kind", "kvmBinds"}, {"key", 1301}}));
    m_kvm->getWidgetData();
    QTRY_COMPARE_WITH_TIMEOUT(m_kvm->data()->getKvmModel()->rowCount(), 0, kStateWaitMs);
    grid()->repaint();
    QVERIFY(grid()->cellRects().empty());
    QVERIFY(m_kvm->layoutWidget()->nameLabel()->text().isEmpty() || m_kvm->data()->getCurKvmID() > 0);

    // A hidden page asks for nothing. The waits above may end on the answer
    // to an earlier list request (each answer reads the manager's records as
    // they stand); the page's three requests since it was shown have all
    // reached the manager before its frames are cleared.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3030), 3, kStateWaitMs);
    m_kvm->hide();
    QVERIFY(m_manager.clearFrames());
    m_kvm->getWidgetData();
    // That nothing was sent can only be seen after giving a request time to arrive.
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(3030), 0);
}

void tst_bindpages::createTemplateAndSave()
{
    QVERIFY(showKvmPage());
    // Accepts the name the dialog proposes, which is the numbered one checked below.
    answerNext<CNewGroupItemDlg>([](CNewGroupItemDlg* d) { d->onOK(); });
    m_kvm->addGroupBtnClicked();
    // Checked without waiting: the click handler returns only after the dialog is closed and the
    // request has reached the manager.
    QCOMPARE(m_manager.frameCount(3031), 1);
    const QJsonObject create = m_manager.bodies(3031).first();
    const QJsonObject header = create.value("kvmInfo").toObject();
    QCOMPARE(header.value("name").toString(), QStringLiteral("KVM信号源001"));
    QCOMPARE(header.value("row").toInt(), 1);
    QCOMPARE(header.value("column").toInt(), 1);
    // The client chooses the id itself, so only its sign can be checked.
    QVERIFY(header.value("kvmID").toDouble() > 0);
    // A new source is 1 x 1 and is sent with its one cell spelled out: signalID 0, meaning empty,
    // at index 0.
    QCOMPARE(create.value("bindInfo").toArray(),
             (QJsonArray{QJsonObject{{"signalID", 0}, {"index", 0}}}));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3030), 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_kvm->data()->getKvmModel()->rowCount(), 3, kStateWaitMs);

    // Template 2 x 3 on the first source: six empty cells, nothing sent.
    answerNext<CNormalLayoutDlg>([](CNormalLayoutDlg* d) {
        // The QSize holds rows and columns, not width and height: (2, 3) is saved below as row 2,
        // column 3.
        d->SetLayoutType(QSize(2, 3));
        d->onOK();
    });
    m_kvm->changeLayout();
    QCOMPARE(m_manager.frameCount(3032), 0);
    // The cells of the new layout exist only after a paint, and the drop below needs the rectangle
    // of cell 4.
    grid()->repaint();
    QCOMPARE(int(grid()->cellRects().size()), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(grid()->getNodeID(i), qint64(0));
    auto mime = nodeDrag(401);
    // Cell 4 of the 2 x 3 grid is the middle one of the lower row.
    drop(grid(), centreOf(grid()->cellRects()[4]), mime.get());

    QTest::mouseClick(m_kvm->layoutWidget()->saveButton(), Qt::LeftButton);
    QCOMPARE(m_manager.frameCount(3032), 1);
    const QJsonObject save = m_manager.bodies(3032).first();
    QCOMPARE(save.value("kvmID").toDouble(), 1301.0);
    QCOMPARE(save.value("name").toString(), QStringLiteral("指挥席KVM"));
    QCOMPARE(save.value("row").toInt(), 2);
    QCOMPARE(save.value("column").toInt(), 3);
    const QJsonArray cells = save.value("bindInfo").toArray();
    QCOMPARE(cells.size(), 6);
    QList<int> indices;
    for (const QJsonValue& cell : cells)
        indices << cell.toObject().value("index").toInt();
    // The template made the records in the order 0 to 5; the drop took out the record of cell 4
    // and appended the new one, so 5 now comes before 4.
    QCOMPARE(indices, (QList<int>{0, 1, 2, 3, 5, 4}));
    QCOMPARE(cells.last().toObject().value("signalID").toDouble(), 401.0);
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("保存成功")), kStateWaitMs);
    QCOMPARE(m_manager.frameCount(3030), 1); // no new list after a save

    // The manager now answers the saved grid.
    m_kvm->getWidgetData();
    // The first 3030 frame came from creating the source, so this read is the second.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3030), 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(kvmOf(*m_kvm->data(), 1301).row, 2, kStateWaitMs);
    QCOMPARE(grid()->getNodeID(4), qint64(401));
}

void tst_bindpages::renameAndDeleteReportFailures()
{
    QVERIFY(showKvmPage());
    answerNext<CNewGroupItemDlg>([](CNewGroupItemDlg* d) {
        // The text is set before onOK, which takes the name from the line edit.
        d->lineEdit()->setText(QStringLiteral("新名称"));
        d->onOK();
    });
    m_kvm->renameGroupName(1302);
    // The whole list of bodies is compared, so this also checks that exactly one request was sent
    // and that it has no further fields.
    QCOMPARE(m_manager.bodies(3034), (QList<QJsonObject>{QJsonObject{{"kvmID", 1302}, {"name", "新名称"}}}));
    QTRY_COMPARE_WITH_TIMEOUT(m_kvm->data()->getKvmName(1302), QStringLiteral("新名称"), kStateWaitMs);

    // An unchanged name sends nothing.
    answerNext<CNewGroupItemDlg>([](CNewGroupItemDlg* d) { d->onOK(); });
    m_kvm->renameGroupName(1302);
    QCOMPARE(m_manager.frameCount(3034), 1);

    // A res of -1 makes the manager refuse the deletion until clearReply gives its normal answer
    // back.
    QVERIFY(m_manager.setReplyBody(3033, {{"res", -1}}));
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* d) { d->accept(); });
    // Two answers are armed at once, for the confirmation and for the warning that follows it.
    // Both open inside the one call below, and each timer looks only for its own dialog type.
    auto warning = closeNextMessage();
    m_kvm->deleteGroupBtnClicked(1301);
    QVERIFY(warning->contains(QStringLiteral("删除分组失败")));
    // The refused deletion leaves the selection where it was.
    QCOMPARE(m_kvm->data()->getCurKvmID(), qint64(1301));

    QVERIFY(m_manager.clearReply(3033));
    QVERIFY(m_manager.clearFrames());
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* d) { d->accept(); });
    m_kvm->deleteGroupBtnClicked(1301);
    QCOMPARE(m_manager.bodies(3033), (QList<QJsonObject>{QJsonObject{{"kvmID", 1301}}}));
    QTRY_COMPARE_WITH_TIMEOUT(m_kvm->data()->getKvmModel()->rowCount(), 1, kStateWaitMs);
    // The deleted source was the selected one, so the selection moves to the one that is left.
    QTRY_COMPARE_WITH_TIMEOUT(m_kvm->data()->getCurKvmID(), qint64(1302), kStateWaitMs);
}

void tst_bindpages::saveNeedsASourceTheListStillHolds()
{
    QVERIFY(showKvmPage());
    // 0 stands for no source at all, 99 for an id the list does not hold; for neither may a save
    // be sent.
    m_kvm->switchKvm(0);
    m_kvm->saveCurGroup();
    m_kvm->switchKvm(99); // not in the list
    m_kvm->saveCurGroup();
    QCOMPARE(m_manager.frameCount(3032), 0);
}

// ---------------------------------------------------------------- audio/video

void tst_bindpages::tileColumns_data()
{
    QTest::addColumn<bool>("video");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("audio 40") << false << 40 << 1;
    QTest::newRow("audio 108") << false << 108 << 1;
    QTest::newRow("audio 451") << false << 451 << 1;
    // One pixel decides: at 451 the audio tiles still stand in one column, at 452 there is room
    // for two. The video tiles change in the same way between 947 and 948.
    QTest::newRow("audio 452") << false << 452 << 2;
    QTest::newRow("video 40") << true << 40 << 1;
    QTest::newRow("video 947") << true << 947 << 1;
    QTest::newRow("video 948") << true << 948 << 2;
}

void tst_bindpages::tileColumns()
{
    QFETCH(bool, video);
    QFETCH(int, width);
    QFETCH(int, columns);
    CAudioVideoBindWidgetData data;
    sAudioVideoBindInfoList reply;
    // Five entries, an odd number, so that two columns leave the last row half full.
    for (int i = 1; i <= 5; ++i)
        reply.vDeviceBsInfo.push_back(sDeviceBasicInfo{i, "10.0.0." + std::to_string(i), ""});
    data.replaceBindings(reply);
    // Declared before the tiles, so that they are destroyed first and take themselves off the
    // parent. The other way round the parent would delete them and the unique_ptr would do it
    // again.
    QWidget parent;
    parent.resize(width, 100);
    std::unique_ptr<QWidget> tiles;
    if (video)
        tiles = std::make_unique<CVideoBindPaintWidget>(&data, &parent);
    else
        tiles = std::make_unique<CAudioBindPaintWidget>(&data, &parent);
    tiles->resize(width, 100);
    // Painting lays the tiles out and sets the widget's height, both of which are read below.
    tiles->grab();
    const int got = video ? static_cast<CVideoBindPaintWidget*>(tiles.get())->columnCount()
                          : static_cast<CAudioBindPaintWidget*>(tiles.get())->columnCount();
    QCOMPARE(got, columns);
    // Rounds up: 5 tiles in 2 columns give (5 + 1) / 2 = 3 rows.
    const int rows = (5 + columns - 1) / columns;
    // Audio rows take 60 pixels and video rows 80, plus 4. Two audio columns give 4 + 3 x 60 =
    // 184, two video columns 4 + 3 x 80 = 244; the widget would not get lower than the 100 of its
    // parent.
    QCOMPARE(tiles->height(), std::max(100, 4 + rows * (video ? 80 : 60)));
}

void tst_bindpages::audioBindPayload_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("decimal") << QByteArray("212") << true;
    // Ids are signed, so a minus sign is part of a valid payload.
    QTest::newRow("negative") << QByteArray("-5") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("letters") << QByteArray("21a") << false;
    QTest::newRow("too long") << QByteArray(30, '1') << false;
    // 20 digits, no longer than the longest valid id with its sign, so the length alone does not
    // rule it out; the value does not fit into 64 bits.
    QTest::newRow("above 64 bits") << QByteArray("99999999999999999999") << false;
}

void tst_bindpages::audioBindPayload()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, accepted);
    QMimeData mime;
    mime.setData(QStringLiteral("audioBind"), payload);
    qint64 id = 0;
    QCOMPARE(DragPayload::readAudioBind(mime, id), accepted);
    if (accepted)
        QCOMPARE(QByteArray::number(id), payload);
    // The writer and the reader agree.
    QMimeData written;
    // The smallest qint64, written as a subtraction because 9223372036854775808 does not fit a
    // long long literal. Its text is 20 characters long, the most an id can need, so the reader's
    // length limit has to let it through.
    DragPayload::setAudioBind(written, -9223372036854775807LL - 1);
    QVERIFY(DragPayload::readAudioBind(written, id));
    QCOMPARE(id, std::numeric_limits<qint64>::min());
}

void tst_bindpages::bindUnbindAndReset()
{
    QVERIFY(showAvPage());
    CVideoBindPaintWidget* video = m_av->videoWidget();
    // A copy of the rectangles. The number of tiles does not change when they are bound or
    // unbound, so the positions serve for the whole test.
    const auto tiles = video->tileRects();
    QCOMPARE(int(tiles.size()), 3);
    // 211 is bound to 212, 213 to its own audio: its reset is disabled.
    QVERIFY(!video->disableReset(0));
    QVERIFY(!video->disableReset(1));
    QVERIFY(video->disableReset(2));

    // An audio tile dropped on video tile 1 (212) binds them.
    QMimeData mime;
    DragPayload::setAudioBind(mime, 213);
    drop(video, tiles[1].center(), &mime);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3018), 1, kStateWaitMs);
    // The dropped tile gives the audio side and the tile under the pointer the video side.
    QCOMPARE(m_manager.bodies(3018).first(), (QJsonObject{{"videoEncoderID", 212}, {"audioEncoderID", 213}}));
    // A successful binding makes the page read the list again. The frame shows only that the read
    // was sent, so the new audio address is waited for separately.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3022), 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(m_av->data()->getVideoInfo()[1].audioEncoderIP),
                              QStringLiteral("192.168.10.33"), kStateWaitMs);
    // Dropped between the tiles: nothing.
    drop(video, QPoint(2, 2), &mime);

    // The reset icon unbinds on the press; a disabled one does nothing.
    const QPoint reset0 = tiles[0].topLeft() + QPoint(180 + 24, 10 + 24);
    QVERIFY(video->containResetPos(0, reset0.x(), reset0.y(), 48, 48));
    QVERIFY(!video->containResetPos(0, tiles[0].x() + 179, reset0.y(), 48, 48));
    // Presses the disabled icon of tile 2 first. Had it sent something, the list of 3029 bodies
    // below would hold more than the one for 211.
    QTest::mousePress(video, Qt::LeftButton, Qt::NoModifier, tiles[2].topLeft() + QPoint(204, 34));
    QTest::mouseRelease(video, Qt::LeftButton, Qt::NoModifier, tiles[2].topLeft() + QPoint(204, 34));
    QTest::mousePress(video, Qt::LeftButton, Qt::NoModifier, reset0);
    // Waited for before the release, which shows that the press alone sends the request.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3029), 1, kStateWaitMs);
    QTest::mouseRelease(video, Qt::LeftButton, Qt::NoModifier, reset0);
    QCOMPARE(m_manager.bodies(3029), (QList<QJsonObject>{QJsonObject{{"videoEncoderID", 211}}}));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3022), 2, kStateWaitMs);

    QTest::mouseClick(m_av->resetButton(), Qt::LeftButton);
    QCOMPARE(m_manager.frameCount(3023), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3022), 3, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("重置成功")), kStateWaitMs);
    // Tile 1 was bound by the drop above, so its empty audio address shows that the reset has
    // reached the page's data.
    QTRY_VERIFY_WITH_TIMEOUT(m_av->data()->getVideoInfo()[1].audioEncoderIP.empty(), kStateWaitMs);
    // Counted at the very end, so the drop outside the tiles had the rest of the test to show up
    // as a second 3018 frame.
    QCOMPARE(m_manager.frameCount(3018), 1);
    QCOMPARE(m_manager.frameCount(3029), 1);
}

void tst_bindpages::readOnlyTilesSendNothing()
{
    QVERIFY(showAvPage());
    m_av->setEnableCtl(false);
    QVERIFY(!m_av->resetButton()->isEnabled());
    CVideoBindPaintWidget* video = m_av->videoWidget();
    const QRect tile = video->tileRects()[0];
    // (204, 34) is the middle of the reset icon, and tile 0 has an enabled one, so only the
    // missing right can stop this press.
    QTest::mousePress(video, Qt::LeftButton, Qt::NoModifier, tile.topLeft() + QPoint(204, 34));
    QTest::mouseRelease(video, Qt::LeftButton, Qt::NoModifier, tile.topLeft() + QPoint(204, 34));
    QMimeData mime;
    DragPayload::setAudioBind(mime, 213);
    bool entered = true;
    drop(video, tile.center(), &mime, &entered);
    QVERIFY(!entered);
    // Audio tiles can be neither selected nor dragged.
    CAudioBindPaintWidget* audio = m_av->audioWidget();
    QTest::mouseClick(audio, Qt::LeftButton, Qt::NoModifier, audio->tileRects()[1].center());
    QCOMPARE(audio->selectedTile(), -1);
    // Gives a request that should not have been sent the time to arrive before the counts are
    // read.
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(3029), 0);
    QCOMPARE(m_manager.frameCount(3018), 0);

    m_av->setEnableCtl(true);
    // The same click with the right restored selects the tile, so the click above was aimed
    // correctly.
    QTest::mouseClick(audio, Qt::LeftButton, Qt::NoModifier, audio->tileRects()[1].center());
    QCOMPARE(audio->selectedTile(), 1);
}

void tst_bindpages::failuresWarnAndKeepTheTiles()
{
    QVERIFY(showAvPage());
    QVERIFY(m_manager.setReplyBody(3018, {{"res", -1}}));
    QVERIFY(m_manager.setReplyBody(3029, {{"res", -1}}));
    QVERIFY(m_manager.setReplyBody(3023, {{"res", -1}}));
    // An answer serves one message box only, so each of the three calls needs its own. The call
    // returns after the box was closed, and the text can be checked at once.
    auto bind = closeNextMessage();
    m_av->bindAudioVideo(sBindInfo{211, 213});
    QVERIFY(bind->contains(QStringLiteral("绑定失败")));
    auto unbind = closeNextMessage();
    m_av->unbindAudioVideo(211);
    QVERIFY(unbind->contains(QStringLiteral("解绑失败")));
    auto reset = closeNextMessage();
    m_av->resetAllBind();
    QVERIFY(reset->contains(QStringLiteral("重置失败")));
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(3022), 0); // nothing reloaded after a failure
    // Video 211 still shows the address of audio 212: neither the refused binding to 213 nor the
    // refused unbinding and reset touched the page's data.
    QCOMPARE(QString::fromStdString(m_av->data()->getVideoInfo()[0].audioEncoderIP), QStringLiteral("192.168.10.32"));
}

void tst_bindpages::syncRefetchesOnlyWhileShown()
{
    QVERIFY(showAvPage());
    // The manager's notice of a change. Its syncType is the code of the request that caused it,
    // here 3018, a binding.
    const QJsonObject push{{"res", 0}, {"data", QJsonObject{{"syncType", 3018}}}};
    QVERIFY(m_manager.sendFrame(21000, push));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3022), 1, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("音视频数据已被修改")), kStateWaitMs);
    // Removes the toast of the first push, or the check at the end could find that one.
    closeToasts();

    m_av->hide();
    QVERIFY(m_manager.sendFrame(21000, push));
    QTest::qWait(200);
    // Still the one read from the first push.
    QCOMPARE(m_manager.frameCount(3022), 1);
    QVERIFY(!toastTexts().contains(QStringLiteral("音视频数据已被修改")));
}

// ---------------------------------------------------------------- both pages

namespace {

// What changed the bindings the page shows.
enum EChange
{
    // The order counts: the test takes the values up to e_avUnboundLate as this client's own
    // changes and the rest as pushes. A new own change has to be added before e_avBoundElsewhere.
    e_kvmSavedLate,     // this client's KVM save, answered 3 s late
    e_avBoundLate,      // this client's binding, answered 3 s late
    e_avUnboundLate,    // this client's unbinding, answered 3 s late
    e_avBoundElsewhere, // another client's binding (the manager's push)
    e_avResetElsewhere, // another client's reset (the manager's push)
};

} // namespace

// The late answer to the operator's own change reads the page again without
// a word of another client's change, which would also cover the "not
// answered yet" tip; another client's change is still told.
void tst_bindpages::ownLateChangeIsNoOtherClients_data()
{
    // Carried as an int, since a column of the enum's own type would first have to be declared to
    // Qt's meta-type system.
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("readCode"); // the page's list read
    QTest::addColumn<QString>("changedText");
    QTest::addColumn<bool>("told");
    const QString kvm = QStringLiteral("KVM数据已被修改");
    const QString av = QStringLiteral("音视频数据已被修改");
    QTest::newRow("KVM source saved late") << int(e_kvmSavedLate) << 3030 << kvm << false;
    QTest::newRow("audio bound late") << int(e_avBoundLate) << 3022 << av << false;
    QTest::newRow("audio unbound late") << int(e_avUnboundLate) << 3022 << av << false;
    QTest::newRow("audio bound by another client") << int(e_avBoundElsewhere) << 3022 << av << true;
    QTest::newRow("bindings reset by another client") << int(e_avResetElsewhere) << 3022 << av << true;
}

void tst_bindpages::ownLateChangeIsNoOtherClients()
{
    QFETCH(int, change);
    QFETCH(int, readCode);
    QFETCH(QString, changedText);
    QFETCH(bool, told);
    // Only the KVM save needs the KVM page; the other four rows use the audio/video page.
    QVERIFY(change == e_kvmSavedLate ? showKvmPage() != nullptr : showAvPage() != nullptr);
    closeToasts();
    // Logs toasts from here on, since one may have gone again before the end of the test. seen is
    // a reference, so it also shows the texts added later.
    const ToastLog toasts;
    const QStringList& seen = toasts.seen();
    const auto push = [this](int syncType) {
        return m_manager.sendFrame(21000, QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", syncType}}}});
    };
    if (change <= e_avUnboundLate) {
        // Set only after the page is shown, because the page's own first read would be delayed as
        // well.
        QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));
        if (change == e_kvmSavedLate)
            m_kvm->saveCurGroup(); // each returns when its 2 s wait has passed
        else if (change == e_avBoundLate)
            m_av->bindAudioVideo(sBindInfo{211, 213});
        else
            m_av->unbindAudioVideo(211);
        // Makes sure that the request did run into its wait. Without that, the row would only test
        // an ordinary answer.
        QVERIFY2(toldNotAnsweredYet(), qPrintable(toastTexts().join('|')));
    } else {
        // 3018 reports a binding and 3023 a reset, the same codes the page uses for its own
        // requests.
        QVERIFY(push(change == e_avBoundElsewhere ? 3018 : 3023));
    }
    // The page reads its list again when the answer or the push comes; the
    // toast, if any, is shown before that read is sent.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(readCode) >= 1, kStateWaitMs);
    QVERIFY(m_fixture.settle()); // the read's answer has come and been handled
    QCoreApplication::processEvents();
    // The log and the toasts still on screen are taken together, so the text is found whether or
    // not its toast has closed.
    QStringList shown = seen + toastTexts();
    // Works both ways: the text must be there for another client's change and must be missing for
    // the operator's own. A failure prints the texts that were shown.
    QVERIFY2(shown.contains(changedText) == told, qPrintable(shown.join('|')));
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_bindpages)
#include "tst_bindpages.moc"
