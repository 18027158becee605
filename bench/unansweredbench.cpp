// Unanswered read benchmark: the main window with the video-wall and matrix
// pages against the fake manager, on a private Xvfb, link timings and the
// signal poll (5 s) at the product's values. Per round and case, the manager
// leaves one read unanswered while the installation changes without a push,
// the read's wait (2000 ms) passes, and the manager answers again:
//   new window   a window created elsewhere (push 1522): the list of walls
//                (1554) is read and answered, the shown wall's read (1502)
//                is not; the wall must show the new window.
//   wall list    a wall added, the list of walls (1554) unanswered when the
//                page is entered; the tabs must show the new wall.
//   shown wall   a window added, the shown wall's read (1502) after a window
//                push unanswered; the canvas must show the new window.
//   matrix       a matrix preset added, the preset list (2505) unanswered;
//                the list must show the new preset.
//   chosen wall  a window added to a wall shown before, then that wall's
//                tab clicked, its read (1502) unanswered: at once the page
//                must show that wall as last known (its windows, marked as
//                awaited); once the manager answers, with the new window.
//   chosen wall refused  the same switch, its read refused ("res" -1) until
//                the manager answers again; right as for the chosen wall.
// Two times per case: from the moment the manager answers again (the rule
// taken away) to the page being right, which includes the wait for the next
// reply of any kind (mostly the signal poll); and from the first reply the
// client receives after that moment to the page being right. For the chosen
// wall also the time from the click to the page showing the chosen wall as
// last known, and whether it showed anything of the wall left meanwhile.
// Run it through bench/unanswered.sh (private network namespace).
//
//   unansweredbench [ROUNDS]     (default 5)

#include "benchapp.h"
#include "benchclient.h"
#include "benchinstallation.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/ckvmclient.h"
#include "dialog/mainwindow.h"
#include "dialog/matrixmanage/cmatrixgrouplistwidget.h"
#include "dialog/matrixmanage/cmatrixmanagewidget.h"
#include "dialog/scrn/cscrnctrlwidget.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwidget.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "fakemanagerprocess.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"
#include "statewait.h"
#include "ui/clistview.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr qint64 kNorth = 11;
constexpr qint64 kSouth = 12;
constexpr int kReadWaitMs = 2000;

QJsonObject screen(qint64 id, const QString& name, int windows)
{
    QJsonArray list;
    for (int i = 1; i <= windows; ++i)
        list.append(bench::windowRecord(id * 100 + i, 301, QRect(0, 0, 480, 270), i));
    return bench::wallRecord(id, name, list);
}

QJsonObject installation()
{
    QJsonObject installation = bench::installationRecord({screen(kNorth, "north", 1), screen(kSouth, "south", 0)},
                                                         {}, {}, {bench::inputRecord(301, "alpha")});
    installation.insert("matrixOutputs",
                        QJsonArray{QJsonObject{{"id", 201}, {"name", "out"}, {"isOnline", true}, {"model", 12}}});
    installation.insert("matrixScenes", QJsonArray{QJsonObject{
                                            {"sceneID", 1001}, {"sceneName", "p1001"}, {"videoMatrix", QJsonArray{}}}});
    return installation;
}

// The time of the first notification after arm(), on the socket thread.
class FirstReply : public IObserver
{
public:
    void arm(const QElapsedTimer* clock)
    {
        m_clock = clock;
        m_atMs = -1;
        m_armed = true;
    }
    qint64 atMs() const { return m_atMs; }
    void responseData(int, void*, int) override
    {
        if (m_armed.exchange(false))
            m_atMs = m_clock->elapsed();
    }

private:
    const QElapsedTimer* m_clock = nullptr;
    std::atomic<bool> m_armed{false};
    std::atomic<qint64> m_atMs{-1};
};

