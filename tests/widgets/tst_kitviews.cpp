// The kit's views and geometry: signal tree and its drag, list views, the
// device-node table, the ruler, the flow layout and the colour wells.
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QVBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include "core/dragpayload.h"
#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "statewait.h"
#include "ui/ctooltips.h"
#include "dialog/mainwindow.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorwellarray.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolspinbox.h"
#include "dialog/systemsetting/ui/cnodeheaderview.h"
#include "dialog/systemsetting/ui/cnodetabledelegate.h"
#include "ui/ccustomlistview.h"
#include "ui/ccustomlistviewdelegate.h"
#include "ui/clistdelegate.h"
#include "ui/clistview.h"
#include "ui/cscalewidget.h"
#include "ui/ctreeview.h"
#include "ui/flowlayout.h"

#include <QComboBox>

namespace {
// The id is a QVariant so that a test can also store one that is not a number. The address is set
// just when there is one, so a row without it has no value at all under ItemIpRole.
QStandardItem* row(const QString& text, QVariant id, int kind, const QString& ip = QString())
{
    auto* item = new QStandardItem(text);
    item->setData(id, ItemIdRole);
    item->setData(kind, ItemKindRole);
    if (!ip.isEmpty()) {
        item->setData(ip, ItemIpRole);
    }
    return item;
}

// Folder "All" > signal 42 (10.0.0.1) > clip 43; signal 44 without IP; folder "G".
QStandardItemModel* treeModel(QObject* owner)
{
    // The owner frees the model, and the model frees its items, so callers do not delete anything.
    auto* model = new QStandardItemModel(owner);
    auto* all = row(QStringLiteral("All"), 0, E_FOLDER);
    // Tests address these children by row: 0 is Desk, 1 Laptop, 2 Cam with a negative id, and 3
    // Odd with a text as id. A new child belongs at the end, or those numbers shift.
    auto* signal = row(QStringLiteral("Desk"), qint64(42), E_SIGNAL, QStringLiteral("10.0.0.1"));
    signal->appendRow(row(QStringLiteral("Crop"), qint64(43), E_CLIP));
    all->appendRow(signal);
    all->appendRow(row(QStringLiteral("Laptop"), qint64(44), E_SIGNAL));
    all->appendRow(row(QStringLiteral("Cam"), qint64(-7), E_SIGNAL, QStringLiteral("10.0.0.9")));
    all->appendRow(row(QStringLiteral("Odd"), QStringLiteral("x"), E_SIGNAL));
    model->appendRow(all);
    auto* group = row(QStringLiteral("G"), qint64(2), E_FOLDER);
    group->appendRow(row(QStringLiteral("In group"), qint64(45), E_SIGNAL));
    model->appendRow(group);
    return model;
}

// Row i has the id 100 + i, so a test can tell a row from the id it reports. Row 3 is named Lobby
// for the search, and row 1 alone has an address.
QStandardItemModel* listModel(QObject* owner, int rows = 6)
{
    auto* model = new QStandardItemModel(owner);
    for (int i = 0; i < rows; ++i) {
        sListInfo info;
        info.itemId = 100 + i;
        info.itemName = i == 3 ? "Lobby" : "Room " + std::to_string(i);
        info.itemIP = i == 1 ? "10.1.1.1" : "";
        auto* item = new QStandardItem;
        // The whole record is stored under the id role, unlike in the tree model, where that role
        // holds the bare id.
        item->setData(QVariant::fromValue(info), ItemIdRole);
        model->appendRow(item);
    }
    return model;
}

// A mouse move delivered straight to the widget, with buttons held.
void sendMove(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    // A move has no button of its own, so the first button argument is NoButton. The buttons held
    // during a drag go into the second.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QPoint deleteSquareCentre(const QRect& row)
{
    // The square is 18 wide, starts 28 before the right edge and is centred in height; 9 is half
    // of it. A row of 240 by 36 at the origin gives x 240 - 28 + 9 = 221 and y 9 + 9 = 18. These
    // figures must follow the list when its square moves.
    return row.topLeft() + QPoint(row.width() - 28 + 9, (row.height() - 18) / 2 + 9);
}
} // namespace

// Views are driven through events on their viewports, and the answers are read from signals and
// from the accessors of the widgets. Calculations offered as static functions, such as tickStep,
// are called without a widget.
class tst_kitviews : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. A QSignalSpy can record an argument only if its type is known by
    // name, so the type is registered under the spelling int64_t.
    void initTestCase() { qRegisterMetaType<int64_t>("int64_t"); }
    void arrowZones_data();
    void arrowZones();
    void pressTogglesGroups();
    void dragPayload_data();
    void dragPayload();
    void treeIpTip();
    void ipTipHides_data();
    void ipTipHides();

    void listClicks();
    void listReadOnlyAndHidden();
    void listDeleteSquareSwitchedOff();
    void listDoubleClickMode();
    void listSearch();
    void listPressHighlights();
    void customListClicks();

