/*
 * Clicks on parts of list rows and checks what the list reports, what it writes to the model and
 * what the header shows. Each test gets a new list with a model of three rows whose ids are 100,
 * 101 and 102. Check marks live in the model under a user role, so the tests read them there and
 * not from the view. The list has to be visible before it is given the model, because a hidden
 * list ignores the update.
 */
#include <QCheckBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include "dialog/customUI/customlistview.h"
#include "dialog/customUI/listcontentdelegate.h"
#include "dialog/customUI/listcontentview.h"
#include "dialog/customUI/listheaderview.h"

// Lets the enum be stored in a QVariant, which both the test data columns and the recorded signal
// arguments rely on.
Q_DECLARE_METATYPE(ClickType)

// The command list: click kinds by the part of a row that was hit, the check
// state in the model and the header's count and select-all box.
class TestCommandList : public QObject
{
    Q_OBJECT

private:
    CustomListView* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;

    // The widths add up to 380, a sum the column gap test uses.
    static std::vector<StrIntInfo> columns()
    {
        return {{"No.", 80}, {"Name", 120}, {"Port", 80}, {"", 100}};
    }
    void fill(int rows)
    {
        m_model->clear();
        for (int row = 0; row < rows; ++row) {
            auto* item = new QStandardItem;
            // The first user role holds the row's id and the next one its check mark. Ids start at
            // 100 so that they cannot be mistaken for row numbers.
            item->setData(qlonglong(100 + row), Qt::UserRole + 1);
            item->setData(false, Qt::UserRole + 2);
            // Column n reads role Qt::UserRole + 1 + n: the name column is n = 2.
            item->setData(QStringLiteral("cmd %1").arg(row), Qt::UserRole + 3);
            m_model->appendRow(item);
        }
    }
    ListContentView* view() const { return m_list->contentView(); }
    // Centre of a part of a row, in viewport coordinates.
    QPoint partOf(int row, ClickType type) const
    {
        const QRect rowRect = view()->visualRect(m_model->index(row, 0));
        // GetClickedRect() counts rows from 1 and returns a rectangle relative to the row, hence
        // the + 1 and the shift by the row's corner.
        return view()->GetClickedRect(type, row + 1).center() + rowRect.topLeft();
    }
    QList<int> checkedRows() const
    {
        QList<int> rows;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (m_model->index(row, 0).data(Qt::UserRole + 2).toBool()) {
                rows << row;
            }
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy can record arguments of these types only once they are registered.
        qRegisterMetaType<ClickType>("ClickType");
        qRegisterMetaType<int64_t>("int64_t");
    }
    void init()
    {
        m_list = new CustomListView;
        m_list->resize(700, 400);
        m_list->SetHeaderLayout(columns());
        m_list->SetShowSendBtn(true);
        // The list owns the model, so deleting the list in cleanup() deletes the model as well.
        m_model = new QStandardItemModel(m_list);
        fill(3);
        m_list->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_list));
        // Has to follow show(), or the list would keep no model and the tests would find no rows.
        m_list->UpdateListModel(m_model);
    }
    void cleanup()
    {
        delete m_list;
        m_list = nullptr;
    }

    // Disabling the list blocks send and delete, while edit and double click are still reported. A
    // double click on the edit part counts as edit.
    void clickKinds_data()
    {
        QTest::addColumn<ClickType>("part");
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("reported"); // -1: nothing reported
        QTest::newRow("send") << E_SEND << false << true << int(E_SEND);
        QTest::newRow("edit") << E_EDIT << false << true << int(E_EDIT);
        QTest::newRow("delete") << E_DELETE << false << true << int(E_DELETE);
        QTest::newRow("double click on edit") << E_EDIT << true << true << int(E_EDIT);
        QTest::newRow("double click elsewhere") << E_DELETE << true << true << int(E_DOUBLE_CLICK);
        QTest::newRow("disabled send") << E_SEND << false << false << -1;
        QTest::newRow("disabled delete") << E_DELETE << false << false << -1;
        QTest::newRow("disabled edit") << E_EDIT << false << false << int(E_EDIT);
        QTest::newRow("disabled double click") << E_DELETE << true << false << int(E_DOUBLE_CLICK);
        // A check click toggles the row and is not passed on.
        QTest::newRow("check") << E_CHECK << false << true << -1;
    }
    void clickKinds()
    {
        QFETCH(ClickType, part);
        QFETCH(bool, doubleClick);
        QFETCH(bool, enabled);
        QFETCH(int, reported);
        m_list->SetEnabled(enabled);
        QSignalSpy spy(m_list, &CustomListView::SigListItemClicked);
        const QPoint at = partOf(1, part);
        if (doubleClick) {
            // The sequence a real double click delivers.
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        }
        QList<int> kinds;
        for (const QList<QVariant>& args : qAsConst(spy)) {
            // The click goes to row 1, whose id is 100 + 1. The kind is the first argument and the
            // id the second.
            QCOMPARE(args.at(1).toLongLong(), 101LL);
            kinds << int(args.at(0).value<ClickType>());
        }
        if (reported < 0) {
            QVERIFY(kinds.isEmpty());
        } else {
            QVERIFY(!kinds.isEmpty());
            // Only the last report is compared, because the first click of a double click may
            // report a kind of its own.
            QCOMPARE(kinds.last(), reported);
        }
    }

    void rowNumberChecksLikeTheIcon()
    {
        QSignalSpy any(m_list, &CustomListView::SigHasItemSelect);
        const QRect rowRect = view()->visualRect(m_model->index(2, 0));
        const QRect check = view()->GetClickedRect(E_CHECK, 3);
        // The right end of the box is over the row number, not the icon.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(check.right() - 1, check.center().y()) + rowRect.topLeft());
        QCOMPARE(checkedRows(), QList<int>{2});
        // The signal carries whether at least one row is checked.
        QCOMPARE(any.last().at(0).toBool(), true);
        QCOMPARE(m_list->headerView()->selectAllBox()->text(), QStringLiteral("序号 (1)"));
        // A click between the number and the next column does nothing.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(check.right() + 10, check.center().y()) + rowRect.topLeft());
        QCOMPARE(checkedRows(), QList<int>{2});
    }

    void headerFollowsTheRows()
    {
        QCheckBox* all = m_list->headerView()->selectAllBox();
        for (int row = 0; row < 3; ++row) {
            // Calls the click handler directly with a row id, not a row index. Each call toggles
            // that row's check mark.
            m_list->OnListItemClicked(E_CHECK, 100 + row);
        }
        QVERIFY(all->isChecked());
        QCOMPARE(all->text(), QStringLiteral("序号 (3)"));
        // Unchecking one row is enough to clear the header box, leaving ids 100 and 102.
        m_list->OnListItemClicked(E_CHECK, 101);
        QVERIFY(!all->isChecked());
        std::vector<long long> ids;
        QVERIFY(m_list->GetSelectIdArray(ids));
        QCOMPARE(ids, (std::vector<long long>{100, 102}));

        // The box is clear at this point, so the first click checks all rows and the second one
        // unchecks them.
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(checkedRows(), (QList<int>{0, 1, 2}));
        QTest::mouseClick(all, Qt::LeftButton);
        QVERIFY(checkedRows().isEmpty());
        // The call succeeds with no ids because the list still has rows. It fails only in the test
        // where the list is empty.
        QVERIFY(m_list->GetSelectIdArray(ids));
        QVERIFY(ids.empty());
    }

    void emptyList()
    {
        fill(0);
        m_list->UpdateListModel(m_model);
        // Starts with a leftover id to show that the array is cleared even when the call returns
        // false.
        std::vector<long long> ids{1};
        QVERIFY(!m_list->GetSelectIdArray(ids));
        QVERIFY(ids.empty());
        QSignalSpy any(m_list, &CustomListView::SigHasItemSelect);
        QCheckBox* all = m_list->headerView()->selectAllBox();
        QTest::mouseClick(all, Qt::LeftButton);
        // With no rows the box still follows the click, but the signal reports that nothing is
        // selected.
        QVERIFY(all->isChecked());
        QCOMPARE(all->text(), QStringLiteral("序号 (0)"));
        QCOMPARE(any.last().at(0).toBool(), false);
    }

    void hiddenListKeepsItsModel()
    {
        auto* other = new QStandardItemModel(m_list);
        m_list->hide();
        m_list->UpdateListModel(other);
        // The old model stays in place, so an update sent while the list is hidden has to be
        // repeated once it is visible.
        QCOMPARE(view()->model(), m_model);
    }

    void columnGap()
    {
        ListContentDelegate* delegate = view()->contentDelegate();
        const int width = view()->width();
        // Four columns leave three gaps, which share the width that remains. At a width of 700
        // that is 272, or about 90.67 for each gap.
        const double space = width - 48.0 - 380.0;
        QCOMPARE(delegate->space(), space / 3);
        QCOMPARE(delegate->columnLeft(1), 24);
        // Columns count from 1 and the position is cut to a whole number. At a width of 700, 24 +
        // 80 + 90.67 becomes 194.
        QCOMPARE(delegate->columnLeft(2), int(24 + 80 + space / 3));
        // Columns wider than the view keep a gap of 10 and overflow.
        m_list->SetHeaderLayout({{"a", 400}, {"b", 400}, {"c", 400}});
        QCOMPARE(delegate->space(), 10.0);
    }
};

QTEST_MAIN(TestCommandList)
#include "tst_commandlist.moc"
