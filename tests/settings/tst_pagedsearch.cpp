// The paged tables under a search, against the fake manager's demo
// installation: the central-control commands, the IP cameras and the user
// accounts. The page buttons follow the rows the search leaves, the table
// shows them from the first page, and clearing the search brings every
// page back.

#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/cipcwidgetdata.h"
#include "core/cusermanagewidgetdata.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/customUI/customlistview.h"
#include "dialog/environmentalCtrl/centerctrlwidget.h"
#include "dialog/environmentalCtrl/environmentalctrlwidget.h"
#include "dialog/systemsetting/ipcmanege/cipcsignalsrcwidget.h"
#include "dialog/systemsetting/rightmanage/rightmanagewidget.h"
#include "observer/cipcsignalsrcobserver.h"
#include "pagetestfixture.h"
#include "statewait.h"
#include "ui/cresearchedit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The same search scenario runs over three different pages, which open() reduces to one
// PagedTable: a pager, a search box and a way to count the rows shown. Before each data row the
// test loads installation() into the fake manager, then open() builds the page, shows it and
// starts its load without waiting for the reply. The test body therefore polls until buttons and
// rows are there, and only then moves to page 2, searches and clears.
enum class Table { Commands, Cameras, Users };

constexpr int kExtraCameras = 40; // with the demo's six: three pages of 20

// What the test reads of one paged page.
struct PagedTable
{
    // Owns the widget tree. The two pointers below and the objects captured by rows belong to it,
    // so none of them may be used after this is gone.
    std::unique_ptr<QWidget> page;
    BtnPageListWidget* pager = nullptr;
    CResearchEdit* search = nullptr;
    // Counts the rows of the page on display, not of the whole list, and gives -1 while the view
    // has no model.
    std::function<int()> rows;
};

// The demo installation with enough cameras for three pages.
QJsonObject installation()
{
    QFile file(PageTestFixture::demoPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // The demo file may hold the installation under its own key or be the installation itself;
    // both shapes end up as the bare object.
    QJsonObject inst = root.contains(QStringLiteral("installation")) ? root.value(QStringLiteral("installation")).toObject() : root;
    QJsonArray cameras = inst.value(QStringLiteral("cameras")).toArray();
    for (int i = 1; i <= kExtraCameras; ++i) {
        // Numbers are padded to two digits, cam-01 to cam-40, so a search for cam-37 fits just one
        // of the added names.
        cameras.append(QJsonObject{{"signalID", 4000 + i},
                                   {"name", QStringLiteral("cam-%1").arg(i, 2, 10, QLatin1Char('0'))},
                                   {"ip", QStringLiteral("127.0.0.%1").arg(i)},
                                   {"protocolType", "rtsp"},
                                   {"mainStream", ""},
                                   {"subStream", ""}});
    }
    // toArray() returned a copy, so the longer list has to be put back or the added cameras would
    // be lost.
    inst.insert(QStringLiteral("cameras"), cameras);
    return inst;
}

int modelRows(QAbstractItemModel* model)
{
    return model ? model->rowCount() : -1;
}

} // namespace

// Has to stand at global scope, outside the unnamed namespace; it lets the data table store a
// Table and QFETCH read it back.
Q_DECLARE_METATYPE(Table)

class tst_pagedsearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void searchRepagesTheTable_data();
    void searchRepagesTheTable();

private:
    PagedTable open(Table table);

    PageTestFixture m_fixture;
    // Bound to a part of m_fixture, so m_fixture must stay declared before it.
    FakeManagerProcess& m_manager = m_fixture.manager();
};

void tst_pagedsearch::initTestCase()
{
    // Queued connections can carry a ClickType argument only once the type is registered by name.
    qRegisterMetaType<ClickType>("ClickType");
    PageTestFixture::Options options;
    options.loginUserId = 0;
    options.observers = {CIpcSignalSrcObserver::getInstanceObject()};
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    // The root account: every table is editable and every account listed.
    sManagerLoginInfo login;
    login.loginStatus = login_successed;
    login.userID = 1;
    login.role = e_root_user;
    CConfig::getInstance()->setLoginInfo(login);
    KorvaneRights rights;
    CConfig::getInstance()->setModuleRights(rights);
}

void tst_pagedsearch::cleanupTestCase()
{
    QVERIFY(m_fixture.cleanup() < 5000);
}