    void nodeCells_data();
    void nodeCells();
    void nodeHeaderFilters();
    void nodeHeaderNarrowKeepsWidths();

    void rulerStep_data();
    void rulerStep();
    void rulerLabels_data();
    void rulerLabels();
    void rulerPaintsAtAnyZoom_data();
    void rulerPaintsAtAnyZoom();
    void rulerArrowDrag();

    void flowLayoutRows();
    void wellHits_data();
    void wellHits();
    void wellGeometry();
};

// The rows stand on both sides of the borders: 0 to 16 is zone 1, 17 to 32 is zone 2, and 33
// onwards belongs to neither.
void tst_kitviews::arrowZones_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("zone");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("16") << 16 << 1;
    QTest::newRow("17") << 17 << 2;
    QTest::newRow("32") << 32 << 2;
    QTest::newRow("33") << 33 << 0;
}

void tst_kitviews::arrowZones()
{
    QFETCH(int, x);
    QFETCH(int, zone);
    // The rectangle starts at y 72 while the point has y 10, so the point is measured from the top
    // of the row and not from the viewport.
    QCOMPARE(CTreeView::getParentNodeIndex(QRect(0, 72, 248, 36), QPoint(x, 10)), zone);
    // A y of 37 lies below a row 36 high, so the answer is 0 whatever zone the x falls in.
    QCOMPARE(CTreeView::getParentNodeIndex(QRect(0, 72, 248, 36), QPoint(x, 37)), 0);
}

// A row reacts to the zone of its own level: the top level to zone 1, the second level to zone 2,
// and the third to none. The steps build on each other, as they depend on what is already open.
void tst_kitviews::pressTogglesGroups()
{
    CTreeView tree;
    tree.resize(248, 400);
    tree.setModel(treeModel(&tree));
    tree.show();
    const QModelIndex all = tree.model()->index(0, 0);
    const QModelIndex desk = tree.model()->index(0, 0, all);
    // The rectangle is fetched anew for each press, because opening or closing a group moves the
    // rows below it.
    auto press = [&tree](const QModelIndex& index, int x, Qt::MouseButton button = Qt::LeftButton) {
        const QRect r = tree.visualRect(index);
        QTest::mouseClick(tree.viewport(), button, Qt::NoModifier, QPoint(x, r.center().y()));
    };
    QVERIFY(!tree.isExpanded(all));
    // 17 is one pixel into zone 2, which a top-level row ignores. 16 is the last pixel of zone 1
    // and opens it.
    press(all, 17);
    QVERIFY(!tree.isExpanded(all));
    press(all, 16);
    QVERIFY(tree.isExpanded(all));
    // For the second level it is the other way round: 16 and 33 lie just outside zone 2 and do
    // nothing, while 17 and 32 are its two ends and both toggle.
    press(desk, 16);
    QVERIFY(!tree.isExpanded(desk));
    press(desk, 33);
    QVERIFY(!tree.isExpanded(desk));
    press(desk, 17, Qt::RightButton); // any button
    QVERIFY(tree.isExpanded(desk));
    press(desk, 32);
    QVERIFY(!tree.isExpanded(desk));
    // The group was closed by the last press. It must be open again for its child to have a
    // rectangle to press on.
    tree.expand(desk);
    const QModelIndex crop = tree.model()->index(0, 0, desk);
    press(crop, 5);
    press(crop, 20);
    QVERIFY(tree.isExpanded(desk)); // a third-level row toggles nothing
    press(all, 5);
    QVERIFY(!tree.isExpanded(all));
}

// The first column is a row below the folder All in treeModel. An id that is not a number is sent
// as 0 and does not prevent the drag data from being made.
void tst_kitviews::dragPayload_data()
{
    QTest::addColumn<int>("childRow");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("id 42") << 0 << QByteArray("42");
    QTest::newRow("negative id") << 2 << QByteArray("-7");
    QTest::newRow("not numeric") << 3 << QByteArray("0");
}

void tst_kitviews::dragPayload()
{
    QFETCH(int, childRow);
    QFETCH(QByteArray, signal);
    CTreeView tree;
    tree.resize(248, 400);
    tree.setModel(treeModel(&tree));
    // The row must be open and laid out, because the drag data also carries the width of its
    // rectangle.
    tree.expandAll();
    tree.show();
    const QModelIndex index = tree.model()->index(childRow, 0, tree.model()->index(0, 0));
    // The caller owns the returned data. The pointer frees it even when a failing check leaves the
    // function early.
    std::unique_ptr<QMimeData> mime(tree.dragDataFor(index));
    QCOMPARE(mime->data(DragPayload::kSignalDrag), signal);
    QCOMPARE(mime->data(DragPayload::kSizeDrag), QByteArray::number(tree.visualRect(index).width()));
    // Starts at 1, which no row of the table expects, so the comparison below shows that
    // readSignalText really wrote the value, including the 0.
    qint64 id = 1;
    QVERIFY(DragPayload::readSignalText(*mime, id));
    QCOMPARE(QByteArray::number(id), signal);
}

