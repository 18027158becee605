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
    std::deque<Request> closed;
    std::deque<Request> tooMany;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point sentAt = now();
        std::deque<Request>& open = m_open[requestCode];
        endDoubts(open, sentAt, closed);
        serial = m_nextSerial++;
        Request request;
        request.serial = serial;
        request.requestCode = requestCode;
        request.scrnID = scrnID;
        request.answerTo = answerTo;
        request.command = command;
        request.pairedByWall = pairedByWall;
        request.waitEndsAt = sentAt + std::chrono::milliseconds(qMax(0, timeoutMs));
        request.toldUntil = request.waitEndsAt + std::chrono::milliseconds(kLateAnswerKeepMs);
        open.push_back(request);
        while (int(open.size()) > kLateAnswerKeepCount) {
            // Its answer may still come: the next one of its code is taken
            // as its, the safe way.
            if (open.front().link != 0)
                ++m_dropped[{open.front().link, requestCode}];
            tooMany.push_back(open.front());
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
    giveUp(closed, "nothing else came for it after the answer taken for the one before");
    giveUp(tooMany, "too many of its code are kept");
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

void COpenRequests::endDoubts(std::deque<Request>& open, Clock::time_point at, std::deque<Request>& closed)
{
    const auto ended = std::stable_partition(open.begin(), open.end(), [at](const Request& request) {
        return !request.doubtEndsAt || *request.doubtEndsAt > at;
    });
    for (auto it = ended; it != open.end(); ++it) {
        // The answer taken for the one before was its own: nothing older
        // of its code is awaited on its connection any more.
        m_dropped.erase({it->link, it->requestCode});
        LOG_OUTPUT(3, "request %d (serial %llu) taken as answered by the answer paired with the one before it",
                   it->requestCode, static_cast<unsigned long long>(it->serial));
        closed.push_back(*it);
    }
    open.erase(ended, open.end());
}

COpenRequests::Decision COpenRequests::decide(int cmd, const std::deque<Request>& open, bool usable,
                                              std::optional<qint64> answeredWall, quint64 link) const
{
    Decision decision;
    decision.notification = CParseBase::notificationSerial();
    decision.cmd = cmd;
    std::vector<const Request*> candidates;
    for (const Request& request : open) {
        // A request written on another connection never hears of this one.
        if (link == 0 || request.link == 0 || request.link == link)
            candidates.push_back(&request);
    }
    const auto dropped = m_dropped.find({link, cmd - kReplyCodeOffset});
    if (dropped != m_dropped.end() && dropped->second > 0) {
        // A request dropped from the book may still be answered, before
        // every request kept: taken as its answer.
        decision.dropped = true;
        if (!candidates.empty())
            decision.doubted = candidates.front()->serial;
        return decision;
    }
    if (candidates.empty())
        return decision;
    size_t own = 0;
    if (usable && candidates.front()->pairedByWall) {
        if (answeredWall) {
            // A usable list answers the first read of the wall the watch
            // gave it to; the reads of other walls before it had theirs
            // lost, since replies keep the order of their reads. None of
            // its wall open: a late copy, nobody's.
            const auto first = std::find_if(candidates.begin(), candidates.end(), [&answeredWall](const Request* request) {
                return !request->pairedByWall || request->scrnID == *answeredWall;
            });
            if (first == candidates.end())
                return decision;
            own = size_t(first - candidates.begin());
            for (size_t i = 0; i < own; ++i)
                decision.lost.push_back(candidates[i]->serial);
            if (candidates[own]->pairedByWall && CReadWatch::namesItsWall(cmd - kReplyCodeOffset)) {
                // A reply that names its wall is the manager's word on it,
                // whichever read it answers: it answers every read of its
                // wall open, the one waited for if any.
                std::vector<const Request*> ofWall;
                for (size_t i = own; i < candidates.size(); ++i) {
                    if (candidates[i]->pairedByWall && candidates[i]->scrnID == *answeredWall)
                        ofWall.push_back(candidates[i]);
                }
                const auto waited = std::find_if(ofWall.begin(), ofWall.end(), [](const Request* request) {
                    return request->answerTo == EAnswerTo::Waiter;
                });
                const Request* answered = waited != ofWall.end() ? *waited : ofWall.front();
                for (const Request* request : ofWall) {
                    if (request != answered)
                        decision.settled.push_back(request->serial);
                }
                decision.answered = *answered;
                decision.certain = decision.lost.empty() && ofWall.size() + own == candidates.size();
                return decision;
            }
        } else {
            // Whose it is the watch cannot tell: it keeps the order, and
            // nothing is done from it.
            decision.noWall = true;
        }
    }
    decision.answered = *candidates[own];
    decision.certain = own + 1 == candidates.size() && decision.lost.empty() && !decision.noWall;
    if (own + 1 < candidates.size())
        decision.doubted = candidates[own + 1]->serial;
    return decision;
}

std::optional<COpenRequests::Request> COpenRequests::apply(const Decision& decision, std::deque<Request>& open,
                                                          quint64 link, Clock::time_point at,
                                                          std::deque<Request>& closed)
{
    const auto take = [&open](quint64 serial) -> std::optional<Request> {
        const auto it = std::find_if(open.begin(), open.end(),
                                     [serial](const Request& request) { return request.serial == serial; });
        if (it == open.end())
            return std::nullopt;
        const Request taken = *it;
        open.erase(it);
        return taken;
    };
    for (quint64 serial : decision.lost) {
        if (std::optional<Request> lost = take(serial))
            closed.push_back(*lost);
    }
    for (quint64 serial : decision.settled)
        take(serial); // answered with the others of its wall: nothing to tell
    if (decision.dropped) {
        const auto dropped = m_dropped.find({link, decision.cmd - kReplyCodeOffset});
        if (dropped != m_dropped.end() && --dropped->second <= 0)
            m_dropped.erase(dropped);
        LOG_OUTPUT(3, "answer %d taken as that of a request no longer kept", decision.cmd);
    }
    if (decision.doubted) {
        for (Request& request : open) {
            if (request.serial == *decision.doubted && !request.doubtEndsAt)
                request.doubtEndsAt = qMax(at + std::chrono::milliseconds(kDoubtMs), request.waitEndsAt);
        }
    }
    if (!decision.answered)
        return std::nullopt;
    return take(decision.answered->serial);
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
    std::deque<Request> closed;
    std::optional<sAnswered> answered;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_decided.reset();
        const auto it = m_open.find(cmd - kReplyCodeOffset);
        if (it == m_open.end())
            return std::nullopt;
        endDoubts(it->second, now(), closed);
        m_decided = decide(cmd, it->second, usable, wall, link);
        if (const std::optional<Request>& request = m_decided->answered)
            answered = sAnswered{request->serial, request->requestCode, request->scrnID, m_decided->certain};
    }
    giveUp(closed, "nothing else came for it after the answer taken for the one before");
    return answered;
}

