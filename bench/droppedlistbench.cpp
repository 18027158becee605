// Dropped list benchmark: the main window with the video-wall page against
// the fake manager, on a private Xvfb, link timings and the signal poll (5 s)
// at the product's values. Per case the manager drops one list request (or
// answers it with a body that is not JSON) and answers everything else;
// then nothing is done for a while (60 s by default), and the list requests
// the client sends meanwhile and the warnings it logs are counted:
//   1503 dropped      north's preset list read again (as after a push)
//   1504 dropped      north's loop list read again
//   1504 garbled      the same, answered with a body that is not JSON
//   1504 dropped, switch and return   north's loop list read again, south
//                     chosen 1.5 s later for 10 s, then north again; the
//                     count starts at the return
// Each case also says whether, at its end, every wall's panel showed only
// its own lists, and whether the loop panel of a wall ever showed another
// wall's loop during the case.
// Run it through bench/droppedlist.sh (private network namespace).
//
//   droppedlistbench [SECONDS]     (default 60)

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
#include "fakemanagerprocess.h"
#include "job/cscrnwidgetjob.h"
#include "logcapture.h"
#include "observer/cscrnwidgetobserver.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"
#include "ui/cautofittextbutton.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kNorth = 11;
constexpr qint64 kSouth = 12;

QJsonObject screen(qint64 id, const QString& name)
{
    return QJsonObject{{"scrnID", id},   {"name", name},          {"width", 1920},
                       {"height", 1080}, {"splitLine", QJsonArray{}}, {"wndInfo", QJsonArray{}}};
}

QJsonObject scene(qint64 id, qint64 scrnID, const QString& name)
{
    return QJsonObject{{"id", id}, {"scrnID", scrnID}, {"name", name}, {"wndInfo", QJsonArray{}},
                       {"splitLine", QJsonArray{}}};
}

QJsonObject loop(qint64 id, qint64 scrnID, qint64 sceneID, const QString& name)
{
    return QJsonObject{{"loopID", id}, {"scrnID", scrnID}, {"name", name}, {"speed", 1},
                       {"sceneID", QJsonArray{sceneID}}};
}