// The tip with a row's address hangs beside the row. It needs a main window above the tree, stays
// for a child without address, and goes when the pointer reaches the folder.
void tst_kitviews::treeIpTip()
{
    {
        // A tree that is not inside a main window has no tip, so callers of ipTips must be ready
        // for null.
        CTreeView orphan;
        QVERIFY(orphan.ipTips() == nullptr);
    }
    MainWindow mainWindow;
    mainWindow.resize(800, 600);
    auto* tree = new CTreeView(&mainWindow);
    mainWindow.setCentralWidget(tree);
    tree->setModel(treeModel(tree));
    tree->expandAll();
    mainWindow.show();
    // Mouse moves reach the rows once the window is on screen, so nothing is moved before that.
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    CToolTips* tip = tree->ipTips();
    QVERIFY(tip != nullptr);
    QCOMPARE(tip->parentWidget(), static_cast<QWidget*>(&mainWindow));
    const QModelIndex all = tree->model()->index(0, 0);
    const QModelIndex desk = tree->model()->index(0, 0, all);
    const QModelIndex laptop = tree->model()->index(1, 0, all);
    QTest::mouseMove(tree->viewport(), tree->visualRect(desk).center());
    QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), kStateWaitMs);
    QCOMPARE(tip->GetTipsText(), QStringLiteral("10.0.0.1"));
    const QRect r = tree->visualRect(desk);
    // The tip is a child of the main window and not of the tree, so the corner of the row goes
    // through screen coordinates into those of the window.
    const QPoint corner = mainWindow.mapFromGlobal(tree->viewport()->mapToGlobal(r.topRight()));
    // The tip stands 4 pixels to the right of the row and is centred on it. With a row of 36 and a
    // tip of 21 the offset is 7.5, so a corner at y 100 gives 107. The conversion to int has to
    // cut in the same way as the widget does.
    QCOMPARE(tip->pos(), QPoint(corner.x() + 4, int(corner.y() + (r.height() - tip->height()) / 2.0)));
    // A child without IP leaves the tip where it was.
    QTest::mouseMove(tree->viewport(), tree->visualRect(laptop).center());
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->GetTipsText(), QStringLiteral("10.0.0.1"));
    QTest::mouseMove(tree->viewport(), tree->visualRect(all).center());
    // No wait here: the tip has to be gone by the time the move has been handled.
    QVERIFY(!tip->isVisible());
}

// The text picks the branch in ipTipHides. Anything other than menu or dialog takes the last one,
// which hides the page.
void tst_kitviews::ipTipHides_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("context menu") << QStringLiteral("menu");
    QTest::newRow("modal dialog") << QStringLiteral("dialog");
    QTest::newRow("page hidden") << QStringLiteral("page");
}

// The pointer stays on the row: no leave event reaches the view, yet the tip
// must not outlive a menu, a dialog or its page.
void tst_kitviews::ipTipHides()
{
    QFETCH(QString, trigger);
    MainWindow mainWindow;
    mainWindow.resize(800, 600);
    // The tree sits on a page inside the window, so the page can be hidden while the main window,
    // which owns the tip, stays visible.
    auto* page = new QWidget(&mainWindow);
    auto* layout = new QVBoxLayout(page);
    auto* tree = new CTreeView(page);
    layout->addWidget(tree);
    mainWindow.setCentralWidget(page);
    tree->setModel(treeModel(tree));
    tree->expandAll();
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    CToolTips* tip = tree->ipTips();
    QVERIFY(tip != nullptr);
    const QModelIndex desk = tree->model()->index(0, 0, tree->model()->index(0, 0));
    const QPoint onDesk = tree->visualRect(desk).center();
    QTest::mouseMove(tree->viewport(), onDesk);
    // The tip must be up before the trigger. Otherwise finding it hidden afterwards would say
    // nothing.
    QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), kStateWaitMs);

    if (trigger == QLatin1String("menu")) {
        QMenu menu(tree);
        menu.addAction(QStringLiteral("Properties"));
        // popup returns at once, whereas exec would block until the menu closed and leave no
        // chance to look at the tip meanwhile.
        menu.popup(tree->viewport()->mapToGlobal(onDesk));
        QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), kStateWaitMs);
        QVERIFY(!tip->isVisible());
        menu.close();
    } else if (trigger == QLatin1String("dialog")) {
        QDialog dialog(&mainWindow);
        dialog.setModal(true);
        // show does not block either, even for a modal dialog. The tip has to be hidden by the
        // time it returns.
        dialog.show();
        QVERIFY(!tip->isVisible());
        dialog.reject();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kStateWaitMs);
    } else {
        page->hide();
        QVERIFY(!tip->isVisible());
        // Showing the page again must not bring the tip back by itself, which the check after the
        // branches confirms.
        page->show();
    }
    QVERIFY(!tip->isVisible());
    // Back on the page the same row shows its tip again.
    QTest::mouseMove(tree->viewport(), onDesk + QPoint(1, 0));
    // The pointer was moved by one pixel, because putting it where it already stands need not
    // produce a move event. The row is the same, so the view must not treat it as already served.
    QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), kStateWaitMs);
    QCOMPARE(tip->GetTipsText(), QStringLiteral("10.0.0.1"));
}