quint64 COpenRequests::surelyAnswered(int cmd, const void* pData, int res)
{
    const std::optional<sAnswered> answered = answeredRequest(cmd, pData, res);
    return answered && answered->certain ? answered->serial : 0;
}

std::optional<quint64> COpenRequests::earliestAnswerable(int cmd) const
{
    const quint64 link = CLinkIdentity::replyLink();
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto dropped = m_dropped.find({link, cmd - kReplyCodeOffset});
    if (dropped != m_dropped.end() && dropped->second > 0)
        return quint64(0);
    const auto it = m_open.find(cmd - kReplyCodeOffset);
    if (it == m_open.end())
        return std::nullopt;
    for (const Request& request : it->second) {
        if (link == 0 || request.link == 0 || request.link == link)
            return request.serial;
    }
    return std::nullopt;
}

quint64 COpenRequests::nextSerial() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextSerial;
}

void COpenRequests::replied(int cmd, int res, bool unreadable, std::optional<qint64> answeredWall, quint64 link)
{
    // The link-lost event says nothing here: the connection's end gave up
    // its requests already, and one queued behind a quick reconnection must
    // not forget those of the connection that came up since.
    if (cmd == host_disconnect_state)
        return;
    const bool usable = res == 0 && !unreadable;
    std::deque<Request> closed;
    std::deque<Request> lost;
    std::optional<Request> found;
    bool noWall = false;
    LateAnswerHandler handler;
    Clock::time_point at;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::optional<Decision> decided;
        decided.swap(m_decided);
        const auto it = m_open.find(cmd - kReplyCodeOffset);
        if (it == m_open.end())
            return; // no request of that code was ever sent: a push
        std::deque<Request>& open = it->second;
        at = now();
        endDoubts(open, at, closed);
        // The decision an observer was told during this reply's fan-out
        // stands (an answer of no request too), unless the request it named
        // is gone meanwhile.
        const bool told = decided && decided->notification == CParseBase::notificationSerial() && decided->cmd == cmd;
        if (told) {
            found = apply(*decided, open, link, at, lost);
            noWall = decided->noWall;
        }
        if (!found && (!told || decided->answered)) {
            const Decision decision = decide(cmd, open, usable, answeredWall, link);
            found = apply(decision, open, link, at, lost);
            noWall = decision.noWall;
        }
        handler = m_lateAnswer;
    }
    giveUp(closed, "nothing else came for it after the answer taken for the one before");
    giveUp(lost, "a later read of its code was answered first");
    if (!found)
        return; // a duplicate, a list of no wall waited for, or the answer of a request no longer kept
    const Request answered = *found;
    // The time-out's own value is never a reply's result.
    if (res == CAutoSync::kNoAnswer)
        res = -1;
    bool late = false;
    switch (answered.answerTo) {
    case EAnswerTo::Nobody:
        return;
    case EAnswerTo::Waiter:
        // A list of no certain wall answers the read in order, but the page
        // keeps it for no wall: "not answered yet", and read again.
        late = noWall ? !CAutoSync::getInstance().giveUp(answered.serial)
                      : !CAutoSync::getInstance().release(answered.serial, res);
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
    if (at > answered.toldUntil) {
        LOG_OUTPUT(3, "answer %d for wall %lld came more than %d ms after its wait: told no more", cmd,
                   static_cast<long long>(answered.scrnID), kLateAnswerKeepMs);
        return;
    }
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
    giveUp(dropped, "its connection is gone");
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
        for (auto it = m_dropped.begin(); it != m_dropped.end();)
            it = it->first.first == link ? m_dropped.erase(it) : std::next(it);
    }
    giveUp(given, "its connection is gone");
}

void COpenRequests::giveUp(const std::deque<Request>& given, const char* why)
{
    if (given.empty())
        return;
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
        LOG_OUTPUT(3, "request %d for wall %lld closed unanswered: %s", request.requestCode,
                   static_cast<long long>(request.scrnID), why);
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
    m_dropped.clear();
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
