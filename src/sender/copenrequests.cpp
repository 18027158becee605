#include "copenrequests.h"

#include "cautosync.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"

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
        return requests;
    }();
    return *instance;
}

quint64 COpenRequests::sent(int requestCode, qint64 scrnID, int timeoutMs, EAnswerTo answerTo, bool lateAnswerKept)
{
    quint64 serial = 0;
    std::deque<Request> untold;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point now = Clock::now();
        std::deque<Request>& open = m_open[requestCode];
        forgetOld(open, now, untold);
        serial = m_nextSerial++;
        Request request;
        request.serial = serial;
        request.requestCode = requestCode;
        request.scrnID = scrnID;
        request.answerTo = answerTo;
        request.keptUntil =
            now + std::chrono::milliseconds(qMax(0, timeoutMs) + (lateAnswerKept ? kLateAnswerKeepMs : 0));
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

void COpenRequests::forgetOld(std::deque<Request>& open, Clock::time_point now, std::deque<Request>& untold)
{
    const auto old = std::stable_partition(open.begin(), open.end(),
                                           [now](const Request& request) { return request.keptUntil >= now; });
    for (auto it = old; it != open.end(); ++it) {
        if (it->answerTo == EAnswerTo::Signal && !it->waitPassed)
            untold.push_back(*it);
    }
    open.erase(old, open.end());
}

void COpenRequests::replied(int cmd, int res, bool unreadable)
{
    std::deque<Request> untold;
    Request answered;
    bool found = false;
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cmd == host_disconnect_state) {
            // The pages forget their own requests with the link.
            m_open.clear();
            return;
        }
        const auto it = m_open.find(cmd - kReplyCodeOffset);
        if (it == m_open.end())
            return; // no request of that code was ever sent: a push
        forgetOld(it->second, Clock::now(), untold);
        if (!it->second.empty()) {
            // Copied under the lock, with whether its wait had passed.
            answered = it->second.front();
            it->second.pop_front();
            found = true;
        }
        handler = m_lateAnswer;
    }
    for (const Request& request : untold)
        emit commandUnsettled(request.requestCode, request.scrnID, request.serial);
    if (!found)
        return; // a duplicate, or the answer of a request given up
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
    if (!late)
        return;
    LOG_OUTPUT(2, "late answer %d for wall %lld: %d%s", cmd, static_cast<long long>(answered.scrnID), res,
               unreadable ? " (cannot be read)" : "");
    if (handler)
        handler(sLateAnswer{answered.requestCode, answered.scrnID, res, unreadable});
}

void COpenRequests::expire(quint64 serial)
{
    Request passed;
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
            return; // answered, or given up with the link
        found->waitPassed = true;
        passed = *found;
    }
    LOG_OUTPUT(3, "no answer to request %d for wall %lld within its wait: the wall is read again", passed.requestCode,
               static_cast<long long>(passed.scrnID));
    emit commandUnsettled(passed.requestCode, passed.scrnID, passed.serial);
}

void COpenRequests::setLateAnswerHandler(LateAnswerHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lateAnswer = std::move(handler);
}

int COpenRequests::openCount(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_open.find(requestCode);
    return it == m_open.end() ? 0 : int(it->second.size());
}
