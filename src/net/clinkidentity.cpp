/*
 * Hands out connection serials from one process-wide counter and relays link events to registered
 * callbacks. Each report copies its callback under the mutex, releases it and then calls the copy
 * on the reporting thread; an unset callback is skipped. The serial of the frame being dispatched
 * is kept per thread, apart from that mutex.
 */
#include "clinkidentity.h"

#include <atomic>
#include <mutex>

namespace {

// Starts at 0 and is incremented before use, so the first connection gets 1 and 0 stays free to
// mean none.
std::atomic<quint64> g_lastLink{0};
// Any thread that never set it reads 0.
thread_local quint64 t_replyLink = 0;

// The listeners, set once; copied out so that none is called under the lock.
std::mutex g_listenersMutex;
CLinkIdentity::WrittenListener g_written;
CLinkIdentity::EndedListener g_ended;
CLinkIdentity::UpListener g_up;
CLinkIdentity::GreetingWait g_greetingWait;

} // namespace

quint64 CLinkIdentity::newLink()
{
    return ++g_lastLink;
}

quint64 CLinkIdentity::replyLink()
{
    return t_replyLink;
}

void CLinkIdentity::setReplyLink(quint64 link)
{
    t_replyLink = link;
}

void CLinkIdentity::setListeners(WrittenListener written, EndedListener ended, UpListener up)
{
    std::lock_guard<std::mutex> lock(g_listenersMutex);
    g_written = std::move(written);
    g_ended = std::move(ended);
    g_up = std::move(up);
}

void CLinkIdentity::setGreetingWait(GreetingWait wait)
{
    std::lock_guard<std::mutex> lock(g_listenersMutex);
    g_greetingWait = std::move(wait);
}

int CLinkIdentity::greetingWaitMs(int leastMs, int mostMs)
{
    // std::mutex is not recursive: a callback run under the lock would deadlock if it set a
    // listener.
    GreetingWait wait;
    {
        std::lock_guard<std::mutex> lock(g_listenersMutex);
        wait = g_greetingWait;
    }
    return wait ? wait(leastMs, mostMs) : leastMs;
}

// Unlike linkEnded and linkUp, this passes link 0 on, because it tells the listener that the frame
// was dropped.
void CLinkIdentity::frameWritten(quint64 requestSerial, quint64 link)
{
    if (requestSerial == 0)
        return; // a frame nobody tracks
    WrittenListener written;
    {
        std::lock_guard<std::mutex> lock(g_listenersMutex);
        written = g_written;
    }
    if (written)
        written(requestSerial, link);
}

void CLinkIdentity::linkEnded(quint64 link)
{
    if (link == 0)
        return;
    EndedListener ended;
    {
        std::lock_guard<std::mutex> lock(g_listenersMutex);
        ended = g_ended;
    }
    if (ended)
        ended(link);
}

void CLinkIdentity::linkUp(quint64 link, int greetingCode)
{
    if (link == 0)
        return;
    UpListener up;
    {
        std::lock_guard<std::mutex> lock(g_listenersMutex);
        up = g_up;
    }
    if (up)
        up(link, greetingCode);
}
