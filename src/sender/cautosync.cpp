/*
 * Blocks a requesting thread until COpenRequests delivers the outcome of its request, through one
 * slot guarded by m_mutex. arm() fills the slot and asks the request, wait() sleeps on m_released,
 * and release() or giveUp() stores a result and wakes it. The serial ties the slot to one request,
 * so an outcome for another serial is turned away. Calls into COpenRequests are made with m_mutex
 * released, because that class calls back into this one.
 */
#include "cautosync.h"

#include "copenrequests.h"
#include "cprotocolDefine.h"
#include "csyncobserver.h"
#include "observer/cobservercontainer.h"

#include <QtGlobal>

CAutoSync& CAutoSync::getInstance()
{
    static CAutoSync* instance = new CAutoSync; // never destroyed
    return *instance;
}

CAutoSync::CAutoSync()
    : m_pSyncObserver(new CSyncObserver)
{
    // Replies reach COpenRequests through this observer, which is why COpenRequests::getInstance()
    // creates the waiter first.
    CObserverContainer::getInstance().setSyncObserver(m_pSyncObserver);
}

CAutoSync::~CAutoSync()
{
    delete m_pSyncObserver;
}

int CAutoSync::res(sSyncInfo& syncInfo)
{
    arm(syncInfo);
    return wait();
}

COpenRequests::sTicket CAutoSync::arm(const sSyncInfo& syncInfo, const QByteArray& frame)
{
    // The slot is armed before the request is asked: a request that goes
    // out in its turn may be answered before ask() returns.
    COpenRequests::sAsk ask;
    ask.serial = COpenRequests::getInstance().reserveSerial();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_syncInfo = syncInfo;
        // A reused sSyncInfo may still have bBlack set, which would end the next wait at once with
        // the old result.
        m_syncInfo.result = -1;
        m_syncInfo.bBlack = false;
        m_serial = ask.serial;
        m_armed = true;
    }
    // With the offset of 10000, an awaited reply 12005 asks request 2005.
    ask.requestCode = syncInfo.cmd - kReplyCodeOffset;
    ask.scrnID = syncInfo.scrnID;
    ask.timeoutMs = syncInfo.timeout;
    ask.answerTo = COpenRequests::EAnswerTo::Waiter;
    ask.command = syncInfo.command;
    ask.pairedByWall = syncInfo.pairedByWall;
    ask.frame = frame;
    const COpenRequests::sTicket ticket = COpenRequests::getInstance().ask(ask);
    if (ticket.serial == 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
    }
    return ticket;
}

void CAutoSync::disarm()
{
    quint64 serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_armed)
            return;
        // Copied out so that cancel() runs unlocked: it may give up reads riding on this request,
        // and giveUp() locks m_mutex again.
        serial = m_serial;
        m_armed = false;
    }
    COpenRequests::getInstance().cancel(serial);
}

int CAutoSync::wait()
{
    quint64 passed = 0;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Tested before the count, so a wait begun after stop() is not counted.
        if (m_stopped) {
            m_armed = false;
            return -1;
        }
        ++m_waitCount;
        // steady_clock: a change of the wall clock neither ends nor stretches the wait.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(0, m_syncInfo.timeout));
        // The predicate is tested before sleeping too, so an answer that came since arm() returns
        // at once, and a spurious wake does not end the wait.
        const bool released =
            m_released.wait_until(lock, deadline, [this] { return m_syncInfo.bBlack || m_stopped; });
        // From here on its answer is a late one (release() answers false).
        m_armed = false;
        if (m_stopped)
            return -1;
        if (released)
            return m_syncInfo.result;
        passed = m_serial;
    }
    // Told without the lock: the request's item is read again.
    COpenRequests::getInstance().waitPassed(passed);
    return kNoAnswer;
}

int CAutoSync::endWithoutWait()
{
    quint64 passed = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = false;
        if (m_stopped)
            return -1;
        if (m_syncInfo.bBlack)
            return m_syncInfo.result;
        passed = m_serial;
    }
    COpenRequests::getInstance().waitPassed(passed);
    return kNoAnswer;
}

quint64 CAutoSync::lastSerial() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serial;
}

bool CAutoSync::release(quint64 serial, int res)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first outcome wins; COpenRequests treats a false from here as a late answer.
    if (!m_armed || serial != m_serial || m_syncInfo.bBlack)
        return false;
    m_syncInfo.result = res == kNoAnswer ? -1 : res;
    m_syncInfo.bBlack = true;
    m_released.notify_all();
    return true;
}

bool CAutoSync::giveUp(quint64 serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_armed || serial != m_serial || m_syncInfo.bBlack)
        return false;
    // Stored as it is, unlike in release(): the waiter gets -2 as after a time-out, but wait()
    // then skips waitPassed().
    m_syncInfo.result = kNoAnswer;
    m_syncInfo.bBlack = true;
    m_released.notify_all();
    return true;
}

void CAutoSync::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    m_released.notify_all();
}
