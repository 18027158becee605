// The main window with the real video-wall page against the fake manager,
// on a private Xvfb: what the page shows is read again when something may
// have changed. The manager drops the link after a change no push told the
// client of (a wall renamed, a wall added, a signal removed): the link's own
// reconnection brings the wall tabs, the current wall's windows and its
// presets up to date without any push.
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/ckvmclient.h"
#include "dialog/cpageregistry.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "pagetestfixture.h"
#include "statewait.h"
#include "toastprobe.h"
#include "ui/cautofittextbutton.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QJsonArray>
#include <QStandardPaths>
#include <QtTest>

namespace {

constexpr qint64 kNorth = 11;
constexpr qint64 kSouth = 12;
constexpr qint64 kEast = 13;
constexpr qint64 kSignalA = 301;
constexpr qint64 kSignalB = 302;

QJsonObject window(qint64 id, qint64 signal, QRect r, int layer)
{
    return QJsonObject{{"wndID", id},       {"signalID", signal}, {"x", r.x()},           {"y", r.y()},
                       {"w", r.width()},    {"h", r.height()},    {"index", int(id % 100)}, {"layer", layer},
                       {"isLocked", false}, {"keepRatio", false}, {"isAudioOutput", false}, {"isSvep", false},
                       {"contrastLine", false}};
}

QJsonObject screen(qint64 id, const QString& name, QJsonArray windows)
{
    return QJsonObject{{"scrnID", id},           {"name", name},        {"width", 1920},
                       {"height", 1080},         {"splitLine", QJsonArray{}}, {"wndInfo", windows}};
}

QJsonObject signal(qint64 id, const QString& name)
{
    return QJsonObject{{"signalID", id},          {"sourceID", 0},         {"signalName", name},
                       {"signalType", 0},         {"status", 2},           {"streamUrl", ""},
                       {"sourceWidth", 1920},     {"sourceHeight", 1080},  {"clipEnable", false},
                       {"audioType", 0},          {"volume", 50}};
}

QJsonObject scene(qint64 id, const QString& name)
{
    return QJsonObject{{"id", id},
                       {"scrnID", kNorth},
                       {"name", name},
                       {"wndInfo", QJsonArray{window(1501, kSignalA, QRect(0, 0, 1920, 1080), 1)}},
                       {"splitLine", QJsonArray{}}};
}

// Before the drop: walls north and south, north with one window, one
// preset, two signals. After: north renamed with a second window and a
// second preset, a wall east added, signal B gone.
QJsonObject installation(bool changed)
{
    QJsonArray northWindows{window(1101, kSignalA, QRect(0, 0, 960, 540), 1)};
    QJsonArray screens;
    QJsonArray scenes{scene(501, "morning")};
    QJsonArray signals{signal(kSignalA, "alpha")};
    if (changed) {
        northWindows.append(window(1102, kSignalA, QRect(960, 540, 960, 540), 2));
        screens = {screen(kNorth, "north hall", northWindows), screen(kSouth, "south", {}),
                   screen(kEast, "east", {})};
        scenes.append(scene(502, "evening"));
    } else {
        screens = {screen(kNorth, "north", northWindows), screen(kSouth, "south", {})};
        signals.append(signal(kSignalB, "beta"));
    }
    return QJsonObject{{"screens", screens},         {"scenes", scenes},
                       {"sceneGroups", QJsonArray{}}, {"loops", QJsonArray{}},
                       {"osds", QJsonArray{}},        {"signals", signals},
                       {"signalGroups", QJsonArray{}}, {"cameras", QJsonArray{}}};
}

} // namespace

class tst_SyncReread : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void reconnectionReadsTheWallsAgain();

private:
    CScrnCtrlWidget* page() const { return m_main->findChild<CScrnCtrlWidget*>(); }
    QStringList tabs() const
    {
        QStringList names;
        for (CAutoFitTextButton* button : page()->scrnWidget()->switchBar()->buttons())
            names << button->text();
        return names;
    }
    QStringList presetNames() const
    {
        QStringList names;
        for (const sScrnScene& s : page()->scrnData()->getScrnScene(kNorth))
            names << QString::fromStdString(s.name);
        names.sort();
        return names;
    }

    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    std::unique_ptr<MainWindow> m_main;
};

void tst_SyncReread::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Only the video-wall page is real: the others would fetch their own data.
    for (int slot = 1; slot < e_pageSlotCount; ++slot)
        CPageRegistry::registerPage(EPageSlot(slot), [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
    PageTestFixture::Options options;
    options.scenarioPath.clear();
    options.loginUserId = 0;
    options.observers.clear(); // the main window registers the sync observer
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    CConfig::getInstance()->setScrnPreviewOpen(false);
    KorvaneRights rights;
    rights.scrnRights = e_all_right;
    CConfig::getInstance()->setModuleRights(rights);
}

void tst_SyncReread::cleanupTestCase()
{
    closeToasts();
    m_main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fixture.cleanup();
}

void tst_SyncReread::reconnectionReadsTheWallsAgain()
{
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(false)}}));
    m_main = std::make_unique<MainWindow>();
    m_main->resize(1400, 900);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    m_main->showInitWidget();
    QTRY_COMPARE_WITH_TIMEOUT(tabs(), (QStringList{"north", "south"}), kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(page()->scrnData()->getCurScrnID(), kNorth, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(page()->scrnData()->getScrnWnd(kNorth).size()), 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(presetNames(), QStringList{"morning"}, kStateWaitMs);
    QCOMPARE(m_manager.acceptedCount(), 1);

    // The changes come with no push: they were made while this client's
    // link was about to drop, and the pushes went with it.
    QVERIFY(m_manager.ok(QStringLiteral("loadInstallation"), {{"state", installation(true)}}));
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.closeLinks());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.acceptedCount(), 2, kStateWaitMs);

    QTRY_COMPARE_WITH_TIMEOUT(tabs(), (QStringList{"east", "north hall", "south"}), kStateWaitMs);
    QCOMPARE(page()->scrnData()->getCurScrnID(), kNorth);
    QTRY_COMPARE_WITH_TIMEOUT(int(page()->scrnData()->getScrnWnd(kNorth).size()), 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(page()->scrnWidget()->mainWidget()->canvas()->wndItems().size(), 2, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(presetNames(), (QStringList{"evening", "morning"}), kStateWaitMs);
    QCOMPARE(m_manager.frameCount(21000), 0);
}

KORVANE_XVFB_TEST_MAIN_WITH(tst_SyncReread, "1920x1080x24", [] {})

#include "tst_syncreread.moc"