PagedTable tst_pagedsearch::open(Table table)
{
    // Each case hands the new widget to paged.page at once, so it is freed on every way out, and
    // then fills in the pager, the search box and the row counter.
    PagedTable paged;
    switch (table) {
    case Table::Commands: {
        auto* page = new EnvironmentalCtrlWidget;
        paged.page.reset(page);
        page->resize(1400, 800);
        page->show();
        page->SetModuleRights();
        page->UpdateWidget();
        CenterCtrlWidget* center = page->centerCtrlWidget();
        paged.pager = center->pageBar();
        paged.search = center->researchEdit();
        paged.rows = [center] { return modelRows(center->commandTable()->model()); };
        break;
    }
    case Table::Cameras: {
        // The camera source is a shared instance that outlives the page. Starting from an empty
        // list keeps old rows from passing for the freshly loaded ones.
        CIpcSignalSource::getInstance()->refill({});
        auto* page = new CIpcSignalSrcWidget;
        paged.page.reset(page);
        page->resize(1400, 800);
        page->show();
        page->setEnableCtl(true);
        page->getWidgetData();
        paged.pager = page->pager();
        paged.search = page->searchEdit();
        paged.rows = [page] { return modelRows(page->data()->getModel()); };
        break;
    }
    case Table::Users: {
        auto* page = new RightManageWidget;
        paged.page.reset(page);
        page->resize(1400, 1000);
        page->show();
        page->SetEnableCtl(true);
        paged.pager = page->pager();
        paged.search = page->searchEdit();
        paged.rows = [page] { return modelRows(page->userData()->getUserModel()); };
        // The accounts are requested only once the window is exposed; if that never happens, the
        // timed wait in the test fails.
        if (QTest::qWaitForWindowExposed(page))
            page->GetWidgetData();
        break;
    }
    }
    return paged;
}

void tst_pagedsearch::searchRepagesTheTable_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("pages");     // of the whole list at 20 rows
    QTest::addColumn<int>("pageTwo");   // rows on page 2
    QTest::addColumn<QString>("text");  // matches one row
    QTest::newRow("commands") << Table::Commands << 3 << 20 << QStringLiteral("大厅灯全开");
    // 46 cameras make pages of 20, 20 and 6, so page 2 is a full one.
    QTest::newRow("cameras") << Table::Cameras << 3 << 20 << QStringLiteral("cam-37");
    // Root accounts are counted but never listed.
    QTest::newRow("users") << Table::Users << 2 << 3 << QStringLiteral("op_xu");
}

void tst_pagedsearch::searchRepagesTheTable()
{
    QFETCH(Table, table);
    QFETCH(int, pages);
    QFETCH(int, pageTwo);
    QFETCH(QString, text);
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation()}}));
    const PagedTable paged = open(table);
    QVERIFY(paged.page);
    // Waits for both the buttons and the rows, since either alone could be seen before the load is
    // complete.
    QTRY_VERIFY_WITH_TIMEOUT(paged.pager->pageCount() == pages && paged.rows() > 0, kStateWaitMs);
    const int firstPage = paged.rows();

    // On page 2, a search that leaves one row.
    QTest::mouseClick(paged.pager->pageButtons().at(1), Qt::LeftButton);
    // Pages count from 1 but pageButtons() from 0, so the button at index 1 leads to page 2.
    QCOMPARE(paged.pager->GetCurPage(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(paged.rows(), pageTwo, kStateWaitMs);
    paged.search->setText(text);
    // Checked without a wait: the search must repage within setText() itself. It must also return
    // to page 1, because a single page of results has no page 2 to stay on.
    QCOMPARE(paged.pager->pageCount(), 1);
    QCOMPARE(paged.pager->buttonsText(), QStringLiteral("[1]"));
    QCOMPARE(paged.pager->GetCurPage(), 1);
    QCOMPARE(paged.rows(), 1);

    // Cleared: every page again, from the first.
    paged.search->clear();
    QCOMPARE(paged.pager->pageCount(), pages);
    QCOMPARE(paged.pager->GetCurPage(), 1);
    // Compared with the count measured earlier, not with 20, because a first page may list fewer
    // rows than it counts.
    QCOMPARE(paged.rows(), firstPage);
}

QTEST_MAIN(tst_pagedsearch)

#include "tst_pagedsearch.moc"
