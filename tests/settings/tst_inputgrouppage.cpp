// The input-group settings page: the geometry of the group grid and of the
// member tiles, what the drop targets take, pointer rules, read-only mode, and
// every group operation against the fake manager's demo installation, judged
// on the frames it received and on the groups it keeps.
#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/csignalgroupwidgetdata.h"
#include "core/csignalsource.h"
#include "core/dragpayload.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/systemsetting/inputgroup/ccurgroupwidget.h"
#include "dialog/systemsetting/inputgroup/cgrouppaintwidget.h"
#include "dialog/systemsetting/inputgroup/csignalgrouplistwidget.h"
#include "dialog/systemsetting/inputgroup/csignalsrcgroupwidget.h"
#include "dialog/systemsetting/inputgroup/csigsrclistwidget.h"
#include "lateanswer.h"
#include "modalanswer.h"
#include "modalanswerer.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "pagetestfixture.h"
#include "sender/csender.h"
#include "statewait.h"
#include "toastprobe.h"
#include "ui/clistview.h"
#include "ui/cresearchedit.h"
#include "ui/ctabbutton.h"
#include "ui/lineedit.h"

#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

namespace {

enum EPayload { e_record, e_text, e_short };

std::unique_ptr<QMimeData> signalDrag(qint64 id, EPayload form = e_record)
{
    auto mime = std::make_unique<QMimeData>();
    if (form == e_record)
        DragPayload::setSignalRecord(*mime, id);
    else if (form == e_text)
        DragPayload::setSignalText(*mime, id);
    else
        mime->setData(DragPayload::kSignalDrag, DragPayload::signalRecord(id).left(8));
    return mime;
}

// A drag that enters target, moves to pos and is dropped there. True when the
// target accepted the drag on entering.
bool dropAt(QWidget* target, const QPoint& pos, const QMimeData& mime)
{
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return true;
}

QList<qint64> members(const CSignalGroupWidgetData& data, qint64 groupID)
{
    for (const sSignalGroupInfo& group : *data.getSigSrcGroupInfo()) {
        if (group.groupID == groupID)
            return QList<qint64>(group.vSignalID.begin(), group.vSignalID.end());
    }
    return {};
}

// A pointer move without buttons, delivered to the widget itself (the test
// move of the cursor reaches widgets only through the window system).
void moveTo(QWidget* widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList keysOf(const QJsonObject& body)
{
    QStringList keys = body.keys();
    keys.sort();
    return keys;
}

} // namespace

class tst_inputgrouppage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void gridGeometry_data();
    void gridGeometry();
    void memberTileColumns_data();
    void memberTileColumns();

    void onlyTheOwnRecordOfAKnownSourceIsTaken_data();
    void onlyTheOwnRecordOfAKnownSourceIsTaken();
    void folderDropSavesAtOnce();
    void failedFolderDropIsTakenBack();
    void openGroupEditsWaitForSave();
    void memberTilePointer();
    void gridPointerAndMenuAtTheClick();
    void readOnlyTakesNoEdits();
    void createRenameAndDeleteSendTheirKeys();
    void groupLimitIsCheckedBeforeTheDialog_data();
    void groupLimitIsCheckedBeforeTheDialog();
    void sourceTabsEmptyTheirSearch();
    void lateCreationIsNotToldAsFailure_data();
    void lateCreationIsNotToldAsFailure();

private:
    void loadDemoIntoPage();
    QPoint folderCentre(int index) const
    {
        m_page->groupListWidget()->layoutNow();
        return m_page->groupListWidget()->cells().at(index).rectCell.center().toPoint();
    }
    int folderIndex(qint64 groupID) const
    {
        m_page->groupListWidget()->layoutNow();
        const auto& cells = m_page->groupListWidget()->cells();
        for (int i = 0; i < cells.size(); ++i) {
            if (cells[i].groupID == groupID)
                return i;
        }
        return -1;
    }
    QList<qint64> managerMembers(qint64 groupID)
    {
        const QJsonArray groups = m_manager.command(QStringLiteral("getInstallation"),
                                                    {{QStringLiteral("kind"), QStringLiteral("signalGroups")}})
                                      .value(QStringLiteral("installation"))
                                      .toArray();
        QList<qint64> ids;
        for (const QJsonValue& group : groups) {
            if (qint64(group[QStringLiteral("groupID")].toDouble()) == groupID) {
                for (const QJsonValue& id : group[QStringLiteral("signalID")].toArray())
                    ids << qint64(id.toDouble());
            }
        }
        return ids;
    }

    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    std::unique_ptr<CSignalSrcGroupWidget> m_page;
};