// A click on the body of a row chooses it. A click on its delete square chooses it and asks for
// its deletion, both with the same id.
void tst_kitviews::listClicks()
{
    CListView list(true);
    list.resize(240, 300);
    list.setModel(listModel(&list));
    list.show();
    QSignalSpy chosen(&list, &CListView::sigCurGroupChanged);
    QSignalSpy deleted(&list, &CListView::sigDeleteGroup);
    const QRect second = list.visualRect(list.model()->index(1, 0));
    // 20 pixels from the left is well away from the delete square at the right end of the row.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second.topLeft() + QPoint(20, 10));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toLongLong(), 101);
    QCOMPARE(deleted.count(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, deleteSquareCentre(second));
    // The count rises from 1 to 2, so a listener is told of the choice even when the click was
    // meant to delete. Which of the two signals comes first is not checked.
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toLongLong(), 101);
}

// Goes through the rights: read-only keeps choosing but blocks deleting and the right-button
// signal, full rights let that signal out, and the hidden and none settings disable the view.
void tst_kitviews::listReadOnlyAndHidden()
{
    CListView list(true);
    list.resize(240, 300);
    list.setModel(listModel(&list));
    list.setRightMouseEnable(true);
    list.SetRight(e_read_only);
    list.show();
    QVERIFY(list.isEnabled());
    QSignalSpy chosen(&list, &CListView::sigCurGroupChanged);
    QSignalSpy deleted(&list, &CListView::sigDeleteGroup);
    QSignalSpy right(&list, &CListView::sigRightBtnclicked);
    const QRect first = list.visualRect(list.model()->index(0, 0));
    // This is the very spot that deletes with full rights. Here the row is still chosen, but no
    // deletion is asked for.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, deleteSquareCentre(first));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(deleted.count(), 0);
    QTest::mousePress(list.viewport(), Qt::RightButton, Qt::NoModifier, first.center());
    // The request for a menu is emitted directly, so the test does not rely on the platform
    // turning a right press into one.
    emit list.customContextMenuRequested(first.center());
    QCOMPARE(right.count(), 0);
    list.SetRight(e_all_right);
    // The same request with nothing changed but the right, so it was the right that held the
    // signal back before.
    emit list.customContextMenuRequested(first.center());
    QCOMPARE(right.count(), 1);
    list.SetRight(e_hide);
    QVERIFY(!list.isEnabled());
    list.SetRight(e_none);
    QVERIFY(!list.isEnabled());
}

