// Signal tree benchmark: a signal list refill of 5,000 and 20,000 input
// signals, a fifth of them clips and every main signal also listed in one of
// 20 input groups.
//
// First table: the signal list panel of the wall page (shown, offscreen)
// alone, for the first fill, one rename, every signal renamed, every id
// replaced and a few rows added and removed: the store's refill and sort,
// then the panel's update up to the painted view (wall clock).
//
// Second table: everything that reacts to a refill with every id replaced,
// each shown on its own and then all at once in one window: the signal
// panel, the wall canvas (a screen group of 16 windows showing signals of the
// list), the preview strip, the matrix page and the two settings pages that
// list signals (input groups, KVM). Each figure is the CPU time of the GUI
// thread and of the whole process per refill, from the signal list notice to
// the painted windows, the store's refill excluded (it runs on the socket
// thread in the client). Run it through bench/tree.sh.
//
//   treebench [REPEATS] [N ...]     (default 3 repeats, 5000 and 20000)

#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "dialog/matrixmanage/cmatrixmanagewidget.h"
#include "dialog/scrn/cpreviewlistwidget.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/signalList/csignallistwidget.h"
#include "dialog/systemsetting/inputgroup/ckvmsigsrcbindwidget.h"
#include "dialog/systemsetting/inputgroup/csignalsrcgroupwidget.h"
#include "observer/ccommonobserver.h"
#include "ui/ctreeview.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 20;
constexpr int kClipEvery = 5; // every fifth signal is a clip of the main signal before it

struct Installation
{
    std::vector<sSignalInfo> signalList;
    std::vector<sSignalGroupInfo> groups;
};

std::string number(qint64 n)
{
    char text[24];
    std::snprintf(text, sizeof text, "%06lld", static_cast<long long>(n));
    return text;
}

Installation makeInstallation(int count, qint64 firstID, const std::string& prefix)
{
    Installation inst;
    for (int g = 0; g < kGroups; ++g) {
        sSignalGroupInfo group;
        group.groupID = 900000000 + firstID + g;
        group.groupName = "group " + number(g);
        inst.groups.push_back(group);
    }
    qint64 lastMain = 0;
    for (int i = 0; i < count; ++i) {
        sSignalInfo s;
        s.signalID = firstID + i;
        s.signalName = prefix + number(i);
        s.signalIP = "127.0.0." + std::to_string(i % 200 + 1);
        s.streamURL = "rtsp://127.0.0.1:8554/s" + std::to_string(i);
        s.signalType = i % 3;
        if (i % kClipEvery == kClipEvery - 1) {
            s.sourceID = lastMain;
            s.clipEnable = true;
        } else {
            lastMain = s.signalID;
            inst.groups[i % kGroups].vSignalID.push_back(s.signalID);
        }
        inst.signalList.push_back(s);
    }
    return inst;
}

