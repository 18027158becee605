#include "player/crenderthread.h"

#include <QCoreApplication>

#include <pthread.h>

#include <chrono>

CRendSig::CRendSig()
{
    // The widgets' thread: render() reaches them by direct calls there.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

void CRendSig::addConnect(QObject* widget)
{
    // A widget with a renderTick() slot repaints only when its picture
    // changed; any other widget repaints on every tick. A widget added again
    // (a strip tile refilled) keeps its one connection.
    if (widget->metaObject()->indexOfSlot("renderTick()") >= 0) {
        connect(this, SIGNAL(render()), widget, SLOT(renderTick()), Qt::UniqueConnection);
    } else {
        connect(this, SIGNAL(render()), widget, SLOT(update()), Qt::UniqueConnection);
    }
}

bool CRendSig::postTick()
{
    if (m_pending.exchange(true))
        return false;
    QMetaObject::invokeMethod(this, "deliverTick", Qt::QueuedConnection);
    return true;
}

void CRendSig::deliverTick()
{
    // Cleared first: a tick due while the widgets paint is posted anew.
    m_pending.store(false);
    emit render();
}

void CRendSig::disConnect(QObject* widget)
{
    disconnect(this, &CRendSig::render, widget, nullptr);
}

CRenderThread::CRenderThread()
    : m_pRendSig(new CRendSig)
{
}

CRenderThread* CRenderThread::getInstance()
{
    static CRenderThread* instance = new CRenderThread;
    return instance;
}

bool CRenderThread::startRender()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pThread) {
        return false;
    }
    m_stop.store(false, std::memory_order_release);
    m_pRendSig->resetPending();
    m_pThread = std::make_unique<std::thread>(&CRenderThread::threadRun, this);
    return true;
}

void CRenderThread::closeRender()
{
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop.store(true, std::memory_order_release);
        thread = std::move(m_pThread);
    }
    m_wake.notify_all();
    if (thread && thread->joinable()) {
        thread->join();
    }
}

bool CRenderThread::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pThread != nullptr;
}

void CRenderThread::addRenderWidget(QObject* widget)
{
    if (!widget) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pWidgetList.insert(widget);
        m_pRendSig->addConnect(widget);
    }
    m_wake.notify_all(); // a tick asleep for want of widgets starts again
}

void CRenderThread::removeRenderWidget(QObject* widget)
{
    if (!widget) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pRendSig->disConnect(widget);
        m_pWidgetList.erase(widget);
    }
    // One last repaint without the tick, by name: the object is a widget.
    QMetaObject::invokeMethod(widget, "update");
}

void CRenderThread::threadRun()
{
    pthread_setname_np(pthread_self(), "render tick");
    const auto stopped = [this] { return m_stop.load(std::memory_order_acquire); };
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!stopped()) {
        if (m_pWidgetList.empty()) {
            // Nothing to ask: sleep until a widget is registered, rather
            // than wake this thread and the GUI thread 30 times a second for
            // nothing (previews off, no banner).
            m_wake.wait(lock, [&] { return stopped() || !m_pWidgetList.empty(); });
            continue;
        }
        m_pRendSig->postTick();
        m_wake.wait_for(lock, std::chrono::milliseconds(renderInterVal), stopped);
    }
}