// Switches off the square alone, with the rights left as they are. The click on its place then
// counts as an ordinary click on the row.
void tst_kitviews::listDeleteSquareSwitchedOff()
{
    CListView list(true);
    list.resize(240, 300);
    list.setModel(listModel(&list));
    list.show();
    list.setDeleteBtnEnable(false);
    QSignalSpy chosen(&list, &CListView::sigCurGroupChanged);
    QSignalSpy deleted(&list, &CListView::sigDeleteGroup);
    const QRect first = list.visualRect(list.model()->index(0, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, deleteSquareCentre(first));
    QCOMPARE(chosen.count(), 1);
    // Nothing is painted there any more, so nothing is deleted.
    QCOMPARE(deleted.count(), 0);
}

// In this mode a single click stays silent and the double click reports the row. A listener that
// expects the choice on a single click gets nothing.
void tst_kitviews::listDoubleClickMode()
{
    CListView list(false);
    list.resize(240, 300);
    list.setModel(listModel(&list));
    list.setDoubleClickedEnable(true);
    list.show();
    QSignalSpy chosen(&list, &CListView::sigCurGroupChanged);
    const QPoint point = list.visualRect(list.model()->index(2, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(chosen.count(), 0);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(chosen.count(), 1);
    // Row 2 of the list model has the id 102.
    QCOMPARE(chosen.at(0).at(0).toLongLong(), 102);
}

// Searches by name and by id. A hit makes the row current, scrolls to it and moves the highlight.
// It never emits the choice signal, so a search from code does not set off what a click would.
void tst_kitviews::listSearch()
{
    CListView list(false);
    list.resize(240, 100);
    auto* model = listModel(&list, 12);
    // A second Lobby at the very end, row 12, behind the one in row 3, to show which of two equal
    // names is found.
    sListInfo twin;
    twin.itemId = 999;
    twin.itemName = "Lobby";
    auto* item = new QStandardItem;
    item->setData(QVariant::fromValue(twin), ItemIdRole);
    model->appendRow(item);
    list.setModel(model);
    list.show();
    QSignalSpy chosen(&list, &CListView::sigCurGroupChanged);
    // The search respects case, so the lower-case name finds nothing.
    QVERIFY(!list.researchItem(QStringLiteral("lobby")));
    QVERIFY(list.researchItem(QStringLiteral("Lobby")));
    // The first of the two matches wins: row 3 and not row 12.
    QCOMPARE(list.currentIndex().row(), 3);
    // The highlight is kept in the delegate as an id, apart from the current index, so both have
    // to follow the search.
    QCOMPARE(list.listDelegate()->curGroupId(), qint64(103));
    // The type picks the overload that searches by id. 111 is the last of the twelve numbered
    // rows.
    QVERIFY(list.researchItem(qint64(111)));
    QCOMPARE(list.currentIndex().row(), 11);
    // The view is 100 high, so a row this far down has to be scrolled to. Any overlap with the
    // viewport is enough.
    QVERIFY(list.viewport()->rect().intersects(list.visualRect(list.currentIndex())));
    QVERIFY(!list.researchItem(qint64(5)));
    QCOMPARE(chosen.count(), 0);
}

// With this setting the highlight moves on the press and does not wait for the release.
void tst_kitviews::listPressHighlights()
{
    CListView list(false);
    list.resize(240, 300);
    list.setModel(listModel(&list));
    list.SetPressedWitchItem(true);
    list.show();
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualRect(list.model()->index(4, 0)).center());
    // Checked between press and release on purpose: after the release it could no longer be told
    // which of them set the highlight.
    QCOMPARE(list.listDelegate()->curGroupId(), qint64(104));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualRect(list.model()->index(4, 0)).center());
}

// This list holds plain strings, and its signals carry the text of the row instead of an id.
void tst_kitviews::customListClicks()
{
    CCustomListView list(true);
    list.resize(200, 200);
    list.setStringList({QStringLiteral("admin"), QStringLiteral("guest")});
    list.show();
    QSignalSpy chosen(&list, &CCustomListView::sigCurGroupChanged);
    QSignalSpy deleted(&list, &CCustomListView::sigDeleteGroup);
    const QRect second = list.visualRect(list.model()->index(1, 0));
    // Hovering records the row width the delete square is placed by.
    sendMove(list.viewport(), second.center());
    // The delegate gives the square relative to a row, so it is moved to the place of the second
    // row before use.
    const QRect square = list.listDelegate()->GetDeleteRect().translated(second.topLeft());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, square.center());
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toString(), QStringLiteral("guest"));
    // Unlike CListView, a click on the square here asks for the deletion alone and does not choose
    // the row as well.
    QCOMPARE(chosen.count(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second.topLeft() + QPoint(20, 10));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("guest"));
    // Still the one deletion from before, so a click on the body of the row does not delete.
    QCOMPARE(deleted.count(), 1);
}

// The mode has a meaning for type 1 alone. For type 2 the text is a fixed word, and an unknown
// mode of type 1 gives an empty cell instead of a wrong one.
void tst_kitviews::nodeCells_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("modeText");
    // The plain literals are read as UTF-8 and stored as QString, so this source has to stay in
    // that encoding.
    QTest::newRow("decoder wall") << 1 << 0 << "解码节点" << "大屏";
    QTest::newRow("decoder seat") << 1 << 1 << "解码节点" << "坐席";
    QTest::newRow("decoder matrix") << 1 << 2 << "解码节点" << "矩阵";
    QTest::newRow("decoder unknown mode") << 1 << 3 << "解码节点" << "";
    QTest::newRow("encoder any mode") << 2 << 1 << "编码节点" << "无";
}

void tst_kitviews::nodeCells()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(QString, typeText);
    QFETCH(QString, modeText);
    // Both texts come from static functions, so they can be checked without a table or a model.
    QCOMPARE(CNodeTableDelegate::typeText(type), typeText);
    QCOMPARE(CNodeTableDelegate::modeText(type, mode), modeText);
}

