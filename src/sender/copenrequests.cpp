#include "copenrequests.h"

#include "cautosync.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "net/clinkidentity.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

COpenRequests& COpenRequests::getInstance()
{
    static COpenRequests* instance = [] {
        // Replies reach it through the sync observer, which the waiter
        // registers when it is made.
        CAutoSync::getInstance();
        auto* requests = new COpenRequests; // never destroyed
        // The waits of told requests run on the GUI thread, whichever thread asked first.
        if (QCoreApplication* app = QCoreApplication::instance())
            requests->moveToThread(app->thread());
        CLinkIdentity::setListeners(
            [requests](quint64 serial, quint64 link) { requests->written(serial, link); },
            [requests](quint64 link) { requests->linkEnded(link); });
        return requests;
    }();
    return *instance;
}

COpenRequests::COpenRequests() = default;

COpenRequests::Clock::time_point COpenRequests::now() const
{
    return m_clock ? m_clock() : Clock::now();
}

quint64 COpenRequests::sent(int requestCode, qint64 scrnID, int timeoutMs, EAnswerTo answerTo, bool lateAnswerKept,
                            bool pairedByWall)
{
    quint64 serial = 0;
    std::deque<Request> untold;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point sentAt = now();
        std::deque<Request>& open = m_open[requestCode];
        forgetOld(open, sentAt, untold);
        serial = m_nextSerial++;
        Request request;
        request.serial = serial;
        request.requestCode = requestCode;
        request.scrnID = scrnID;
        request.answerTo = answerTo;
        request.command = lateAnswerKept;
        request.pairedByWall = pairedByWall;
        request.keptUntil =
            sentAt + std::chrono::milliseconds(qMax(0, timeoutMs) + (lateAnswerKept ? kLateAnswerKeepMs : 0));
        open.push_back(request);
        while (int(open.size()) > kLateAnswerKeepCount) {
            if (open.front().answerTo == EAnswerTo::Signal && !open.front().waitPassed)
                untold.push_back(open.front());
            open.pop_front();
        }
    }
    if (answerTo == EAnswerTo::Signal) {
        auto arm = [this, serial, timeoutMs] {
            QTimer::singleShot(qMax(0, timeoutMs), this, [this, serial] { expire(serial); });
        };
        if (QThread::currentThread() == thread())
            arm();
        else
            QMetaObject::invokeMethod(this, arm, Qt::QueuedConnection);
    }
    for (const Request& request : untold)
        emit commandUnsettled(request.requestCode, request.scrnID, request.serial);
    return serial;
}

void COpenRequests::cancel(quint64 serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [code, open] : m_open) {
        const auto it = std::find_if(open.begin(), open.end(),
                                     [serial](const Request& request) { return request.serial == serial; });
        if (it != open.end()) {
            open.erase(it);
            return;
        }
    }
}

void COpenRequests::forgetOld(std::deque<Request>& open, Clock::time_point at, std::deque<Request>& untold)
{
    const auto old = std::stable_partition(open.begin(), open.end(),
                                           [at](const Request& request) { return request.keptUntil >= at; });
    for (auto it = old; it != open.end(); ++it) {
        if (it->answerTo == EAnswerTo::Signal && !it->waitPassed)
            untold.push_back(*it);
    }
    open.erase(old, open.end());
}

void COpenRequests::replied(int cmd, int res, bool unreadable, std::optional<qint64> answeredWall, quint64 link)
{
    // The link-lost event says nothing here: the connection's end gave up
    // its requests already, and one queued behind a quick reconnection must
    // not forget those of the connection that came up since.
    if (cmd == host_disconnect_state)
        return;
    const bool usable = res == 0 && !unreadable;
    std::deque<Request> untold;
    Request answered;
    bool found = false;
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_open.find(cmd - kReplyCodeOffset);
        if (it == m_open.end())
            return; // no request of that code was ever sent: a push
        std::deque<Request>& open = it->second;
        forgetOld(open, now(), untold);
        const auto answers = [&](const Request& request) {
            // A request written on another connection never hears of this one.
            if (link != 0 && request.link != 0 && request.link != link)
                return false;
            // A usable list answers the read of the wall the watch gave it
            // to; a refusal or an unreadable answer names no wall and is
            // taken in request order.
            if (request.pairedByWall && usable)
                return answeredWall && *answeredWall == request.scrnID;
            return true;
        };
        const auto own = std::find_if(open.begin(), open.end(), answers);
        if (own != open.end()) {
            // Copied under the lock, with whether its wait had passed.
            answered = *own;
            open.erase(own);
            found = true;
        }
        handler = m_lateAnswer;
    }
    for (const Request& request : untold)
        emit commandUnsettled(request.requestCode, request.scrnID, request.serial);
    if (!found)
        return; // a duplicate, a list of no wall waited for, or the answer of a request given up
    // The time-out's own value is never a reply's result.
    if (res == CAutoSync::kNoAnswer)
        res = -1;
    bool late = false;
    switch (answered.answerTo) {
    case EAnswerTo::Nobody:
        return;
    case EAnswerTo::Waiter:
        late = !CAutoSync::getInstance().release(answered.serial, res);
        break;
    case EAnswerTo::Signal:
        late = answered.waitPassed;
        if (late)
            break;
        if (unreadable)
            emit commandUnsettled(answered.requestCode, answered.scrnID, answered.serial);
        else
            emit commandAnswered(answered.requestCode, answered.scrnID, answered.serial, res);
        return;
    }
    if (!late || !answered.command)
        return;
    LOG_OUTPUT(2, "late answer %d for wall %lld: %d%s", cmd, static_cast<long long>(answered.scrnID), res,
               unreadable ? " (cannot be read)" : "");
    if (handler)
        handler(sLateAnswer{answered.requestCode, answered.scrnID, res, unreadable, true});
}

