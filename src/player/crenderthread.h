#pragma once
// The one render tick of the program: about 30 times a second it asks every
// registered preview widget to repaint. Widgets are never handed frames;
// each fetches the newest picture of its signal when it paints.

#include <QObject>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

// Carries the tick to the widgets: render() is connected to their
// renderTick() slot when they have one, else to update(); queued because the
// widgets live on the GUI thread.
class CRendSig : public QObject
{
    Q_OBJECT
public:
    void addConnect(QWidget* widget);
    void disConnect(QWidget* widget);

signals:
    void render();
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

    void addRenderWidget(QWidget* widget);
    void removeRenderWidget(QWidget* widget);

    CRenderThread(const CRenderThread&) = delete;
    CRenderThread& operator=(const CRenderThread&) = delete;

private:
    CRenderThread();
    ~CRenderThread() = delete; // process-wide, never destroyed
    void threadRun();

    std::set<QWidget*> m_pWidgetList; // not owned
    std::atomic<bool> m_stop{false};
    std::unique_ptr<std::thread> m_pThread;
    mutable std::mutex m_mutex; // the set, the connections, each emission, m_pThread
    std::condition_variable m_wake; // ends the sleep between ticks at once on stop
    std::unique_ptr<CRendSig> m_pRendSig;
};
