#include "copenrequests.h"

#include "cautosync.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "creadwatch.h"
#include "net/clinkidentity.h"
#include "net/parse/cparsebase.h"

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

quint64 COpenRequests::sent(int requestCode, qint64 scrnID, int timeoutMs, EAnswerTo answerTo, bool command,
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
        request.command = command;
        request.pairedByWall = pairedByWall;
        request.timeoutMs = qMax(0, timeoutMs);
        request.waitEndsAt = sentAt + std::chrono::milliseconds(request.timeoutMs);
        // A read the watch pairs is forgotten with its wait; every other
        // request is kept for its late answer, reads too.
        request.keptUntil = request.waitEndsAt + std::chrono::milliseconds(pairedByWall ? 0 : kLateAnswerKeepMs);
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

bool COpenRequests::waitIsOver(const Request& request, Clock::time_point at)
{
    return request.waitPassed || at > request.waitEndsAt;
}

bool COpenRequests::provenLost(const std::vector<const Request*>& candidates, size_t oldIndex, quint64 link,
                               Clock::time_point at) const
{
    const Request& old = *candidates[oldIndex];
    // Only the order of writing on one connection tells anything.
    if (link == 0 || old.link != link || old.writeSeq == 0 || !waitIsOver(old, at))
        return false;
    // A code the manager was seen answering behind later requests may be
    // held: its answers prove nothing of a loss.
    const auto order = m_keepsOrder.find({link, old.requestCode});
    if (order != m_keepsOrder.end() && !order->second)
        return false;
    const auto answered = m_lastAnsweredWriteSeq.find(link);
    const quint64 lastAnswered = answered == m_lastAnsweredWriteSeq.end() ? 0 : answered->second;
    // The manager has answered requests written after the old one.
    if (lastAnswered <= old.writeSeq)
        return false;
    for (size_t newer = oldIndex + 1; newer < candidates.size(); ++newer) {
        const Request* request = candidates[newer];
        const auto promptMs = std::chrono::milliseconds(qMin(kPromptAnswerMs, request->timeoutMs / 2));
        // A newer request in its wait, written just now, behind which
        // nothing has been answered yet: the answer keeps the order of
        // writing if it is that request's, and breaks it if it is the old
        // one's.
        if (request->link == link && request->writeSeq > lastAnswered && !waitIsOver(*request, at)
            && at - request->writtenAt <= promptMs)
            return true;
    }
    return false;
}

COpenRequests::Decision COpenRequests::decide(int cmd, const std::deque<Request>& open, bool usable,
                                              std::optional<qint64> answeredWall, quint64 link,
                                              Clock::time_point at) const
{
    Decision decision;
    decision.notification = CParseBase::notificationSerial();
    decision.cmd = cmd;
    std::vector<const Request*> candidates;
    for (const Request& request : open) {
        // A request written on another connection never hears of this one.
        if (link != 0 && request.link != 0 && request.link != link)
            continue;
        // A usable list answers the read of the wall the watch gave it to;
        // a refusal or an unreadable answer names no wall and is taken in
        // request order.
        if (request.pairedByWall && usable && !(answeredWall && *answeredWall == request.scrnID))
            continue;
        candidates.push_back(&request);
    }
    size_t own = 0;
    while (own + 1 < candidates.size() && provenLost(candidates, own, link, at)) {
        decision.lost.push_back(candidates[own]->serial);
        ++own;
    }
    if (own < candidates.size()) {
        decision.answered = *candidates[own];
        decision.alone = candidates.size() == 1;
    }
    return decision;
}

std::optional<COpenRequests::Request> COpenRequests::apply(const Decision& decision, std::deque<Request>& open,
                                                          quint64 link)
{
    const auto erase = [&open](quint64 serial) {
        const auto it = std::find_if(open.begin(), open.end(),
                                     [serial](const Request& request) { return request.serial == serial; });
        if (it == open.end())
            return false;
        open.erase(it);
        return true;
    };
    for (quint64 serial : decision.lost) {
        if (erase(serial))
            LOG_OUTPUT(3, "request %d (serial %llu) taken as lost: its answer would have come before the later ones",
                       decision.cmd - kReplyCodeOffset, static_cast<unsigned long long>(serial));
    }
    if (!decision.answered || !erase(decision.answered->serial))
        return std::nullopt;
    const Request& answered = *decision.answered;
    if (link != 0 && answered.writeSeq != 0) {
        quint64& lastAnswered = m_lastAnsweredWriteSeq[link];
        // Learnt only where the pairing is certain: was anything written
        // after this request answered before it?
        if (decision.alone && decision.lost.empty())
            m_keepsOrder[{link, answered.requestCode}] = lastAnswered < answered.writeSeq;
        lastAnswered = qMax(lastAnswered, answered.writeSeq);
    }
    return answered;
}

std::optional<COpenRequests::sAnswered> COpenRequests::answeredRequest(int cmd, const void* pData, int res)
{
    if (cmd == host_disconnect_state)
        return std::nullopt;
    const bool unreadable = CParseBase::replyUnreadable();
    const bool usable = res == 0 && !unreadable;
    // The watch decides once per reply too: the same wall replied() is given.
    const std::optional<qint64> wall = CReadWatch::getInstance()->answeredWall(cmd, pData, res);
    const quint64 link = CLinkIdentity::replyLink();
    std::deque<Request> untold;
    std::optional<sAnswered> answered;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_decided.reset();
        const auto it = m_open.find(cmd - kReplyCodeOffset);
        if (it == m_open.end())
            return std::nullopt;
        const Clock::time_point at = now();
        forgetOld(it->second, at, untold);
        m_decided = decide(cmd, it->second, usable, wall, link, at);
        if (const std::optional<Request>& request = m_decided->answered)
            answered = sAnswered{request->serial, request->requestCode, request->scrnID,
                                 m_decided->alone && m_decided->lost.empty()};
    }
    for (const Request& request : untold)
        emit commandUnsettled(request.requestCode, request.scrnID, request.serial);
    return answered;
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
    std::optional<Request> found;
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::optional<Decision> decided;
        decided.swap(m_decided);
        const auto it = m_open.find(cmd - kReplyCodeOffset);
        if (it == m_open.end())
            return; // no request of that code was ever sent: a push
        std::deque<Request>& open = it->second;
        const Clock::time_point at = now();
        forgetOld(open, at, untold);
        // The decision an observer was told during this reply's fan-out
        // stands (an answer of no request too), unless the request it named
        // is gone meanwhile.
        const bool told = decided && decided->notification == CParseBase::notificationSerial() && decided->cmd == cmd;
        if (told)
            found = apply(*decided, open, link);
        if (!found && (!told || decided->answered))
            found = apply(decide(cmd, open, usable, answeredWall, link, at), open, link);
        handler = m_lateAnswer;
    }
    for (const Request& request : untold)
        emit commandUnsettled(request.requestCode, request.scrnID, request.serial);
    if (!found)
        return; // a duplicate, a list of no wall waited for, or the answer of a request given up
    const Request answered = *found;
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
                it->writeSeq = m_nextWriteSeq++;
                it->writtenAt = now();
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
        m_lastAnsweredWriteSeq.erase(link);
        for (auto it = m_keepsOrder.begin(); it != m_keepsOrder.end();)
            it = it->first.first == link ? m_keepsOrder.erase(it) : std::next(it);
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
            // A read the watch pairs is forgotten with its wait (the watch
            // keeps it); every other request stays open for its late answer.
            if (it->pairedByWall)
                open.erase(it);
            break;
        }
        if (!found || !passed.command)
            return; // answered meanwhile (its late answer reads again), or a read: nothing to tell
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
    m_decided.reset();
    m_lastAnsweredWriteSeq.clear();
    m_keepsOrder.clear();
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