void settle()
{
    // Runs the view's delayed layout and the paint of the shown panel.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Timing
{
    double storeMs = 0;
    double treeMs = 0;
};

// Stores `inst` and lets the panel follow it as it does on a signal list reply.
Timing refill(const Installation& inst)
{
    Timing t;
    QElapsedTimer clock;
    clock.start();
    CSignalSource::getInstance()->refill(inst.signalList, inst.groups);
    t.storeMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    emit CCommonObserver::getInstanceObject()->signalDataBack();
    settle();
    t.treeMs = clock.nsecsElapsed() / 1e6;
    return t;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

constexpr qint64 kWallScrn = 7000;
constexpr int kWallWindows = 16;

// A screen group of 4 x 4 windows showing the first main signals of `inst`.
void fillWall(CScrnWidgetData& wall, const Installation& inst)
{
    sScrnBasicInfo info;
    info.scrnID = kWallScrn;
    info.name = QStringLiteral("wall");
    info.width = 3840;
    info.height = 2160;
    wall.addScrn(info);
    wall.setCurScrnID(kWallScrn);
    wall.setScrnInitScale(kWallScrn, 0.25);
    int shown = 0;
    for (const sSignalInfo& s : inst.signalList) {
        if (s.sourceID != 0)
            continue;
        sScrnWnd wnd;
        wnd.wndID = shown + 1;
        wnd.signalID = s.signalID;
        wnd.curPos = QRectF((shown % 4) * 960.0, (shown / 4) * 540.0, 960.0, 540.0);
        wall.addScrnWnd(kWallScrn, wnd);
        if (++shown == kWallWindows)
            break;
    }
}

// One thing that reacts to a signal list refill, made inside `parent` and
// filled from the stores as its page does when it is entered.
struct Reactor
{
    const char* name;
    std::function<QWidget*(QWidget* parent, CScrnWidgetData& wall)> make;
};

std::vector<Reactor> reactors()
{
    return {
        {"signal panel", [](QWidget* parent, CScrnWidgetData& wall) -> QWidget* {
             auto* panel = new CSignalListWidget(&wall, parent);
             panel->setFixedWidth(200);
             return panel;
         }},
        {"wall canvas", [](QWidget* parent, CScrnWidgetData& wall) -> QWidget* {
             auto* canvas = new CScrnViewWidget(&wall, parent);
             canvas->setMinimumSize(960, 540);
             canvas->scrnChanged(kWallScrn);
             return canvas;
         }},
        {"preview strip", [](QWidget* parent, CScrnWidgetData&) -> QWidget* {
             auto* strip = new CPreviewListWidget(parent);
             strip->setMinimumSize(1400, 160);
             return strip;
         }},
        {"matrix page", [](QWidget* parent, CScrnWidgetData&) -> QWidget* {
             auto* page = new CMatrixManageWidget(parent);
             page->setMinimumSize(1280, 700);
             return page;
         }},
        {"input-group settings", [](QWidget* parent, CScrnWidgetData&) -> QWidget* {
             auto* page = new CSignalSrcGroupWidget(parent);
             page->setMinimumSize(1280, 700);
             return page;
         }},
        {"KVM settings", [](QWidget* parent, CScrnWidgetData&) -> QWidget* {
             auto* page = new CKvmSigSrcBindWidget(parent);
             page->setMinimumSize(1280, 700);
             return page;
         }},
    };
}

// Enters the pages that fill themselves when entered.
void enter(QWidget* widget)
{
    if (auto* matrix = qobject_cast<CMatrixManageWidget*>(widget))
        matrix->updateWidget();
    else if (auto* groups = qobject_cast<CSignalSrcGroupWidget*>(widget))
        groups->updateWidget();
    else if (auto* strip = qobject_cast<CPreviewListWidget*>(widget))
        strip->refreshWidget();
}

struct CpuTiming
{
    double threadMs = 0;
    double processMs = 0;
};

// CPU per refill with every id replaced, for the reactors `which` shown together.
CpuTiming timeReactors(int count, const std::vector<int>& which, int repeats)
{
    std::vector<double> thread, process;
    const std::vector<Reactor> all = reactors();
    for (int rep = 0; rep < repeats; ++rep) {
        const Installation base = makeInstallation(count, 1000, "input ");
        CSignalSource::getInstance()->refill(base.signalList, base.groups);
        CScrnWidgetData wall;
        fillWall(wall, base);
        QWidget window;
        auto* grid = new QGridLayout(&window);
        std::vector<QWidget*> made;
        for (size_t i = 0; i < which.size(); ++i) {
            QWidget* w = all[size_t(which[i])].make(&window, wall);
            grid->addWidget(w, int(i / 3), int(i % 3));
            made.push_back(w);
        }
        window.resize(1920, 1080);
        window.show();
        settle();
        for (QWidget* w : made)
            enter(w);
        settle();
        // Every id replaced, the wall's windows pointing at the new ids.
        const Installation next = makeInstallation(count, 1000 + 10 * count, "renamed ");
        CSignalSource::getInstance()->refill(next.signalList, next.groups);
        const double t0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double p0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        emit CCommonObserver::getInstanceObject()->signalDataBack();
        settle();
        thread.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - t0);
        process.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0);
    }
    return {median(thread), median(process)};
}