QJsonObject installation()
{
    return QJsonObject{
        {"screens", QJsonArray{screen(kNorth, "north"), screen(kSouth, "south")}},
        {"scenes", QJsonArray{scene(501, kNorth, "north preset"), scene(502, kSouth, "south preset")}},
        {"sceneGroups", QJsonArray{}},
        {"loops", QJsonArray{loop(701, kNorth, 501, "north loop"), loop(702, kSouth, 502, "south loop")}},
        {"osds", QJsonArray{}},
        {"signals", QJsonArray{QJsonObject{{"signalID", 301}, {"signalName", "alpha"}, {"status", 2},
                                           {"sourceWidth", 1920}, {"sourceHeight", 1080}}}},
        {"signalGroups", QJsonArray{}},
        {"cameras", QJsonArray{}}};
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    XvfbDisplay display;
    if (!display.start(kStateWaitMs, QStringLiteral("1920x1080x24"))) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    for (int slot = e_envCtrlPage; slot < e_pageSlotCount; ++slot)
        CPageRegistry::registerPage(EPageSlot(slot), [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
    LogCapture log;
    FakeManagerProcess manager;
    if (!log.start() || !manager.start(FakeManagerProcess::Options(), kStateWaitMs)
        || !connectBareLink(CSender::getInstance(), manager.tcpPort(), kStateWaitMs)) {
        std::fprintf(stderr, "no fake manager or log\n");
        return 1;
    }
    CSender::getInstance().tcpClient()->setTimings(sLinkTimings()); // the product's timings
    CConfig::getInstance()->setScrnPreviewOpen(false);
    KorvaneRights rights;
    rights.scrnRights = e_all_right;
    CConfig::getInstance()->setModuleRights(rights);
    manager.ok(QStringLiteral("loadInstallation"), {{"state", installation()}});

    auto main = std::make_unique<MainWindow>();
    main->resize(1600, 900);
    main->show();
    main->showInitWidget();
    auto* page = main->findChild<CScrnCtrlWidget*>();
    if (!page) {
        std::fprintf(stderr, "the pages are missing\n");
        return 1;
    }
    CScrnWidgetData* data = page->scrnData();
    auto clickWall = [&](qint64 scrnID) {
        for (CAutoFitTextButton* button : page->scrnWidget()->switchBar()->buttons()) {
            if (button->data().toLongLong() == scrnID)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    };
    // Every wall's model holds only its own lists; the loop wanted for the
    // current wall is there.
    auto ownLists = [&](qint64 scrnID) {
        const qint64 own = scrnID == kNorth ? 701 : 702;
        const std::vector<sSceneLoop> loops = data->getScrnLoop(scrnID);
        const std::vector<sScrnScene> scenes = data->getScrnScene(scrnID);
        return loops.size() == 1 && loops[0].loopID == own && scenes.size() == 1 && scenes[0].sceneID == own - 200;
    };
    auto showNorth = [&] {
        if (data->getCurScrnID() != kNorth)
            clickWall(kNorth);
        return QTest::qWaitFor([&] { return data->getCurScrnID() == kNorth && ownLists(kNorth); }, kStateWaitMs);
    };
    if (!showNorth()) {
        std::fprintf(stderr, "the wall page did not come up\n");
        return 1;
    }
    bool foreignLoop = false;
    QObject marks;
    QObject::connect(page->scrnObserver(), &CScrnWidgetObserver::scrnloopListDataBack, &marks, [&] {
        for (qint64 wall : {kNorth, kSouth})
            for (const sSceneLoop& l : data->getScrnLoop(wall))
                foreignLoop = foreignLoop || l.loopID != (wall == kNorth ? 701 : 702);
    });

    struct Case
    {
        const char* name;
        int code;
        QJsonValue rule;
        bool switchAndReturn;
    };
    const std::vector<Case> cases{
        {"1503 dropped", 1503, QStringLiteral("noreply"), false},
        {"1504 dropped", 1504, QStringLiteral("noreply"), false},
        {"1504 garbled (not JSON)", 1504, QJsonObject{{"replyText", "<html>busy</html>"}}, false},
        {"1504 dropped, switch and return", 1504, QStringLiteral("noreply"), true},
    };
    std::printf("nothing done for %d s after one list request of north failed\n", seconds);
    for (const Case& c : cases) {
        if (!showNorth()) {
            std::fprintf(stderr, "north did not come back\n");
            return 1;
        }
        QTest::qWait(3000); // the page's own reads are over
        foreignLoop = false;
        const QStringList failed{QStringLiteral("request 150")};
        const int warningsBefore = log.warnings(failed);
        manager.queueReply(c.code, c.rule);
        if (c.code == 1503)
            CScrnWidgetJob(data).getScrnSceneList(kNorth);
        else
            (void)CScrnWidgetJob(data).getScrnLoopList(kNorth, false);
        if (c.switchAndReturn) {
            QTest::qWait(1500);
            clickWall(kSouth);
            QTest::qWait(10000);
            clickWall(kNorth);
        }
        manager.clearFrames();
        QTest::qWait(seconds * 1000);
        const int presetReads = manager.frameCount(1503);
        const int loopReads = manager.frameCount(1504);
        const int warnings = log.warnings(failed) - warningsBefore;
        const bool right = data->getCurScrnID() == kNorth && ownLists(kNorth);
        std::printf("%-34s 1503 sent: %3d, 1504 sent: %3d, warnings: %3d, north's lists right at the end: %s, "
                    "a wall held another wall's loop: %s\n",
                    c.name, presetReads, loopReads, warnings, right ? "yes" : "no", foreignLoop ? "yes" : "no");
        std::fflush(stdout);
    }
    std::printf("load average at the end: %s", qPrintable(QString::fromLatin1([] {
                    QFile f(QStringLiteral("/proc/loadavg"));
                    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?\n");
                }())));
    main.reset();
    takeShutdownRoad();
    manager.stop();
    return 0;
}
