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

#include "benchapp.h"
#include "benchclient.h"
#include "benchinstallation.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "fakemanagerprocess.h"
#include "job/cscrnwidgetjob.h"
#include "logcapture.h"
#include "observer/cscrnwidgetobserver.h"
#include "statewait.h"

#include <QJsonArray>
#include <QTest>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kNorth = 11;
constexpr qint64 kSouth = 12;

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
    using namespace bench;
    return installationRecord({wallRecord(kNorth, "north"), wallRecord(kSouth, "south")},
                              {scene(501, kNorth, "north preset"), scene(502, kSouth, "south preset")},
                              {loop(701, kNorth, 501, "north loop"), loop(702, kSouth, 502, "south loop")},
                              {inputRecord(301, "alpha")});
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    bench::BenchApp app;
    if (!app.start(argc, argv))
        return 1;
    // Started before the client, so that the log holds all it says.
    LogCapture log;
    if (!log.start()) {
        std::fprintf(stderr, "no log\n");
        return 1;
    }
    bench::BenchClient client;
    if (!client.start(installation(), {e_envCtrlPage, QSize(1600, 900)}))
        return 1;
    FakeManagerProcess& manager = client.manager();
    CScrnCtrlWidget* page = client.page();
    CScrnWidgetData* data = page->scrnData();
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
            client.clickWall(kNorth);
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
            client.clickWall(kSouth);
            QTest::qWait(10000);
            client.clickWall(kNorth);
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
    bench::printLoadAverage();
    return 0;
}