void tst_inputgrouppage::initTestCase()
{
    PageTestFixture::Options options;
    options.observers = {CCommonObserver::getInstanceObject(), CIpcSignalSrcObserver::getInstanceObject()};
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
}

void tst_inputgrouppage::init()
{
    QVERIFY(m_fixture.loadDemo());
    // Empty stores, so the demo's replies count as changes and reach the page.
    CSignalSource::getInstance()->refill({}, {});
    CIpcSignalSource::getInstance()->refill({});
    m_page = std::make_unique<CSignalSrcGroupWidget>();
    m_page->resize(1400, 800);
    m_page->move(0, 0); // the offscreen screen is small: menus open where asked
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QVERIFY(m_manager.clearFrames());
}

void tst_inputgrouppage::cleanup()
{
    QVERIFY(m_manager.setReplyDelay(0));
    m_page.reset();
    closeToasts();
    // The page's refresh after a change may still be in flight.
    QVERIFY2(m_fixture.settle(), qPrintable(m_fixture.errorString()));
}

void tst_inputgrouppage::cleanupTestCase()
{
    QVERIFY(m_fixture.cleanup() < 5000);
}

void tst_inputgrouppage::loadDemoIntoPage()
{
    m_page->updateWidget();
    m_page->getWidgetData();
    CSignalGroupWidgetData* data = m_page->data();
    // The notices reach the page queued; the copies are then the demo's.
    QTRY_COMPARE_WITH_TIMEOUT(int(data->getSigSrcGroupInfo()->size()), 4, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(data->getSignalModel()->rowCount() > 0, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(data->getIpcModel()->rowCount() > 0, kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
}

void tst_inputgrouppage::gridGeometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSizeF>("tile");
    QTest::newRow("1000") << 1000 << 3 << QSizeF(274, 202.625);
    QTest::newRow("568") << 568 << 2 << QSizeF(216, 170);
    QTest::newRow("567") << 567 << 1 << QSizeF(471, 313.4375);
    QTest::newRow("40: below one tile") << 40 << 1 << QSizeF(24, 62);
}

void tst_inputgrouppage::gridGeometry()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(QSizeF, tile);
    CSignalGroupWidgetData data;
    std::vector<sSignalGroupInfo>& groups = *data.getSigSrcGroupInfo();
    for (qint64 id : {11, 12, 13, 14}) {
        sSignalGroupInfo group;
        group.groupID = id;
        group.groupName = "G";
        groups.push_back(group);
    }
    CSignalGroupListWidget grid(&data);
    grid.resize(width, 300);
    grid.layoutNow();
    QCOMPARE(grid.columns(), columns);
    QCOMPARE(grid.tileSize(), tile);
    // The new-group tile leads; folder 3 starts the second row with 3 columns.
    QCOMPARE(grid.cells().size(), 5);
    QCOMPARE(grid.cells().at(0).rectCell.topLeft(), QPointF(48, 100));
    const int row = 3 / columns;
    QCOMPARE(grid.cells().at(3).rectCell.y(), 100 + row * (tile.height() + 56));
    QVERIFY(!grid.grab().isNull()); // paints at any width
}

void tst_inputgrouppage::memberTileColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("415") << 415 << 1;
    QTest::newRow("416") << 416 << 2;
    QTest::newRow("584") << 584 << 3;
    QTest::newRow("40: below one tile") << 40 << 1;
}

