// The device-node page against the demo installation (filters one at a time,
// Refresh only while visible and only after the spinner, read-only without
// right 0) and the About dialog (centring, texts, links that open only web
// addresses, the close button).
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QtTest>

#include "core/cconfig.h"
#include "core/cdevicenodedata.h"
#include "dialog/caboutdialog.h"
#include "dialog/cdevicenodewidget.h"
#include "dialog/cshellgeometry.h"
#include "dialog/systemsetting/ui/cnodeheaderview.h"
#include "pagetestfixture.h"
#include "statewait.h"
#include "ui/ctoolbutton.h"

namespace {

// Checks CDeviceNodeWidget from two sides, the node model it fills and the request frames the
// manager process counts, and then CAboutDialog on its own. The fixture starts once and serves
// every test, while each test builds its own page or dialog. The model comes from the
// CDeviceNodeData singleton, so shownNodes() reads what the latest filter left there.
QList<sDeviceNodeInfo> shownNodes()
{
    QList<sDeviceNodeInfo> nodes;
    QStandardItemModel* model = CDeviceNodeData::getInstance()->getModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The whole node travels in one role of the row's first item, since item(row) means column
        // 0.
        nodes << model->item(row)->data(Qt::UserRole + 1).value<sDeviceNodeInfo>();
    }
    return nodes;
}

} // namespace

class TestShellPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Done before the fixture starts, so that nothing it launches inherits the caller's value.
        qunsetenv("XDG_CONFIG_HOME");
        PageTestFixture::Options options;
        options.loginUserId = 0;
        options.observers.clear();
        QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    }

    void cleanupTestCase() { m_fixture.cleanup(); }

    void filtersAreExclusive()
    {
        CDeviceNodeWidget page;
        page.show();
        page.updateDeviceInfo();
        QTRY_COMPARE_WITH_TIMEOUT(shownNodes().size(), 23, kStateWaitMs); // the poller asked at construction
        // Mode "matrix" lists matrix decoders only and resets the type filter.
        page.allModelStateChanged(3);
        // From here on the checks do not wait: a filter call has to rework the model before it
        // returns.
        QCOMPARE(page.typeFilter(), e_allNode);
        QCOMPARE(page.header()->typeCombo()->currentIndex(), 0);
        QCOMPARE(shownNodes().size(), 1);
        // The chosen mode is one above the devMode it lists: 3 gives devMode 2 here, and 1 gives
        // devMode 0 at the end of this test.
        QCOMPARE(shownNodes().first().devMode, 2);
        // Type "encoder" while the mode shows "matrix": mode back to all, encoders only.
        page.allTypeStateChanged(2);
        QCOMPARE(page.modeFilter(), 0);
        QCOMPARE(page.header()->modeCombo()->currentIndex(), 0);
        QCOMPARE(shownNodes().size(), 3);
        for (const sDeviceNodeInfo& node : shownNodes()) {
            QCOMPARE(node.type, int(e_encoderNode));
        }
        // A type outside 0..2 keeps the filter.
        page.allTypeStateChanged(7);
        QCOMPARE(page.typeFilter(), e_encoderNode);
        // Video wall: decoders of mode 0 only.
        page.allModelStateChanged(1);
        // The type filter still stood at encoder before this call, so getting 12 decoders instead
        // of the 3 encoders shows that choosing a mode drops it.
        QCOMPARE(shownNodes().size(), 12);
        QCOMPARE(shownNodes().first().type, int(e_decoderNode));
        QCOMPARE(shownNodes().first().devMode, 0);
    }

    void refreshOnlyWhileVisible()
    {
        CDeviceNodeWidget page;
        QTRY_VERIFY_WITH_TIMEOUT(m_manager.frameCount(1010) >= 1, kStateWaitMs);
        QTest::qWait(100); // every request of the construction is in before the record is cleared
        m_manager.clearFrames();
        page.getWidgetData(); // hidden: nothing
        // Gives a wrongly sent request time to arrive; without the pause a count of 0 would prove
        // nothing.
        QTest::qWait(100);
        QCOMPARE(m_manager.frameCount(1010), 0);

        page.show();
        QElapsedTimer elapsed;
        elapsed.start();
        QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1010), 1, kStateWaitMs);
        // The clock started before the click and is read once the frame has been counted, so
        // polling can only add to the time. A request sent straight from show() or from the click
        // would come in too early and fail here.
        QVERIFY2(elapsed.elapsed() >= 350, qPrintable(QString::number(elapsed.elapsed())));
    }

    void readOnlyWithoutRightZero()
    {
        CDeviceNodeWidget page;
        page.setEnableCtl(false);
        QVERIFY(!page.refreshButton()->isEnabled());
        QVERIFY(!page.header()->isEnabled());
        // A disabled parent makes its children report disabled too, so this check shows that the
        // button and the header were switched off themselves and not through the page.
        QVERIFY(page.isEnabled());
        page.setEnableCtl(true);
        QVERIFY(page.refreshButton()->isEnabled());
        QVERIFY(page.header()->isEnabled());
    }

    void aboutCentresAndFills()
    {
        CAboutDialog about(nullptr);
        about.setFixedSize(420, 200);
        // Starts well off the centre, so the position compared below has to come from showing the
        // dialog. The size is fixed beforehand because the centring depends on it.
        about.move(5, 5);
        about.show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(about.pos(), CShellGeometry::centredOn(screen, about.size()));
        CConfig* config = CConfig::getInstance();
        // The expectation is read from the configuration, so the test holds with or without a
        // company name and address.
        QCOMPARE(about.companyLabel()->isHidden(), config->GetCompanyName().isEmpty());
        QCOMPARE(about.urlLabel()->isHidden(), config->GetCompanyUrl().isEmpty());
        if (!config->GetCompanyUrl().isEmpty()) {
            // The prefix stops before the colon and so matches both http and https links.
            QVERIFY(about.urlLabel()->text().contains(QStringLiteral("href=\"http")));
        }
        QSignalSpy rejected(&about, &QDialog::rejected);
        QTest::mouseClick(about.closeButton(), Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
    }

    void aboutOpensWebAddressesOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://www.example.com/about" << true;
        QTest::newRow("http") << "http://example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // The scheme is accepted but the host is empty, so a check of the scheme alone would let
        // this row through.
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("program") << "/usr/bin/xterm" << false;
    }
    void aboutOpensWebAddressesOnly()
    {
        QFETCH(QString, url);
        QList<QUrl> calls;
        // Records the target instead of starting a browser. The opener is set on the class, not on
        // one dialog, so it can be in place before the dialog exists.
        CAboutDialog::setUrlOpener([&](const QUrl& target) {
            calls << target;
            return true;
        });
        CAboutDialog about(nullptr);
        // Emitting the label's signal takes the road of a real click without having to hit the
        // link's text, and the result can be read right after it.
        emit about.urlLabel()->linkActivated(url);
        QFETCH(bool, opened);
        QCOMPARE(calls.size(), opened ? 1 : 0);
        CAboutDialog::setUrlOpener({});
    }

private:
    PageTestFixture m_fixture;
    // Bound while the object is constructed, so it must stay declared after m_fixture: members are
    // initialised in the order of their declaration.
    FakeManagerProcess& m_manager = m_fixture.manager();
};

QTEST_MAIN(TestShellPages)
#include "tst_shellpages.moc"