// Covers the two filter boxes in the header, the signals they lead to, their reset, and the width
// of the name column with and without the space on the right.
void tst_kitviews::nodeHeaderFilters()
{
    CNodeHeaderView header;
    // The column widths at the end are worked out from this 1000, so the two have to change
    // together.
    header.resize(1000, 44);
    header.setTypeList({QStringLiteral("All types"), QStringLiteral("Decoder"), QStringLiteral("Encoder")});
    header.setModelList({QStringLiteral("All modes"), QStringLiteral("Wall"), QStringLiteral("Seat"), QStringLiteral("Matrix")});
    header.show();
    header.setCurCombox(e_encoderNode, 2);
    QCOMPARE(header.typeCombo()->currentIndex(), 2);
    QCOMPARE(header.modeCombo()->currentIndex(), 2);
    // The box is as wide as its current text plus 20, so it changes width with the choice and is
    // not sized for the longest entry.
    QCOMPARE(header.typeCombo()->width(), 20 + header.typeCombo()->fontMetrics().horizontalAdvance(QStringLiteral("Encoder")));
    QSignalSpy typeChanged(&header, &CNodeHeaderView::sigTypeIndexChanged);
    QSignalSpy modeChanged(&header, &CNodeHeaderView::sigModelIndexChanged);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user. The test emits it to play that part, and expects one report for both lines together.
    header.typeCombo()->setCurrentIndex(1);
    emit header.typeCombo()->activated(1);
    QCOMPARE(typeChanged.count(), 1);
    QCOMPARE(typeChanged.at(0).at(0).toInt(), 1);
    QCOMPARE(modeChanged.count(), 0);
    // 1 resets the mode box and leaves the type at its index of 1. 2 resets the type box.
    header.initCombox(1);
    QCOMPARE(header.modeCombo()->currentIndex(), 0);
    QCOMPARE(header.typeCombo()->currentIndex(), 1);
    header.initCombox(2);
    QCOMPARE(header.typeCombo()->currentIndex(), 0);
    // Column widths: (width - 2*36 - marginR - 10 - 2*130) / 4 - 10.
    QCOMPARE(header.nameTitle()->width(), int((1000 - 72 - 10 - 260) / 4.0 - 10));
    // Until here the name column is 658 / 4 - 10 = 154.5, cut to 154. The right space takes
    // another 8 from the width: 650 / 4 - 10 = 152.5, cut to 152.
    header.showRightSpace(true);
    QCOMPARE(header.nameTitle()->width(), int((1000 - 72 - 8 - 10 - 260) / 4.0 - 10));
}

// At 300 the width formula would go negative: 300 - 72 - 10 - 260 is -42. The header keeps the
// last usable widths instead of applying that.
void tst_kitviews::nodeHeaderNarrowKeepsWidths()
{
    CNodeHeaderView header;
    header.resize(800, 44);
    header.show();
    const int before = header.nameTitle()->width();
    header.resize(300, 44);
    // Lets pending resize and layout events be handled first, so an unchanged width is not merely
    // one that has not been updated yet.
    QCoreApplication::processEvents();
    QCOMPARE(header.nameTitle()->width(), before);
}

// The ordinary rows fit one rule: the smallest step from 1, 2, 5, 10, 20, 50 and so on whose ticks
// lie more than 5 pixels apart. At 0.25 a step of 20 gives 5 pixels and is too narrow, so 50 with
// 12.5 is taken.
void tst_kitviews::rulerStep_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<int>("step");
    QTest::newRow("1.0") << 1.0f << 10;
    QTest::newRow("0.5") << 0.5f << 20;
    QTest::newRow("0.3") << 0.3f << 20;
    QTest::newRow("0.25") << 0.25f << 50;
    QTest::newRow("0.1") << 0.1f << 100;
    QTest::newRow("2.0") << 2.0f << 5;
    QTest::newRow("3.0") << 3.0f << 2;
    QTest::newRow("6.0") << 6.0f << 1;
    // Zooms no fit gives: the search must end (it once spun for good).
    QTest::newRow("zero") << 0.0f << 1;
    QTest::newRow("negative") << -0.3f << 1;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 1;
    // Here the ticks are just about one pixel apart at the expected step, so the rule above does
    // not hold any more: the search stops at this step instead of going on to larger ones.
    QTest::newRow("tiny") << 2.1e-9f << 500000000;
}

void tst_kitviews::rulerStep()
{
    QFETCH(float, zoom);
    QFETCH(int, step);
    QCOMPARE(CScaleWidget::tickStep(zoom), step);
}

// The spacing is the step times the zoom, and a label stands at every tenth tick. At 0.25 the step
// is 50, so ticks are 12.5 pixels apart and labels count by 500.
void tst_kitviews::rulerLabels_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("1.0") << 1.0f << 10.0 << QStringList{"0", "100", "200"};
    QTest::newRow("0.25") << 0.25f << 12.5 << QStringList{"0", "500", "1000"};
    QTest::newRow("2.0") << 2.0f << 10.0 << QStringList{"0", "50", "100"};
}