void tst_inputgrouppage::memberTileColumns()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    CSignalGroupWidgetData data;
    std::vector<sSingleInfo>& list = *data.getCurGroupInfo();
    for (int i = 0; i < 4; ++i) {
        sSingleInfo member;
        member.basicInfo.signalID = 500 + i;
        member.basicInfo.right = i == 1 ? e_hide : e_all_right;
        list.push_back(member);
    }
    CGroupPaintWidget tiles(&data);
    tiles.resize(width, 300);
    tiles.layoutNow();
    QCOMPARE(tiles.columns(), columns);
    // A hidden member keeps its place: member 2 stays where the layout puts index 2.
    QCOMPARE(list[2].rectPosition,
             QRectF(48 + (2 % columns) * 168, 100 + (2 / columns) * 72, 152, 56));
    QVERIFY(!tiles.grab().isNull());
}

void tst_inputgrouppage::onlyTheOwnRecordOfAKnownSourceIsTaken_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("taken");
    QTest::newRow("main signal") << qint64(321) << int(e_record) << true;
    QTest::newRow("camera") << qint64(403) << int(e_record) << true;
    QTest::newRow("text form of the signal trees") << qint64(321) << int(e_text) << false;
    QTest::newRow("first 8 bytes only") << qint64(321) << int(e_short) << false;
    QTest::newRow("unknown id") << qint64(999) << int(e_record) << false;
    QTest::newRow("cropped signal") << qint64(307) << int(e_record) << false;
}

void tst_inputgrouppage::onlyTheOwnRecordOfAKnownSourceIsTaken()
{
    QFETCH(qint64, id);
    QFETCH(int, form);
    QFETCH(bool, taken);
    loadDemoIntoPage();
    // Into the open group: added to the copy only.
    m_page->switch2CurGroup(352);
    CGroupPaintWidget* tiles = m_page->curGroupWidget()->paintWidget();
    dropAt(tiles, QPoint(300, 300), *signalDrag(id, EPayload(form)));
    QCOMPARE(members(*m_page->data(), 352).back() == id, taken);
    m_page->switch2GroupList();
    // On a folder: saved at once, or nothing sent.
    dropAt(m_page->groupListWidget(), folderCentre(folderIndex(351)), *signalDrag(id, EPayload(form)));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3005), taken ? 1 : 0, kStateWaitMs);
    QCOMPARE(managerMembers(351).contains(id), taken);
}

void tst_inputgrouppage::folderDropSavesAtOnce()
{
    loadDemoIntoPage();
    dropAt(m_page->groupListWidget(), folderCentre(folderIndex(352)), *signalDrag(321));
    QCOMPARE(m_manager.frameCount(3005), 1);
    const QJsonObject body = m_manager.bodies(3005).first();
    QCOMPARE(body.value(QStringLiteral("groupID")).toDouble(), 352.0);
    QCOMPARE(body.value(QStringLiteral("signalInfo")).toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("signalID"), 302}}, QJsonObject{{QStringLiteral("signalID"), 321}}}));
    QCOMPARE(sorted(managerMembers(352)), (QList<qint64>{302, 321}));
    QVERIFY(toastTexts().contains(QStringLiteral("保存成功")));
    closeToasts();

    // The one-group rule answers on the copy; nothing is sent.
    dropAt(m_page->groupListWidget(), folderCentre(folderIndex(352)), *signalDrag(321));
    QVERIFY(toastTexts().contains(QStringLiteral("该分组内已存在此信号源")));
    dropAt(m_page->groupListWidget(), folderCentre(folderIndex(351)), *signalDrag(302));
    QVERIFY(toastTexts().contains(QStringLiteral("其他分组已存在此信号源")));
    // The new-group tile and empty space take nothing.
    dropAt(m_page->groupListWidget(), folderCentre(0), *signalDrag(322));
    dropAt(m_page->groupListWidget(), QPoint(20, 20), *signalDrag(322));
    QCOMPARE(m_manager.frameCount(3005), 1);
}