void COpenRequests::written(quint64 serial, quint64 link)
{
    std::deque<Request> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& [code, open] : m_open) {
            const auto it = std::find_if(open.begin(), open.end(),
                                         [serial](const Request& request) { return request.serial == serial; });
            if (it == open.end())
                continue;
            if (link != 0) {
                it->link = link;
                return;
            }
            dropped.push_back(*it);
            open.erase(it);
            break;
        }
    }
    giveUp(dropped);
}

void COpenRequests::linkEnded(quint64 link)
{
    if (link == 0)
        return;
    std::deque<Request> given;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& [code, open] : m_open) {
            const auto ended = std::stable_partition(open.begin(), open.end(),
                                                     [link](const Request& request) { return request.link != link; });
            given.insert(given.end(), ended, open.end());
            open.erase(ended, open.end());
        }
    }
    giveUp(given);
}

void COpenRequests::giveUp(const std::deque<Request>& given)
{
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler = m_lateAnswer;
    }
    for (const Request& request : given) {
        if (request.answerTo == EAnswerTo::Nobody)
            continue;
        // A waiter still waiting hears "not answered" now; its own answer
        // can no longer come.
        if (request.answerTo == EAnswerTo::Waiter)
            CAutoSync::getInstance().giveUp(request.serial);
        if (request.waitPassed)
            continue; // told already when its wait passed
        LOG_OUTPUT(3, "request %d for wall %lld given up: its connection is gone", request.requestCode,
                   static_cast<long long>(request.scrnID));
        if (request.answerTo == EAnswerTo::Signal)
            emit commandUnsettled(request.requestCode, request.scrnID, request.serial);
        if (request.command && handler)
            handler(sLateAnswer{request.requestCode, request.scrnID, CAutoSync::kNoAnswer, false, false});
    }
}

void COpenRequests::waitPassed(quint64 serial)
{
    Request passed;
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool found = false;
        for (auto& [code, open] : m_open) {
            const auto it = std::find_if(open.begin(), open.end(),
                                         [serial](const Request& request) { return request.serial == serial; });
            if (it == open.end())
                continue;
            if (it->waitPassed)
                return;
            it->waitPassed = true;
            passed = *it;
            found = true;
            // A read is forgotten with its wait: a dropped read must not
            // take the answer of the next.
            if (!it->command)
                open.erase(it);
            break;
        }
        if (!found || !passed.command)
            return; // answered meanwhile (its late answer reads again), or a read
        handler = m_lateAnswer;
    }
    LOG_OUTPUT(3, "no answer to request %d for wall %lld within its wait: what it named is read again",
               passed.requestCode, static_cast<long long>(passed.scrnID));
    if (handler)
        handler(sLateAnswer{passed.requestCode, passed.scrnID, CAutoSync::kNoAnswer, false, false});
}

void COpenRequests::expire(quint64 serial)
{
    Request passed;
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Request* found = nullptr;
        for (auto& [code, open] : m_open) {
            for (Request& request : open) {
                if (request.serial == serial)
                    found = &request;
            }
        }
        if (!found || found->waitPassed)
            return; // answered, or given up with its connection
        found->waitPassed = true;
        passed = *found;
        handler = m_lateAnswer;
    }
    LOG_OUTPUT(3, "no answer to request %d for wall %lld within its wait: the wall is read again", passed.requestCode,
               static_cast<long long>(passed.scrnID));
    emit commandUnsettled(passed.requestCode, passed.scrnID, passed.serial);
    if (handler)
        handler(sLateAnswer{passed.requestCode, passed.scrnID, CAutoSync::kNoAnswer, false, false});
}

void COpenRequests::forgetAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.clear();
}

COpenRequests::LateAnswerHandler COpenRequests::setLateAnswerHandler(LateAnswerHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::swap(m_lateAnswer, handler);
    return handler;
}

int COpenRequests::openCount(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_open.find(requestCode);
    return it == m_open.end() ? 0 : int(it->second.size());
}

void COpenRequests::setClock(ClockSource clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = std::move(clock);
}