int visibleRows(const QAbstractItemModel* model, const QModelIndex& parent = {})
{
    int n = model->rowCount(parent);
    for (int r = 0, rows = n; r < rows; ++r)
        n += visibleRows(model, model->index(r, 0, parent));
    return n;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CConfig::getInstance()->LoadPinyinTable();
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(atoi(argv[i]));
    if (sizes.empty())
        sizes = {5000, 20000};

    std::printf("%-7s %-22s %10s %10s %10s  %s\n", "signals", "refill", "store ms", "tree ms", "total ms",
                "rows in model");
    for (int count : sizes) {
        std::vector<std::vector<double>> store(5), tree(5);
        const char* names[] = {"first fill", "one rename", "all renamed", "all ids replaced", "1% added, 1% removed"};
        int rows[5] = {};
        for (int rep = 0; rep < repeats; ++rep) {
            CSignalSource::getInstance()->refill({}, {});
            CScrnWidgetData scrnData;
            CSignalListWidget panel(&scrnData);
            panel.resize(260, 900);
            panel.show();
            settle();

            const Installation base = makeInstallation(count, 1000, "input ");
            QElapsedTimer clock;
            clock.start();
            CSignalSource::getInstance()->refill(base.signalList, base.groups);
            store[0].push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
            panel.InitSignalData();
            settle();
            tree[0].push_back(clock.nsecsElapsed() / 1e6);
            rows[0] = visibleRows(panel.signalTree()->model());
            // Scrolled halfway, as an operator looking for a signal would be.
            panel.signalTree()->verticalScrollBar()->setValue(panel.signalTree()->verticalScrollBar()->maximum() / 2);
            settle();

            auto run = [&](int kind, const Installation& inst) {
                const Timing t = refill(inst);
                store[kind].push_back(t.storeMs);
                tree[kind].push_back(t.treeMs);
                rows[kind] = visibleRows(panel.signalTree()->model());
            };
            Installation renamedOne = base;
            renamedOne.signalList[count / 2].signalName += " x";
            run(1, renamedOne);
            run(2, makeInstallation(count, 1000, "renamed "));
            run(3, makeInstallation(count, 1000 + 10 * count, "renamed "));
            Installation changed = makeInstallation(count, 1000 + 10 * count, "renamed ");
            const int step = 100;
            Installation added = makeInstallation(count / step, 1000 + 30 * count, "added ");
            std::vector<sSignalInfo> kept;
            for (size_t i = 0; i < changed.signalList.size(); ++i) {
                const sSignalInfo& s = changed.signalList[i];
                // Remove every hundredth main signal with its clips.
                const qint64 main = s.sourceID ? s.sourceID : s.signalID;
                if ((main - 1000 - 10 * count) % (step * kClipEvery) != 0)
                    kept.push_back(s);
            }
            kept.insert(kept.end(), added.signalList.begin(), added.signalList.end());
            for (size_t g = 0; g < changed.groups.size(); ++g) {
                auto& members = changed.groups[g].vSignalID;
                members.erase(std::remove_if(members.begin(), members.end(),
                                             [&](qint64 id) { return (id - 1000 - 10 * count) % (step * kClipEvery) == 0; }),
                              members.end());
                members.insert(members.end(), added.groups[g].vSignalID.begin(), added.groups[g].vSignalID.end());
            }
            changed.signalList = kept;
            run(4, changed);
        }
        for (int k = 0; k < 5; ++k) {
            const double s = median(store[k]);
            const double t = median(tree[k]);
            std::printf("%-7d %-22s %10.1f %10.1f %10.1f  %d\n", count, names[k], s, t, s + t, rows[k]);
            std::fflush(stdout);
        }
    }
    std::printf("(median of %d runs; tree = the panel's update up to the painted view, offscreen platform)\n", repeats);

    std::printf("\n%-7s %-24s %14s %14s\n", "signals", "all ids replaced: reactor", "GUI thread ms",
                "process ms");
    const int reactorCount = int(reactors().size());
    for (int count : sizes) {
        std::vector<int> everyone;
        for (int i = 0; i < reactorCount; ++i) {
            const CpuTiming t = timeReactors(count, {i}, repeats);
            std::printf("%-7d %-24s %14.1f %14.1f\n", count, reactors()[size_t(i)].name, t.threadMs, t.processMs);
            std::fflush(stdout);
            everyone.push_back(i);
        }
        const CpuTiming t = timeReactors(count, everyone, repeats);
        std::printf("%-7d %-24s %14.1f %14.1f\n", count, "all of them at once", t.threadMs, t.processMs);
        std::fflush(stdout);
    }
    std::printf("(CPU time per refill, median of %d runs; the store's refill not counted)\n", repeats);
    return 0;
}