void tst_inputgrouppage::failedFolderDropIsTakenBack()
{
    loadDemoIntoPage();
    QVERIFY(m_manager.queueReply(3005, QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("res"), -1}}}}));
    dropAt(m_page->groupListWidget(), folderCentre(folderIndex(351)), *signalDrag(321));
    QCOMPARE(m_manager.frameCount(3005), 1);
    QVERIFY(toastTexts().contains(QStringLiteral("保存失败")));
    QCOMPARE(sorted(members(*m_page->data(), 351)), (QList<qint64>{301, 303, 305}));
    closeToasts();

    // The signal is free again: a drop elsewhere is saved.
    dropAt(m_page->groupListWidget(), folderCentre(folderIndex(353)), *signalDrag(321));
    QCOMPARE(m_manager.frameCount(3005), 2);
    QVERIFY(toastTexts().contains(QStringLiteral("保存成功")));
    QCOMPARE(sorted(managerMembers(353)), (QList<qint64>{304, 306, 321}));
    QCOMPARE(sorted(managerMembers(351)), (QList<qint64>{301, 303, 305}));
}

void tst_inputgrouppage::openGroupEditsWaitForSave()
{
    loadDemoIntoPage();
    QSignalSpy opened(m_page->groupListWidget(), &CSignalGroupListWidget::sigCurrentItemChanged);
    QTest::mouseDClick(m_page->groupListWidget(), Qt::LeftButton, {}, folderCentre(folderIndex(353)));
    QCOMPARE(opened.count(), 1);
    QCOMPARE(m_page->stackedWidget()->currentIndex(), 1);
    CCurGroupWidget* editor = m_page->curGroupWidget();
    CGroupPaintWidget* tiles = editor->paintWidget();
    QCOMPARE(tiles->groupNameLabel()->text(), QStringLiteral("外部平台"));

    QSignalSpy framed(tiles, &CGroupPaintWidget::sigDragIsEnter);
    QVERIFY(dropAt(tiles, QPoint(300, 300), *signalDrag(404)));
    QCOMPARE(framed.count(), 2); // on entering, off after the drop
    QCOMPARE(int(m_page->data()->getCurGroupInfo()->size()), 3);
    QCOMPARE(m_manager.frameCount(3005), 0);

    // Back without saving drops the edit.
    QTest::mouseClick(editor->returnButton(), Qt::LeftButton);
    QCOMPARE(m_page->stackedWidget()->currentIndex(), 0);
    QCOMPARE(sorted(members(*m_page->data(), 353)), (QList<qint64>{304, 306}));

    m_page->switch2CurGroup(353);
    dropAt(tiles, QPoint(300, 300), *signalDrag(404));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QCOMPARE(m_manager.frameCount(3005), 1);
    QCOMPARE(sorted(managerMembers(353)), (QList<qint64>{304, 306, 404}));
    QVERIFY(toastTexts().contains(QStringLiteral("保存成功")));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(3002), 1, kStateWaitMs); // the page's refresh
    QCOMPARE(m_page->stackedWidget()->currentIndex(), 1);
}

void tst_inputgrouppage::memberTilePointer()
{
    loadDemoIntoPage();
    m_page->switch2CurGroup(351);
    CGroupPaintWidget* tiles = m_page->curGroupWidget()->paintWidget();
    tiles->layoutNow();
    std::vector<sSingleInfo>& list = *m_page->data()->getCurGroupInfo();
    QCOMPARE(int(list.size()), 3);
    const QRect first = list[0].rectPosition.toRect();
    const qint64 firstID = list[0].basicInfo.signalID;

    // A press on the tile checks it; remove takes the checked members out of the copy.
    QTest::mouseClick(tiles, Qt::LeftButton, {}, first.center());
    QVERIFY(list[0].isCheck);
    QVERIFY(m_page->data()->CurGroupHasChecked());

    // Pressing the delete icon and releasing over empty space removes nothing.
    const QPoint deleteIcon(first.right() - 10, first.top() + 10);
    QTest::mousePress(tiles, Qt::LeftButton, {}, deleteIcon);
    moveTo(tiles, QPoint(20, 600));
    QTest::mouseRelease(tiles, Qt::LeftButton, {}, QPoint(20, 600));
    QCOMPARE(int(m_page->data()->getCurGroupInfo()->size()), 3);
    // Pressed and released on the icon: the member leaves the copy.
    moveTo(tiles, deleteIcon);
    QTest::mouseClick(tiles, Qt::LeftButton, {}, deleteIcon);
    QCOMPARE(int(m_page->data()->getCurGroupInfo()->size()), 2);
    QVERIFY(!members(*m_page->data(), 351).contains(firstID));

    // Remove with nothing checked warns.
    QString warning;
    answerNext<CMessageDialog>([&warning](CMessageDialog* dialog) {
        warning = dialog->findChildren<QLabel*>().isEmpty() ? QString() : QStringLiteral("shown");
        dialog->reject();
    });
    m_page->curGroupWidget()->removeButton()->click();
    QCOMPARE(warning, QStringLiteral("shown"));
    // Clear after the confirmation empties the group in the copy; nothing is sent.
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->accept(); });
    m_page->curGroupWidget()->clearButton()->click();
    QVERIFY(members(*m_page->data(), 351).isEmpty());
    QCOMPARE(m_manager.frameCount(3005), 0);
}

