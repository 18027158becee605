// The whole preview road: the fake manager's demo installation lists inputs
// and cameras whose streams are served locally; the signal and camera lists
// come over the link, the observers fill the stores and open the previews,
// and the frame store hands out their pictures.

#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "fakemanagerprocess.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "observer/cobservercontainer.h"
#include "player/WebMediaStream.h"
#include "player/cframe.h"
#include "player/playutils.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"
#include "teststreams.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

constexpr qint64 kAdminID = 1;

bool pictureIs(long long id, QRgb colour)
{
    QImage image(8, 6, QImage::Format_RGBA8888);
    return CFrame::getInstance()->getImage(id, &image) && isSolid(image, colour);
}

} // namespace

class tst_previewroad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void demoInputsAndCamerasPlay();

private:
    RtspTestServer m_streams;
    FakeManagerProcess m_manager;
};

void tst_previewroad::initTestCase()
{
    QVERIFY(m_streams.start({"signal301=ff0000", "signal302=00ff00", "camera401-main=ff0000", "camera401-sub=0000ff"}));

    // The demo installation, its streams moved to the port of ours.
    QFile file(QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject installation = QJsonDocument::fromJson(file.readAll()).object().value("installation").toObject();
    installation.insert("streamBase", QStringLiteral("rtsp://127.0.0.1:%1").arg(m_streams.port()));
    FakeManagerProcess::Options options;
    options.scenarioPath = QStringLiteral(KORVANE_SOURCE_DIR "/tests/fakemanager/demo.json");
    QVERIFY2(m_manager.start(options), qPrintable(m_manager.errorString()));
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{QStringLiteral("state"), installation}}));

    CSender& sender = CSender::getInstance();
    QVERIFY(connectBareLink(sender, m_manager.tcpPort()));
    sUserInfo admin;
    admin.username = "admin";
    admin.password = "admin123";
    QCOMPARE(sender.managerLogin(admin, QStringLiteral("127.0.0.1"), m_manager.tcpPort()), 0);
    CObserverContainer::getInstance().addObserver(CCommonObserver::getInstanceObject());
    CObserverContainer::getInstance().addObserver(CIpcSignalSrcObserver::getInstanceObject());
}

void tst_previewroad::cleanupTestCase()
{
    CObserverContainer::getInstance().removeObserver(CCommonObserver::getInstanceObject());
    CObserverContainer::getInstance().removeObserver(CIpcSignalSrcObserver::getInstanceObject());
    // The shutdown road closes the previews with the link.
    QVERIFY(takeShutdownRoad() < 5000);
    QVERIFY(getCurRenderSignal().empty());
    m_manager.stop();
}

void tst_previewroad::demoInputsAndCamerasPlay()
{
    CConfig::getInstance()->setScrnPreviewOpen(true);
    CSender& sender = CSender::getInstance();
    QCOMPARE(sender.getSignalGroupInfo(kAdminID, true), COutcome::done());
    QTRY_VERIFY_WITH_TIMEOUT(CSignalSource::getInstance()->IsSignalID(301), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(301, qRgb(255, 0, 0)), kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(302, qRgb(0, 255, 0)), kStateWaitMs);

    // Cameras play their sub stream.
    QVERIFY(sender.getIPCList(kAdminID) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(pictureIs(401, qRgb(0, 0, 255)), kStateWaitMs);
    QCOMPARE(GetSignalUrl(401), m_streams.url("camera401-sub").toStdString());

    // A second poll with nothing changed restarts nothing.
    const std::vector<long long> open = getCurRenderSignal();
    QCOMPARE(sender.getSignalGroupInfo(kAdminID, true), COutcome::done());
    QCOMPARE(getCurRenderSignal(), open);
    QVERIFY(pictureIs(301, qRgb(255, 0, 0)));
}

QTEST_GUILESS_MAIN(tst_previewroad)
#include "tst_previewroad.moc"
