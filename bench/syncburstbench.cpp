// Sync push benchmark: the main window with the video-wall page against the
// fake manager, on a private Xvfb, link timings at their defaults.
//   burst      BURST pushes 1522 (a window created elsewhere) in one write,
//              then one window push for a wall nobody shows as the end mark:
//              the wall-list re-reads (1554) and wall reads (1502) the
//              manager received, the time until the mark's read went out,
//              and the GUI thread's blocked time (a 10 ms heartbeat: the
//              lateness of every beat beyond 20 ms, summed; and the longest).
//   reconnect  a wall renamed and a wall added without a push, then the
//              manager drops the link: the time until the link is back and
//              until the wall tabs show the new names (or "never" within
//              30 s).
// Run it through bench/syncburst.sh (private network namespace).
//
//   syncburstbench [BURST]     (default 1000)

#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/cpageregistry.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "fakemanagerprocess.h"
#include "sender/csender.h"
#include "statewait.h"
#include "testlink.h"
#include "ui/cautofittextbutton.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

QJsonObject screen(qint64 id, const QString& name)
{
    return QJsonObject{{"scrnID", id},   {"name", name},       {"width", 1920},
                       {"height", 1080}, {"splitLine", QJsonArray{}}, {"wndInfo", QJsonArray{}}};
}

QJsonObject installation(const QJsonArray& screens)
{
    return QJsonObject{{"screens", screens},         {"scenes", QJsonArray{}},  {"sceneGroups", QJsonArray{}},
                       {"loops", QJsonArray{}},       {"osds", QJsonArray{}},    {"signals", QJsonArray{}},
                       {"signalGroups", QJsonArray{}}, {"cameras", QJsonArray{}}};
}

QJsonObject push(int syncType, qint64 scrnID)
{
    return QJsonObject{{"code", 21000},
                       {"body", QJsonObject{{"res", 0}, {"data", QJsonObject{{"syncType", syncType}, {"scrnID", scrnID}}}}}};
}

int reads(FakeManagerProcess& manager, int code, qint64 scrnID = 0)
{
    int count = 0;
    for (const QJsonObject& body : manager.bodies(code))
        count += scrnID == 0 || body.value("scrnID").toVariant().toLongLong() == scrnID;
    return count;
}

// The GUI thread's heartbeat: how late each 10 ms beat came.
class Heartbeat
{
public:
    static constexpr int kBeatMs = 10;
    static constexpr int kLateMs = 20;
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 gapMs = m_clock.restart();
            if (gapMs > kLateMs)
                m_blockedMs += gapMs - kBeatMs;
            m_longestMs = qMax(m_longestMs, gapMs);
        });
        m_clock.start();
        m_timer.start(kBeatMs);
    }
    qint64 blockedMs() const { return m_blockedMs; }
    qint64 longestMs() const { return m_longestMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_blockedMs = 0;
    qint64 m_longestMs = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const int burst = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    XvfbDisplay display;
    if (!display.start(kStateWaitMs, QStringLiteral("1920x1080x24"))) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    for (int slot = 1; slot < e_pageSlotCount; ++slot)
        CPageRegistry::registerPage(EPageSlot(slot), [](QWidget* parent) { return CPageRegistry::createEmptyPage(parent); });
    FakeManagerProcess manager;
    if (!manager.start(FakeManagerProcess::Options(), kStateWaitMs)
        || !connectBareLink(CSender::getInstance(), manager.tcpPort(), kStateWaitMs)) {
        std::fprintf(stderr, "no fake manager\n");
        return 1;
    }
    CSender::getInstance().tcpClient()->setTimings(sLinkTimings()); // the product's timings
    CConfig::getInstance()->setScrnPreviewOpen(false);
    KorvaneRights rights;
    rights.scrnRights = e_all_right;
    CConfig::getInstance()->setModuleRights(rights);
    manager.ok(QStringLiteral("loadInstallation"),
               {{"state", installation({screen(11, "north"), screen(12, "south")})}});

    auto window = std::make_unique<MainWindow>();
    window->resize(1600, 900);
    window->show();
    window->showInitWidget();
    auto* page = window->findChild<CScrnCtrlWidget*>();
    auto tabs = [page] {
        QStringList names;
        for (CAutoFitTextButton* button : page->scrnWidget()->switchBar()->buttons())
            names << button->text();
        return names;
    };
    if (!QTest::qWaitFor([&] { return tabs() == QStringList{"north", "south"}; }, kStateWaitMs)) {
        std::fprintf(stderr, "the wall page did not come up\n");
        return 1;
    }
    QTest::qWait(1000); // entering's own reads are over
    manager.clearFrames();

    // Burst.
    {
        QJsonArray frames;
        for (int i = 0; i < burst; ++i)
            frames.append(push(1522, 11));
        frames.append(push(1524, 999));
        Heartbeat beat;
        QElapsedTimer clock;
        clock.start();
        manager.sendFrames(frames);
        const bool done = QTest::qWaitFor([&] { return reads(manager, 1502, 999) > 0; }, 600000);
        const qint64 markMs = clock.elapsed();
        QTest::qWait(2000); // reads the last list re-read still causes
        std::printf("burst of %d pushes 1522 in one write%s: %d wall-list re-reads (1554), %d wall reads (1502), "
                    "mark read after %lld ms, GUI thread blocked %lld ms in all, longest %lld ms\n",
                    burst, done ? "" : " (mark never read)", reads(manager, 1554), reads(manager, 1502, 11),
                    static_cast<long long>(markMs), static_cast<long long>(beat.blockedMs()),
                    static_cast<long long>(beat.longestMs()));
    }

    // Reconnection.
    {
        const int accepted = manager.acceptedCount();
        manager.ok(QStringLiteral("loadInstallation"),
                   {{"state", installation({screen(11, "north hall"), screen(12, "south"), screen(13, "east")})}});
        const QStringList wanted{"east", "north hall", "south"};
        QElapsedTimer clock;
        clock.start();
        manager.closeLinks();
        qint64 backMs = -1;
        qint64 tabsMs = -1;
        (void)QTest::qWaitFor(
            [&] {
                if (backMs < 0 && manager.acceptedCount() > accepted)
                    backMs = clock.elapsed();
                if (tabsMs < 0 && tabs() == wanted)
                    tabsMs = clock.elapsed();
                return backMs >= 0 && tabsMs >= 0;
            },
            30000);
        std::printf("link dropped: back after %lld ms, wall tabs right after %s\n", static_cast<long long>(backMs),
                    tabsMs < 0 ? "never (30 s)" : qPrintable(QStringLiteral("%1 ms").arg(tabsMs)));
    }
    window.reset();
    takeShutdownRoad();
    manager.stop();
    return 0;
}