void tst_inputgrouppage::gridPointerAndMenuAtTheClick()
{
    loadDemoIntoPage();
    CSignalGroupListWidget* grid = m_page->groupListWidget();
    QSignalSpy add(grid, &CSignalGroupListWidget::sigAddNewGroup);
    QSignalSpy remove(grid, &CSignalGroupListWidget::sigDeleteItem);
    QSignalSpy rename(grid, &CSignalGroupListWidget::sigRenameGroupName);
    // The page answers; here only the grid's signals count.
    disconnect(grid, nullptr, m_page.get(), nullptr);

    QTest::mouseClick(grid, Qt::LeftButton, {}, folderCentre(0));
    QCOMPARE(add.count(), 1);
    const int index = folderIndex(352);
    const QRectF cell = grid->cells().at(index).rectCell;
    const QPoint deleteIcon(int(cell.right()) - 18, int(cell.top()) + 26);
    moveTo(grid, deleteIcon);
    QTest::mouseClick(grid, Qt::LeftButton, {}, deleteIcon);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(remove.at(0).at(0).value<int64_t>(), int64_t(352));

    // The menu opens where the click was, whatever the cursor says.
    const QRectF first = grid->cells().at(1).rectCell;
    const QPoint at(int(first.left()) + 20, int(first.center().y()));
    QPoint menuAt;
    QStringList entries;
    answerNext<QMenu>([&menuAt, &entries](QMenu* menu) {
        menuAt = menu->pos();
        for (QAction* action : menu->actions())
            entries << action->text();
        QAction* rename = menu->actions().at(1);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(rename).center());
    });
    moveTo(grid, at);
    QCursor::setPos(5, 5);
    QTest::mouseClick(grid, Qt::RightButton, {}, at);
    QCOMPARE(menuAt, grid->mapToGlobal(at));
    QCOMPARE(entries, (QStringList{QStringLiteral("设置"), QStringLiteral("重命名"), QStringLiteral("删除")}));
    QCOMPARE(rename.count(), 1);
}

