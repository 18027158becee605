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

#include "benchapp.h"
#include "benchclient.h"
#include "benchinstallation.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "fakemanagerprocess.h"
#include "statewait.h"
#include "ui/cautofittextbutton.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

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
    using bench::installationRecord;
    using bench::wallRecord;
    bench::BenchApp app;
    bench::BenchClient client;
    if (!app.start(argc, argv)
        || !client.start(installationRecord({wallRecord(11, "north"), wallRecord(12, "south")}),
                         {e_matrixPage, QSize(1600, 900)}))
        return 1;
    FakeManagerProcess& manager = client.manager();
    CScrnCtrlWidget* page = client.page();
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
        const QJsonArray walls{wallRecord(11, "north hall"), wallRecord(12, "south"), wallRecord(13, "east")};
        manager.ok(QStringLiteral("loadInstallation"), {{"state", installationRecord(walls)}});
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
    return 0;
}