void tst_kitviews::rulerLabels()
{
    QFETCH(float, zoom);
    QFETCH(double, spacing);
    QFETCH(QStringList, labels);
    CScaleWidget ruler(nullptr);
    ruler.resize(800, 20);
    ruler.setScale(zoom);
    ruler.show();
    const QVector<CScaleWidget::Tick> ticks = ruler.ticks();
    // More than 25 ticks guarantee the indexes 0, 10 and 20, from which the three expected labels
    // come.
    QVERIFY(ticks.size() > 25);
    QCOMPARE(ticks[1].pos - ticks[0].pos, spacing);
    QStringList seen;
    for (int i = 0; i < ticks.size(); ++i) {
        // Every fifth tick is long, but just every tenth has a label, so tick 5 is long and bare.
        QCOMPARE(ticks[i].length, i % 5 == 0 ? 5 : 3);
        QCOMPARE(ticks[i].label.isEmpty(), i % 10 != 0);
        if (!ticks[i].label.isEmpty() && seen.size() < 3) {
            seen << ticks[i].label;
        }
    }
    QCOMPARE(seen, labels);
    // Scrolled: canvas 0 sits at the edge.
    ruler.SetLeftTopEdge(-35);
    // The first tick is still canvas 0, now 35 pixels before the edge. Ticks outside the visible
    // part stay in the list.
    QCOMPARE(ruler.ticks().first().pos, -35.0);
}

// A ruler at a zoom no wall gives still paints, with at most a tick per pixel
// of its drawing length.
void tst_kitviews::rulerPaintsAtAnyZoom_data()
{
    // These zooms cannot come from fitting a wall into the window, yet a ruler may be handed one.
    // Division by them or comparison with them is where a loop could fail to end.
    QTest::addColumn<float>("zoom");
    QTest::newRow("zero") << 0.0f;
    QTest::newRow("negative") << -1.0f;
    QTest::newRow("tiny") << 2.1e-9f;
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
}

void tst_kitviews::rulerPaintsAtAnyZoom()
{
    QFETCH(float, zoom);
    CScaleWidget ruler(nullptr);
    ruler.resize(800, 20);
    ruler.setScale(zoom);
    ruler.show();
    // The ruler draws along 16384 pixels, whatever its width.
    QVERIFY2(ruler.ticks().size() <= 16384 + 1, qPrintable(QString::number(ruler.ticks().size())));
    // Grabbing the widget makes it paint, so reaching this line at all shows that painting comes
    // to an end.
    QVERIFY(!ruler.grab().isNull());
}

// Follows an arrow from press through drag to release, then tries a press beside the arrows and a
// right press. The signals carry a mix of positions and line numbers, so the argument checked
// matters in each case.
void tst_kitviews::rulerArrowDrag()
{
    CScaleWidget ruler(nullptr);
    ruler.resize(800, 20);
    QList<int> lines = {100, 300};
    ruler.SetSplitLinePos(lines);
    ruler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    // Paints at once instead of waiting for the event loop, so the arrows read next belong to a
    // finished drawing.
    ruler.repaint();
    QCOMPARE(ruler.splitLineArrows().size(), 2);
    // An arrow is 10 wide and centred on its line: for the line at 100 it runs from 95.
    QCOMPARE(ruler.splitLineArrows().at(0), QRect(95, 0, 10, 14));
    QSignalSpy pressed(&ruler, &CScaleWidget::pressSplitline);
    QSignalSpy selected(&ruler, &CScaleWidget::splitLineSelect);
    QSignalSpy moved(&ruler, &CScaleWidget::moveSplitLine);
    // A release without an arrow press reports -1.
    QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(500, 5));
    QCOMPARE(moved.last().at(0).toInt(), -1);
    QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(300, 5));
    QCOMPARE(pressed.last().at(0).toBool(), false);
    // Here the second argument is the position of the line that was hit, not its number in the
    // list.
    QCOMPARE(pressed.last().at(1).toInt(), 300);
    sendMove(&ruler, QPoint(150, 5), Qt::LeftButton);
    QCOMPARE(selected.last().at(1).toInt(), 150);
    // Dragging is held between 0 and 1920. The upper end is far beyond the 800 pixels of this
    // ruler, so it is not the width of the widget that limits it.
    sendMove(&ruler, QPoint(-500, 5), Qt::LeftButton);
    QCOMPARE(selected.last().at(1).toInt(), 0);
    sendMove(&ruler, QPoint(5000, 5), Qt::LeftButton);
    QCOMPARE(selected.last().at(1).toInt(), 1920);
    QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(5000, 5));
    // The release names the dragged line by its number, 1 for the second in the list, and not by
    // where it ended.
    QCOMPARE(moved.last().at(0).toInt(), 1);
    // A press beside the arrows reports -1.
    QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    QCOMPARE(pressed.last().at(1).toInt(), -1);
    QSignalSpy menu(&ruler, &CScaleWidget::OpenSplitLineRightMenu);
    QTest::mousePress(&ruler, Qt::RightButton, Qt::NoModifier, QPoint(100, 5));
    QCOMPARE(menu.count(), 1);
    // The third argument is the number of the line under the pointer, 0 for the line at 100.
    QCOMPARE(menu.at(0).at(2).toInt(), 0);
}