void tst_inputgrouppage::readOnlyTakesNoEdits()
{
    loadDemoIntoPage();
    m_page->setEnableCtl(false);
    CSigSrcListWidget* lists = m_page->sigSrcListWidget();
    QVERIFY(!lists->signalListView()->isEnabled());
    QVERIFY(!lists->ipcListView()->isEnabled());

    CSignalGroupListWidget* grid = m_page->groupListWidget();
    QSignalSpy add(grid, &CSignalGroupListWidget::sigAddNewGroup);
    QTest::mouseClick(grid, Qt::LeftButton, {}, folderCentre(0));
    QCOMPARE(add.count(), 0);
    dropAt(grid, folderCentre(folderIndex(352)), *signalDrag(321));
    QStringList entries;
    answerNext<QMenu>([&entries](QMenu* menu) {
        for (QAction* action : menu->actions())
            entries << action->text();
        menu->close();
    });
    const QPoint at = folderCentre(folderIndex(352));
    moveTo(grid, at);
    QTest::mouseClick(grid, Qt::RightButton, {}, at);
    QCOMPARE(entries, QStringList{QStringLiteral("设置")});

    // Groups still open; the editor takes no drop and no press.
    QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
    QCOMPARE(m_page->stackedWidget()->currentIndex(), 1);
    CCurGroupWidget* editor = m_page->curGroupWidget();
    QVERIFY(!dropAt(editor->paintWidget(), QPoint(300, 300), *signalDrag(321)));
    editor->paintWidget()->layoutNow();
    QTest::mouseClick(editor->paintWidget(), Qt::LeftButton, {}, QPoint(60, 110));
    QVERIFY(!m_page->data()->CurGroupHasChecked());
    QVERIFY(!editor->clearButton()->isEnabled());
    QVERIFY(!editor->removeButton()->isEnabled());
    QVERIFY(!editor->saveButton()->isEnabled());
    QVERIFY(editor->returnButton()->isEnabled());
    QCOMPARE(m_manager.frameCount(3005), 0);
    QCOMPARE(members(*m_page->data(), 352), QList<qint64>{302});
}

void tst_inputgrouppage::createRenameAndDeleteSendTheirKeys()
{
    loadDemoIntoPage();
    answerNext<CNewGroupItemDlg>([](CNewGroupItemDlg* dialog) { dialog->onOK(); });
    m_page->addGroup();
    QCOMPARE(m_manager.frameCount(3004), 1);
    const QJsonObject created = m_manager.bodies(3004).first();
    QCOMPARE(keysOf(created), (QStringList{QStringLiteral("groupID"), QStringLiteral("name")}));
    QCOMPARE(created.value(QStringLiteral("name")).toString(), QStringLiteral("分组001"));
    QTRY_COMPARE_WITH_TIMEOUT(int(m_page->data()->getSigSrcGroupInfo()->size()), 5, kStateWaitMs);
    // The new id may need all 64 bits; the copy holds it exactly (the record's JSON does not).
    qint64 newID = 0;
    for (const sSignalGroupInfo& group : *m_page->data()->getSigSrcGroupInfo()) {
        if (group.groupName == "分组001")
            newID = group.groupID;
    }
    QVERIFY(newID > 0);
    QVERIFY(toastTexts().contains(QStringLiteral("新建成功")));

    answerNext<CNewGroupItemDlg>([](CNewGroupItemDlg* dialog) {
        dialog->lineEdit()->setText(QStringLiteral("会商"));
        dialog->onOK();
    });
    m_page->renameGroupName(newID);
    QCOMPARE(m_manager.frameCount(3026), 1);
    const QJsonObject renamed = m_manager.bodies(3026).first();
    QCOMPARE(keysOf(renamed), (QStringList{QStringLiteral("groupID"), QStringLiteral("groupName")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->data()->getGroupName(newID), QStringLiteral("会商"), kStateWaitMs);

    // Deleting the group that was opened last resets the current group.
    m_page->switch2CurGroup(newID);
    m_page->switch2GroupList();
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->accept(); });
    m_page->deleteGroup(newID);
    QCOMPARE(m_manager.frameCount(3006), 1);
    QCOMPARE(keysOf(m_manager.bodies(3006).first()), QStringList{QStringLiteral("groupID")});
    QCOMPARE(m_page->data()->getCurGroupID(), qint64(0));
    QTRY_COMPARE_WITH_TIMEOUT(int(m_page->data()->getSigSrcGroupInfo()->size()), 4, kStateWaitMs);
    QCOMPARE(m_manager.frameCount(1003), 1);

    // A refused request gives its warning and leaves the copy as it was.
    QVERIFY(m_manager.queueReply(3006, QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("res"), -1}}}}));
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->accept(); });
    bool warned = false;
    answerNext<CMessageDialog>([&warned](CMessageDialog* dialog) {
        warned = true;
        dialog->reject();
    });
    m_page->deleteGroup(351);
    QVERIFY(warned);
    QCOMPARE(int(m_page->data()->getSigSrcGroupInfo()->size()), 4);
}

