// The page seam: registered factories win over the built-in ones, an empty
// slot gets a placeholder that accepts every call, and bound calls reach the
// page.
#include <QSignalSpy>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include "dialog/cpageregistry.h"
#include "dialog/cshellpage.h"

// Drives CPageRegistry::createPage() with empty, filled and out-of-range slots and checks the
// CShellPage adapter that comes back. The registered factories are static state shared by the
// whole process, so cleanup() drops them after each test function. That matters most for the
// factory that captures its test's locals by reference, which must not be called once they are
// gone.
class TestPageRegistry : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { CPageRegistry::clearRegisteredPages(); }

    void emptySlotAcceptsEveryCall_data()
    {
        QTest::addColumn<int>("slot");
        for (int slot = 0; slot < e_pageSlotCount; ++slot) {
            QTest::newRow(qPrintable(QString::number(slot))) << slot;
        }
        // The loop ends at e_pageSlotCount - 1, so this row passes the first value beyond it.
        QTest::newRow("out of range") << int(e_pageSlotCount);
    }
    void emptySlotAcceptsEveryCall()
    {
        QFETCH(int, slot);
        QWidget parent;
        CShellPage* page = CPageRegistry::createPage(static_cast<EPageSlot>(slot), &parent);
        QVERIFY(page);
        QVERIFY(page->widget());
        // Being a child of the stack parent, the page's widget is deleted with it when the test
        // ends.
        QCOMPARE(page->widget()->parentWidget(), &parent);
        page->enter();
        page->setEnableCtl(false);
        page->SetModuleRights();
        page->syncCmdReceive();
        page->scrnSyncDlg();
    }

    void registeredFactoryBindsTheCalls()
    {
        QStringList calls;
        QWidget* built = nullptr;
        CPageRegistry::registerPage(e_matrixPage, [&](QWidget* parent) {
            built = new QWidget(parent);
            // The callbacks bind by position. Four of them share one signature, so swapping two
            // still compiles and shows only in the order of the recorded calls.
            return new CShellPage(built, {[&] { calls << "enter"; },
                                          [&](bool on) { calls << (on ? "edit" : "readOnly"); },
                                          [&] { calls << "rights"; }, [&] { calls << "sync"; },
                                          [&] { calls << "scrnSync"; }});
        });
        QWidget parent;
        CShellPage* page = CPageRegistry::createPage(e_matrixPage, &parent);
        QCOMPARE(page->widget(), built);
        page->enter();
        page->setEnableCtl(true);
        page->setEnableCtl(false);
        page->SetModuleRights();
        page->syncCmdReceive();
        page->scrnSyncDlg();
        QCOMPARE(calls, QStringList({"enter", "edit", "readOnly", "rights", "sync", "scrnSync"}));

        // Another slot is untouched; removing the factory gives the placeholder again.
        QVERIFY(CPageRegistry::createPage(e_seatPage, &parent)->widget() != built);
        CPageRegistry::registerPage(e_matrixPage, {});
        // Reset so that a late run of the old factory would show as a non-null pointer.
        built = nullptr;
        QVERIFY(CPageRegistry::createPage(e_matrixPage, &parent)->widget());
        QCOMPARE(built, static_cast<QWidget*>(nullptr));
    }

    void factoryReturningNothingGetsPlaceholder()
    {
        CPageRegistry::registerPage(e_ipcPage, [](QWidget*) -> CShellPage* { return nullptr; });
        QWidget parent;
        CShellPage* page = CPageRegistry::createPage(e_ipcPage, &parent);
        QVERIFY(page && page->widget());
    }

    void adapterDiesWithItsPage()
    {
        QWidget parent;
        CShellPage* page = CPageRegistry::createPage(e_scrnCtrlPage, &parent);
        QPointer<CShellPage> guard(page);
        QSignalSpy spy(page, &CShellPage::sigGotoSpliceSet);
        emit page->sigGotoSpliceSet();
        QCOMPARE(spy.count(), 1);
        // No event loop runs before the check, so the adapter has to go at once; a deleteLater()
        // would leave the guard set.
        delete page->widget();
        QVERIFY(guard.isNull());
    }
};

QTEST_MAIN(TestPageRegistry)
#include "tst_pageregistry.moc"
