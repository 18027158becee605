/*
 * Checks how the group panel, the node panel, the two-section tree and the progress row follow
 * selection, search, clicks and timer ticks. Rows are built by addRow(), which stores the id
 * inside each model item; the widgets look ids up there and report them through signals, which the
 * tests record with QSignalSpy. Most cases call the widgets directly and never show them, while
 * the click test needs a shown window because it aims at real row positions. The id held by a
 * list's delegate is checked separately from the current row, since the two can differ.
 */
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "core/cnodemode.h"
#include "cprotocoldata.h"
#include "dialog/systemsetting/common/ccommonsigsrclistwidget.h"
#include "dialog/systemsetting/common/cgrouplisthasdeletewidget.h"
#include "dialog/systemsetting/common/cprogresslistitem.h"
#include "dialog/systemsetting/ui/cbinarytreeview.h"
#include "ui/clistdelegate.h"
#include "ui/clistview.h"
#include "ui/cresearchedit.h"
#include "ui/ctoolbutton.h"

// The group list panel, the node list panel and the two-section node tree.
class TestNodePanels : public QObject
{
    Q_OBJECT

private:
    static void addRow(QStandardItemModel* model, qint64 id, const QString& name)
    {
        sListInfo info;
        info.itemId = id;
        info.itemName = name.toStdString();
        info.itemIP = "10.0.0.1";
        auto* item = new QStandardItem(name);
        // The panels find a row by the sListInfo stored under this role, so it has to match the
        // role they read. The visible text alone would not give them an id.
        item->setData(QVariant::fromValue(info), Qt::UserRole + 1);
        model->appendRow(item);
    }
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself. The offset moves the point from the row's corner to its inside.
    static void clickRow(CListView* list, int row)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.topLeft() + QPoint(20, 5));
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy can record an argument only if its type name is known to the meta-object
        // system. This registers the spelling int64_t before any test creates a spy.
        qRegisterMetaType<int64_t>("int64_t");
    }

    void selectingAGroup()
    {
        QWidget host;
        CGroupListHasDeleteWidget panel(QStringLiteral("Seats"), &host);
        QStandardItemModel model;
        addRow(&model, 11, QStringLiteral("a"));
        addRow(&model, 12, QStringLiteral("b"));
        panel.updateGroupData(&model);
        QSignalSpy changed(&panel, &CGroupListHasDeleteWidget::sigCurrentItemChanged);

        // The second argument says what to do when the id is not found: false keeps the current
        // row, true falls back to the first one.
        panel.setCurGroupFromGroupID(12, false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toLongLong(), 12);
        QCOMPARE(panel.listView()->currentIndex().row(), 1);

        panel.setCurGroupFromGroupID(99, false);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(panel.listView()->currentIndex().row(), 1);
        // Although no row has id 99 and the current row stays, the delegate still takes the id.
        // Current row and highlighted id are therefore separate states.
        QCOMPARE(panel.listView()->listDelegate()->curGroupId(), 99);

        panel.setCurGroupFromGroupID(99, true);
        QCOMPARE(changed.count(), 2);
        // With the fallback on, the signal reports id 11 of the row really chosen, not the 99 that
        // was asked for.
        QCOMPARE(changed.last().at(0).toLongLong(), 11);
        QCOMPARE(panel.listView()->currentIndex().row(), 0);
    }

    void enablingAndSignals()
    {
        QWidget host;
        CGroupListHasDeleteWidget panel(QStringLiteral("Seats"), &host);
        QSignalSpy add(&panel, &CGroupListHasDeleteWidget::sigAddNewGroup);
        QSignalSpy search(&panel, &CGroupListHasDeleteWidget::SigResearchFinish);
        panel.setEnableCtl(false);
        QVERIFY(!panel.addButton()->isEnabled());
        panel.setEnableCtl(true);
        QVERIFY(panel.addButton()->isEnabled());
        panel.addButton()->click();
        QCOMPARE(add.count(), 1);
        // The host is never shown, so isVisible() would be false in either case. isHidden() tells
        // whether the edit itself was hidden, which is the difference tested here.
        QVERIFY(panel.researchEdit()->isHidden());
        panel.SetShowResearchEdit();
        QVERIFY(!panel.researchEdit()->isHidden());
        panel.researchEdit()->setText(QStringLiteral("x"));
        // Setting the text is enough to emit the search; no Return key is needed.
        QCOMPARE(search.last().at(0).toString(), QStringLiteral("x"));
    }

    void researchTextOnlyWhenDifferent()
    {
        QWidget host;
        CCommonSigSrcListWidget panel(QStringLiteral("Nodes"), &host);
        QSignalSpy spy(&panel, &CCommonSigSrcListWidget::researchSigSrc);
        panel.updateResearchText(QStringLiteral("abc"));
        QCOMPARE(spy.count(), 1);
        // The same text again must not start a second search, so the count stays at 1.
        panel.updateResearchText(QStringLiteral("abc"));
        QCOMPARE(spy.count(), 1);
    }

    void treeSections()
    {
        QWidget grand;
        QWidget host(&grand);
        CBinaryTreeView tree(QStringLiteral("Used"), QStringLiteral("Unused"), false, &host);
        CNodeMode used;
        CNodeMode unused;
        addRow(&used, 1, QStringLiteral("alpha"));
        addRow(&used, 2, QStringLiteral("beta"));
        addRow(&unused, 3, QStringLiteral("gamma"));
        addRow(&unused, 4, QStringLiteral("alpha"));
        tree.updateUsedData(&used);
        tree.updateUnusedData(&unused);
        // Each list is made exactly as high as its rows: two rows give twice the row height, and
        // an empty model gives 0.
        QCOMPARE(tree.usedList()->height(), tree.usedList()->GetRowHeight() * 2);
        CNodeMode empty;
        tree.updateUnusedData(&empty);
        QCOMPARE(tree.unusedList()->height(), 0);
        tree.updateUnusedData(&unused);

        // The unused section is above the used one.
        QVERIFY(tree.unusedBox()->y() < tree.usedBox()->y());
        QVERIFY(tree.usedList()->isHidden());

        // No row has id 77, so neither section opens, yet the id still reaches the delegate.
        tree.setCurSelectItem(77);
        QVERIFY(!tree.usedBox()->isChecked());
        QVERIFY(!tree.unusedBox()->isChecked());
        QCOMPARE(tree.usedList()->listDelegate()->curGroupId(), 77);

        // The search compares whole names: "alph" is only the beginning of "alpha" and opens
        // nothing.
        tree.researchItem(QStringLiteral("alph"));
        QVERIFY(!tree.usedBox()->isChecked());
        QVERIFY(!tree.unusedBox()->isChecked());
        tree.researchItem(QStringLiteral("alpha")); // in both: the used list first
        QVERIFY(tree.usedBox()->isChecked());
        QVERIFY(!tree.unusedBox()->isChecked());
        // Id 3 exists only among the unused nodes, so that section opens and its first row becomes
        // current.
        tree.setCurSelectItem(3);
        QVERIFY(tree.unusedBox()->isChecked());
        QCOMPARE(tree.unusedList()->currentIndex().row(), 0);
    }

    void clickMovesTheHighlight()
    {
        QWidget grand;
        grand.resize(300, 600);
        auto* host = new QWidget(&grand);
        // The sizes are set by hand, which leaves room for both sections and keeps the clicked
        // rows inside the window.
        host->resize(300, 600);
        auto* tree = new CBinaryTreeView(QStringLiteral("Used"), QStringLiteral("Unused"), true, host);
        tree->resize(300, 600);
        CNodeMode used;
        CNodeMode unused;
        addRow(&used, 1, QStringLiteral("alpha"));
        addRow(&unused, 3, QStringLiteral("gamma"));
        tree->updateUsedData(&used);
        tree->updateUnusedData(&unused);
        // Both sections have to be open before the clicks, since a row in a hidden list cannot be
        // hit.
        tree->expandUsedTree();
        tree->expandUnusedTree();
        grand.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grand));
        QSignalSpy changed(tree, &CBinaryTreeView::sigCurrentItemChanged);
        clickRow(tree->unusedList(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toLongLong(), 3);
        clickRow(tree->usedList(), 0);
        QCOMPARE(changed.last().at(0).toLongLong(), 1);
        // A click hands the id to both delegates. That removes the old highlight in the other
        // list, so only one row in the whole tree looks selected.
        QCOMPARE(tree->usedList()->listDelegate()->curGroupId(), 1);
        QCOMPARE(tree->unusedList()->listDelegate()->curGroupId(), 1); // no row 1 there: no highlight
        tree->usedBox()->click();
        QVERIFY(tree->usedList()->isHidden());
    }

    // The bar fills in 21 ticks and ends in the success look; a retry
    // reports the row's id.
    void progressRowRunsToTheEnd()
    {
        CProgressListItem row(QStringLiteral("192.0.2.7"), 4242);
        row.show();
        QCOMPARE(row.getNodeIP(), QStringLiteral("192.0.2.7"));
        row.setStart();
        QCOMPARE(row.progressBar()->objectName(), QStringLiteral("normalBar"));
        // The ticks are called directly, with no return to the event loop in between, so a running
        // timer cannot add one. Twenty ticks reach only 95% and the normal look; the next one
        // completes the bar.
        for (int tick = 0; tick < 20; ++tick)
            row.onTimer();
        QCOMPARE(row.percentText(), QStringLiteral("95%"));
        QCOMPARE(row.progressBar()->objectName(), QStringLiteral("normalBar"));
        row.onTimer();
        QCOMPARE(row.progressBar()->value(), 100);
        QCOMPARE(row.percentText(), QStringLiteral("100%"));
        QCOMPARE(row.progressBar()->objectName(), QStringLiteral("successBar"));
        QVERIFY(!row.retryButton()->isVisible());

        // Result 2 is a failure. It replaces the success look even on a full bar and brings up the
        // retry button.
        row.opertateResult(2);
        QCOMPARE(row.progressBar()->objectName(), QStringLiteral("failedBar"));
        QVERIFY(row.retryButton()->isVisible());
        QSignalSpy retried(&row, &CProgressListItem::sigRetry);
        // Only a press is sent, without a release, because the retry is reported on the press
        // already.
        QTest::mousePress(row.retryButton(), Qt::LeftButton);
        QCOMPARE(retried.count(), 1);
        QCOMPARE(retried.first().at(0).toLongLong(), 4242);
    }
};

QTEST_MAIN(TestNodePanels)
#include "tst_nodepanels.moc"