struct Figures
{
    std::vector<qint64> values;
    QString summary() const
    {
        if (values.empty())
            return QStringLiteral("-");
        std::vector<qint64> v = values;
        std::sort(v.begin(), v.end());
        return QStringLiteral("median %1 ms, max %2 ms").arg(v[v.size() / 2]).arg(v.back());
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::BenchApp app;
    bench::BenchClient client;
    if (!app.start(argc, argv) || !client.start(installation(), {e_envCtrlPage, QSize(1600, 900), true}))
        return 1;
    FakeManagerProcess& manager = client.manager();
    MainWindow* main = client.mainWindow();
    CScrnCtrlWidget* page = client.page();
    CScrnWidgetData* data = page->scrnData();
    CScrnViewWidget* canvas = page->scrnWidget()->mainWidget()->canvas();
    if (!QTest::qWaitFor([&] { return canvas->wndItems().size() == 1; }, kStateWaitMs)) {
        std::fprintf(stderr, "the wall page did not come up\n");
        return 1;
    }
    FirstReply first;
    CObserverContainer::getInstance().addObserver(&first);

    struct Case
    {
        const char* name = "";
        int code = 0;
        std::function<void(int)> start;  // round -> change and the unanswered read
        std::function<bool(int)> right;  // round -> the page shows the change
        QJsonValue rule = QStringLiteral("noreply"); // how the manager leaves the read unanswered
        Figures fromAnswer;
        Figures fromReply;
        int never = 0;
    };
    int windows = 1;  // on north, in the manager
    int walls = 2;
    int presets = 1;
    auto addWindow = [&] {
        ++windows;
        manager.ok(QStringLiteral("putRecord"), {{"kind", "screens"}, {"record", screen(kNorth, "north", windows)}});
    };
    int southWindows = 0;
    // Shown from its own reply, with `count` windows.
    auto wallShown = [&](qint64 scrnID, int count) {
        return data->getCurScrnID() == scrnID && page->scrnWidget()->awaitedScrnID() == 0
               && canvas->wndItems().size() == count;
    };
    auto showWall = [&] {
        main->kvmClient()->switch2ScrnCtrl();
        if (data->getCurScrnID() != kNorth)
            client.clickWall(kNorth);
        return QTest::qWaitFor([&] { return wallShown(kNorth, windows); }, kStateWaitMs);
    };
    Figures chosenDrawn;   // click -> the chosen wall drawn as last known
    int chosenMixed = 0;   // rounds in which a window of the wall left stayed

    std::vector<Case> cases;
    auto addCase = [&cases](const char* name, int code, std::function<void(int)> start, std::function<bool(int)> right) {
        Case c;
        c.name = name;
        c.code = code;
        c.start = std::move(start);
        c.right = std::move(right);
        cases.push_back(std::move(c));
    };
    addCase("new window (1502 after a 1522 push)", 1502,
                     [&](int) {
                         addWindow();
                         manager.sendFrame(21000, QJsonObject{{"res", 0},
                                                              {"data", QJsonObject{{"syncType", 1522}, {"scrnID", kNorth}}}});
                     },
                     [&](int) { return canvas->wndItems().size() == windows && data->getScrnWnd(kNorth).size() == windows; });
    addCase("wall list (1554 on entering)", 1554,
                     [&](int) {
                         ++walls;
                         manager.ok(QStringLiteral("putRecord"),
                                    {{"kind", "screens"}, {"record", screen(100 + walls, QStringLiteral("w%1").arg(walls), 0)}});
                         main->kvmClient()->switch2ScrnCtrl();
                     },
                     [&](int) { return int(page->scrnWidget()->switchBar()->buttons().size()) == walls; });
    addCase("shown wall (1502 after a window push)", 1502,
                     [&](int) {
                         addWindow();
                         emit CMultiDevSyncObserver::getInstanceObject()->sigScrnWndSync(kNorth);
                     },
                     [&](int) { return canvas->wndItems().size() == windows; });
    addCase("matrix presets (2505)", 2505,
                     [&](int) {
                         ++presets;
                         manager.ok(QStringLiteral("putRecord"),
                                    {{"kind", "matrixScenes"},
                                     {"record", QJsonObject{{"sceneID", 1000 + presets},
                                                            {"sceneName", QStringLiteral("p%1").arg(1000 + presets)},
                                                            {"videoMatrix", QJsonArray{}}}}});
                         main->kvmClient()->switch2MatrixCtrl();
                     },
                     [&](int) {
                auto* shown = main->findChild<CMatrixManageWidget*>();
                QAbstractItemModel* model = shown ? shown->sceneList()->listView()->model() : nullptr;
                return model && model->rowCount() == presets;
            });

    addCase("chosen wall (1502 on a switch)", 1502,
            [&](int) {
                const int known = southWindows;
                ++southWindows;
                manager.ok(QStringLiteral("putRecord"),
                           {{"kind", "screens"}, {"record", screen(kSouth, "south", southWindows)}});
                QElapsedTimer click;
                click.start();
                client.clickWall(kSouth);
                bool mixed = false;
                const bool drawn = QTest::qWaitFor(
                    [&] {
                        for (CScrnWndWidget* item : canvas->wndItems())
                            mixed = mixed || item->getWndID() / 100 != kSouth;
                        return data->getCurScrnID() == kSouth && page->scrnWidget()->awaitedScrnID() == kSouth
                               && canvas->wndItems().size() == known;
                    },
                    kStateWaitMs);
                if (drawn)
                    chosenDrawn.values.push_back(click.elapsed());
                if (mixed || !drawn)
                    ++chosenMixed;
            },
            [&](int) { return wallShown(kSouth, southWindows); });

    // The same switch with the chosen wall's read refused rather than left
    // unanswered: right once a read after the refusal is answered.
    addCase("chosen wall refused (1502 on a switch)", 1502,
            [&](int) {
                ++southWindows;
                manager.ok(QStringLiteral("putRecord"),
                           {{"kind", "screens"}, {"record", screen(kSouth, "south", southWindows)}});
                client.clickWall(kSouth);
            },
            [&](int) { return wallShown(kSouth, southWindows); });
    cases.back().rule = QJsonObject{{"reply", QJsonObject{{"res", -1}}}};

    // South described once, so that its switches can show it as last known.
    client.clickWall(kSouth);
    if (!QTest::qWaitFor([&] { return wallShown(kSouth, 0); }, kStateWaitMs)) {
        std::fprintf(stderr, "the second wall did not come up\n");
        return 1;
    }
    for (int round = 1; round <= rounds; ++round) {
        for (Case& c : cases) {
            if (c.code != 2505 && !showWall()) {
                std::fprintf(stderr, "the wall did not come back\n");
                return 1;
            }
            QTest::qWait(500); // the page's own reads are over
            manager.clearFrames();
            manager.setReply(c.code, c.rule);
            c.start(round);
            (void)QTest::qWaitFor([&] { return manager.frameCount(c.code) > 0; }, kStateWaitMs);
            QTest::qWait(kReadWaitMs + 300); // the read's wait has passed
            QElapsedTimer clock;
            clock.start();
            first.arm(&clock);
            manager.clearReply(c.code);
            const bool ok = QTest::qWaitFor([&] { return c.right(round); }, 30000);
            const qint64 rightMs = clock.elapsed();
            if (!ok) {
                ++c.never;
                continue;
            }
            c.fromAnswer.values.push_back(rightMs);
            if (first.atMs() >= 0)
                c.fromReply.values.push_back(rightMs - first.atMs());
        }
    }
    bench::printLoadAverage();
    for (const Case& c : cases) {
        std::printf("%-40s from the manager answering again: %s; from the first reply: %s; never right within 30 s: %d of %d\n",
                    c.name, qPrintable(c.fromAnswer.summary()), qPrintable(c.fromReply.summary()), c.never, rounds);
    }
    std::printf("chosen wall: from the click to the wall drawn as last known: %s; a window of the wall left "
                "shown, or the chosen wall not drawn: %d of %d\n",
                qPrintable(chosenDrawn.summary()), chosenMixed, rounds);
    CObserverContainer::getInstance().removeObserver(&first);
    return 0;
}
