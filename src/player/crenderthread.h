#pragma once
// The one render tick of the program: about 30 times a second it asks every
// registered preview widget to repaint. Widgets are never handed frames;
// each fetches the newest picture of its signal when it paints. While no
// widget is registered the tick thread sleeps, so an idle program does not
// wake for it.

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

// Carries the tick to the widgets: render() is connected (once per widget)
// to their renderTick() slot when they have one, else to update(). It lives
// on the GUI thread and emits there: the tick thread only asks it to, and
// asks again only once the previous tick was delivered, so a GUI thread that
// falls behind finds one tick waiting, not one queued call per widget per
// tick piling up for as long as it is busy. Widgets are taken as objects and
// reached through their slots by name, so the non-widget library needs no
// widgets.
class CRendSig : public QObject
{
    Q_OBJECT
public:
    CRendSig();

    void addConnect(QObject* widget);
    void disConnect(QObject* widget);

    // Called on the tick thread: true when a tick was posted to the GUI
    // thread, false while the previous one is still waiting there.
    bool postTick();
    // Forgets a tick that was never delivered (the tick starts again).
    void resetPending() { m_pending.store(false); }

signals:
    void render();

private slots:
    void deliverTick();

private:
    std::atomic<bool> m_pending{false};
};

class CRenderThread
{
public:
    static constexpr int frameRate = 30;
    static constexpr int renderInterVal = 33; // milliseconds after each tick

    static CRenderThread* getInstance();

    // False when the tick already runs.
    bool startRender();
    // Stops the tick and waits for its thread (at most one emission).
    void closeRender();
    bool isRunning() const;

    void addRenderWidget(QObject* widget);
    void removeRenderWidget(QObject* widget);

    CRenderThread(const CRenderThread&) = delete;
    CRenderThread& operator=(const CRenderThread&) = delete;

private:
    CRenderThread();
    ~CRenderThread() = delete; // process-wide, never destroyed
    void threadRun();

    std::set<QObject*> m_pWidgetList; // not owned
    std::atomic<bool> m_stop{false};
    std::unique_ptr<std::thread> m_pThread;
    mutable std::mutex m_mutex; // the set, the connections, each emission, m_pThread
    std::condition_variable m_wake; // ends a sleep at once on stop or on the first widget
    std::unique_ptr<CRendSig> m_pRendSig;
};