void tst_inputgrouppage::groupLimitIsCheckedBeforeTheDialog_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<bool>("dialogOpens");
    QTest::newRow("127") << 127 << true;
    QTest::newRow("128") << 128 << false;
}

void tst_inputgrouppage::groupLimitIsCheckedBeforeTheDialog()
{
    QFETCH(int, groups);
    QFETCH(bool, dialogOpens);
    std::vector<sSignalGroupInfo>& copy = *m_page->data()->getSigSrcGroupInfo();
    for (int i = 0; i < groups; ++i) {
        sSignalGroupInfo group;
        group.groupID = 1000 + i;
        group.groupName = QStringLiteral("G%1").arg(i).toStdString();
        copy.push_back(group);
    }
    bool opened = false;
    answerNext<QDialog>([&opened](QDialog* dialog) {
        opened = qobject_cast<CNewGroupItemDlg*>(dialog) != nullptr;
        dialog->reject();
    });
    m_page->addGroup();
    QCOMPARE(opened, dialogOpens);
    QCOMPARE(m_manager.frameCount(3004), 0);
}

void tst_inputgrouppage::sourceTabsEmptyTheirSearch()
{
    loadDemoIntoPage();
    CSigSrcListWidget* lists = m_page->sigSrcListWidget();
    QCOMPARE(lists->currentTab(), 0);
    QVERIFY(lists->signalButton()->isChecked());
    lists->ipcButton()->click();
    QCOMPARE(lists->currentTab(), 1);
    QVERIFY(lists->ipcButton()->isChecked() && !lists->signalButton()->isChecked());
    QStandardItemModel* cameras = m_page->data()->getIpcModel();
    const int all = cameras->rowCount();
    lists->ipcSearch()->setText(QStringLiteral("门")); // the demo's gate cameras
    QVERIFY(cameras->rowCount() > 0 && cameras->rowCount() < all);
    lists->signalButton()->click();
    lists->ipcButton()->click();
    QVERIFY(lists->ipcSearch()->text().isEmpty());
    QCOMPARE(cameras->rowCount(), all);
    // Clicking the current tab changes nothing.
    lists->ipcSearch()->setText(QStringLiteral("门"));
    lists->ipcButton()->click();
    QCOMPARE(lists->ipcSearch()->text(), QStringLiteral("门"));
}

// A group the manager creates after the client's wait ran out is not told
// as failed (the operator would create it twice): the manager has not
// answered yet, and the page shows the group once the answer comes. A
// refusal is still told as failure.
void tst_inputgrouppage::lateCreationIsNotToldAsFailure_data()
{
    lateOrRefusedRows();
}

void tst_inputgrouppage::lateCreationIsNotToldAsFailure()
{
    QFETCH(bool, refused);
    loadDemoIntoPage();
    closeToasts();
    QVERIFY(answerLateOrRefuse(m_manager, 3004, refused));
    ModalAnswerer boxes;
    answerNext<CNewGroupItemDlg>([](CNewGroupItemDlg* dialog) { dialog->onOK(); });
    m_page->addGroup();
    QCOMPARE(boxes.sawMessage(CSignalSrcGroupWidget::tr("新建失败")), refused);
    QCOMPARE(toldNotAnsweredYet(), !refused);
    if (refused)
        return;
    const qint64 groupID = qint64(m_manager.bodies(3004).value(0).value(QStringLiteral("groupID")).toDouble());
    QVERIFY(groupID > 0);
    const auto shown = [this, groupID] {
        const auto& groups = *m_page->data()->getSigSrcGroupInfo();
        return std::any_of(groups.begin(), groups.end(),
                           [groupID](const sSignalGroupInfo& group) { return group.groupID == groupID; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown(), kStateWaitMs);
    QVERIFY(!boxes.sawMessage(CSignalSrcGroupWidget::tr("新建失败")));
}

QTEST_MAIN(tst_inputgrouppage)
#include "tst_inputgrouppage.moc"