// Tiles are set from left to right and start a new row when the next one would cross the right
// margin. The height of a row is that of its tallest tile.
void tst_kitviews::flowLayoutRows()
{
    QWidget area;
    area.resize(600, 400);
    auto* flow = new FlowLayout(&area, 24, 20, 20);
    QList<QWidget*> tiles;
    for (int i = 0; i < 4; ++i) {
        auto* tile = new QWidget(&area);
        // The second tile is 10 higher than the rest. If the layout took the height of the last
        // tile instead of the tallest, the second row would sit 10 too high.
        tile->setFixedSize(160, i == 1 ? 100 : 90);
        flow->addWidget(tile);
        tiles << tile;
    }
    area.show();
    // Laying out directly gives the positions at once, without waiting for a layout event.
    flow->setGeometry(area.rect());
    // The third tile starts at 24 + 2 * (160 + 20) = 384 and ends at 544. A fourth would run from
    // 564 to 724, past the inner edge at 576, so it goes to the next row.
    QCOMPARE(tiles[2]->geometry(), QRect(384, 24, 160, 90));
    QCOMPARE(tiles[3]->pos(), QPoint(24, 24 + 100 + 20));
    // Both margins, both rows and the one gap between them add up to 258.
    QCOMPARE(flow->heightForWidth(600), 24 + 100 + 20 + 90 + 24);
    FlowLayout empty(10, 5, 5);
    // With no items the height is the two margins, 10 + 10, and no row or gap is counted.
    QCOMPARE(empty.heightForWidth(300), 20);
    // An index out of range gives null. Qt walks a layout by asking for items until it gets null,
    // so this must neither crash nor repeat an item.
    QVERIFY(empty.itemAt(3) == nullptr);
    QVERIFY(empty.takeAt(-1) == nullptr);
}

// Cells are 16 wide and repeat every 24, so 8 pixels between them belong to none. The expected
// point holds row and column in that order, not x and y: (30, 25) lies in column 1 and row 1.
void tst_kitviews::wellHits_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("first cell") << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("gap after first") << QPoint(16, 0) << QPoint(-1, -1);
    QTest::newRow("second column") << QPoint(24, 0) << QPoint(0, 1);
    QTest::newRow("second row") << QPoint(30, 25) << QPoint(1, 1);
    QTest::newRow("row gap") << QPoint(30, 20) << QPoint(-1, -1);
    // The last cell covers x 240 to 255 and y 24 to 39, so this is its very last pixel.
    QTest::newRow("last cell") << QPoint(255, 39) << QPoint(1, 10);
}

void tst_kitviews::wellHits()
{
    QFETCH(QPoint, point);
    QFETCH(QPoint, cell);
    // One colour per cell, 2 rows of 11. The array is declared before the widget, so it is
    // destroyed after it.
    QRgb colours[22] = {};
    CColorWellArray wells(nullptr, 2, 11, colours);
    // Exactly the size of the grid: 10 * 24 + 16 = 256 and 24 + 16 = 40.
    wells.resize(256, 40);
    QCOMPARE(wells.rowColumnAt(point), cell);
}

// Checks the calculation in the other direction, from a cell to its rectangle, then a real click,
// and finally the spin box of the colour dialog.
void tst_kitviews::wellGeometry()
{
    QRgb colours[22] = {};
    CColorWellArray wells(nullptr, 2, 11, colours);
    // Given as the offset of the last cell, 10 * 24 and 1 * 24. Its own 16 pixels are not
    // included, so the area painted reaches to 256 by 40.
    QCOMPARE(wells.gridSize(), QSize(240, 24));
    // Rows count from 0, so row 2 of a grid with two rows does not exist and gives a null
    // rectangle.
    QVERIFY(wells.cellGeometry(2, 0).isNull());
    QCOMPARE(wells.cellGeometry(1, 2), QRect(48, 24, 16, 16));
    wells.resize(256, 40);
    wells.show();
    QSignalSpy selected(&wells, &CWellArray::selected);
    // The point lies in the cell checked above, which covers x 48 to 63 and y 24 to 39. The signal
    // gives its row first and then its column.
    QTest::mouseClick(&wells, Qt::LeftButton, Qt::NoModifier, QPoint(50, 30));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toInt(), 1);
    QCOMPARE(selected.at(0).at(1).toInt(), 2);
    CColSpinBox spin;
    QSignalSpy changed(&spin, QOverload<int>::of(&QSpinBox::valueChanged));
    // A value above the range is brought down to 255. Setting it from code must not emit
    // valueChanged, so a dialog can fill in its boxes without each of them answering back.
    spin.setValue(300);
    QCOMPARE(spin.value(), 255);
    QCOMPARE(changed.count(), 0);
}

// Creates the QApplication and runs the class. The moc file has to follow, as Q_OBJECT is used in
// this .cpp.
QTEST_MAIN(tst_kitviews)
#include "tst_kitviews.moc"
