#include "creadwatch.h"

#include "cautosync.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "net/parse/cparsebase.h"
#include "net/parse/replyrecord.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

CReadWatch* CReadWatch::getInstance()
{
    static CReadWatch* instance = [] {
        // Replies reach the watch through the sync observer, which the
        // waiter registers when it is made.
        CAutoSync::getInstance();
        auto* watch = new CReadWatch; // never destroyed
        // Its time-outs run on the GUI thread, whichever thread asked first.
        if (QCoreApplication* app = QCoreApplication::instance())
            watch->moveToThread(app->thread());
        return watch;
    }();
    return instance;
}

quint64 CReadWatch::sent(int requestCode, qint64 scrnID, int timeoutMs)
{
    quint64 serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        serial = m_nextSerial++;
        Read read;
        read.serial = serial;
        read.requestCode = requestCode;
        read.scrnID = scrnID;
        read.timeoutMs = timeoutMs;
        read.age.start();
        read.mend = m_mendDue.erase(Key(requestCode, scrnID)) > 0;
        // A read of another wall: the page has left the walls it read
        // before, so their outages end (a later one is logged again) and
        // mending reads asked for them are no longer due.
        if (scrnID != 0) {
            for (auto it = m_outages.begin(); it != m_outages.end();)
                it = it->first.first == requestCode && it->first.second != 0 && it->first.second != scrnID
                         ? m_outages.erase(it)
                         : std::next(it);
            for (auto it = m_mendDue.begin(); it != m_mendDue.end();)
                it = it->first == requestCode ? m_mendDue.erase(it) : std::next(it);
        }
        m_newestWall[requestCode] = scrnID;
        m_reads.push_back(read);
    }
    auto arm = [this, serial, timeoutMs] { QTimer::singleShot(timeoutMs, this, [this, serial] { expire(serial); }); };
    if (QThread::currentThread() == thread())
        arm();
    else
        QMetaObject::invokeMethod(this, arm, Qt::QueuedConnection);
    return serial;
}

void CReadWatch::cancel(quint64 serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_reads.begin(); it != m_reads.end(); ++it) {
        if (it->serial == serial) {
            m_reads.erase(it);
            return;
        }
    }
}

std::optional<qint64> CReadWatch::wallOf(int cmd, const void* pData)
{
    qint64 scrnID = 0;
    if (const auto* screen = recordOf<server_send2host_onescrn>(cmd, pData))
        scrnID = screen->scrnID;
    else if (const auto* osd = recordOf<server_send2host_get_curscrn_osd_usedInfo>(cmd, pData))
        scrnID = osd->scrnID;
    else if (const auto* picture = recordOf<server_send2host_get_curscrn_curbgpic_enable>(cmd, pData))
        scrnID = picture->scrnID;
    // A record read only in part may name no wall.
    if (scrnID <= 0)
        return std::nullopt;
    return scrnID;
}

bool CReadWatch::isUsable(const void* pData, int res, bool unreadable)
{
    return pData != nullptr && res == 0 && !unreadable;
}

namespace {

// "request 1502 for wall 12", or "request 1554" for a read of no wall.
QString readName(int requestCode, qint64 scrnID)
{
    return scrnID != 0 ? QStringLiteral("request %1 for wall %2").arg(requestCode).arg(scrnID)
                       : QStringLiteral("request %1").arg(requestCode);
}

} // namespace

std::optional<qint64> CReadWatch::openReadWall(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = std::find_if(m_reads.cbegin(), m_reads.cend(),
                                 [requestCode](const Read& read) { return read.requestCode == requestCode; });
    if (it == m_reads.cend())
        return std::nullopt;
    return it->scrnID;
}

int CReadWatch::openReadCount(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(std::count_if(m_reads.cbegin(), m_reads.cend(),
                             [requestCode](const Read& read) { return read.requestCode == requestCode; }));
}

bool CReadWatch::isRetryPending(int requestCode, qint64 scrnID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_outages.find(Key(requestCode, scrnID));
    return it != m_outages.end() && it->second.retryArmed;
}

CReadWatch::Verdict CReadWatch::decide(int cmd, const void* pData, int res)
{
    const int request = cmd - 10000;
    const bool usable = isUsable(pData, res, CParseBase::replyUnreadable());
    // Only a usable record may name the wall; a refusal or a placeholder
    // answers like a list.
    const qint64 named = usable ? wallOf(cmd, pData).value_or(0) : 0;
    Verdict verdict;
    const auto newest = m_newestWall.find(request);
    verdict.mendWall = newest != m_newestWall.end() ? newest->second : 0;
    const bool watched = newest != m_newestWall.end();

    // The reads this reply may answer: the uncertain ones from the oldest
    // on, and the first read still in its wait.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < m_reads.size(); ++i) {
        if (m_reads[i].requestCode != request)
            continue;
        candidates.push_back(i);
        if (!m_reads[i].uncertain())
            break;
    }
    std::set<quint64> closed;
    size_t answered = m_reads.size();
    if (named > 0) {
        // The candidates are the oldest reads of the request: the first read
        // of that wall is among them when any is.
        for (size_t i = 0; i < m_reads.size() && answered == m_reads.size(); ++i)
            if (m_reads[i].requestCode == request && m_reads[i].scrnID == named)
                answered = i;
        if (answered == m_reads.size())
            return verdict; // names its wall: stored for it, whichever read it answers
        for (size_t i : candidates) {
            if (i < answered && m_reads[i].uncertain())
                closed.insert(m_reads[i].serial); // dropped: replies come in order
            else if (i > answered && !m_reads[i].uncertain() && m_reads[i].scrnID == named
                     && m_reads[answered].uncertain())
                m_reads[i].maybeAnswered = true;
        }
    } else if (candidates.empty()) {
        verdict.mendOk = watched && !m_lastClosedMend[request];
        return verdict;
    } else {
        const qint64 wall = m_reads[candidates.front()].scrnID;
        const bool oneWall = std::all_of(candidates.cbegin(), candidates.cend(),
                                         [this, wall](size_t i) { return m_reads[i].scrnID == wall; });
        const size_t last = candidates.back();
        const bool lastInWait = !m_reads[last].uncertain();
        for (size_t i : candidates)
            if (m_reads[i].uncertain())
                closed.insert(m_reads[i].serial);
        if (!oneWall) {
            verdict.kind = EVerdict::InDoubt;
            verdict.mendOk = std::none_of(candidates.cbegin(), candidates.cend(),
                                          [this](size_t i) { return m_reads[i].mend; });
            if (lastInWait)
                m_reads[last].maybeAnswered = true;
        } else {
            answered = candidates.front();
            if (lastInWait) {
                if (candidates.size() > 1)
                    m_reads[last].maybeAnswered = true; // it, or an uncertain one ahead
                else
                    answered = last;
            }
            // The reads of other walls still in their wait: if this was in
            // fact one of theirs, their own reply never comes.
            if (usable) {
                for (size_t i = last + 1; i < m_reads.size(); ++i)
                    if (m_reads[i].requestCode == request && m_reads[i].scrnID != wall)
                        m_reads[i].takenMeanwhile.push_back(wall);
            }
        }
    }
    if (answered != m_reads.size()) {
        verdict.kind = EVerdict::Answered;
        verdict.read = m_reads[answered];
        closed.insert(m_reads[answered].serial);
        m_lastClosedMend[request] = m_reads[answered].mend;
    }
    m_reads.erase(std::remove_if(m_reads.begin(), m_reads.end(),
                                 [&closed](const Read& read) { return closed.count(read.serial) > 0; }),
                  m_reads.end());
    return verdict;
}

CReadWatch::Verdict CReadWatch::verdictOf(int cmd, const void* pData, int res, bool consume)
{
    const quint64 notification = CParseBase::notificationSerial();
    if (m_decided && m_decided->notification == notification && m_decided->cmd == cmd
        && m_decided->pData == pData) {
        const Verdict verdict = m_decided->verdict;
        if (consume)
            m_decided.reset();
        return verdict;
    }
    const Verdict verdict = decide(cmd, pData, res);
    if (consume)
        m_decided.reset();
    else
        m_decided = Decided{notification, cmd, pData, verdict};
    return verdict;
}

std::optional<qint64> CReadWatch::answeredWall(int cmd, const void* pData, int res)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Verdict verdict = verdictOf(cmd, pData, res, false);
    if (verdict.kind != EVerdict::Answered || !isUsable(pData, res, CParseBase::replyUnreadable()))
        return std::nullopt;
    return verdict.read.scrnID;
}

int CReadWatch::noteFailure(const Key& key, int firstDelayMs, bool& warn)
{
    Outage& outage = m_outages[key];
    ++outage.failures;
    warn = !outage.warned;
    outage.warned = true;
    if (outage.retryArmed)
        return -1; // one attempt at a time, however many reads failed
    outage.retryArmed = true;
    if (outage.failures == 1)
        return firstDelayMs;
    int delayMs = kRetryFirstMs;
    for (int i = 1; i < outage.failures && delayMs < kRetryMaxMs; ++i)
        delayMs *= 2;
    return std::min(delayMs, kRetryMaxMs);
}

void CReadWatch::armRetry(const Key& key, int delayMs)
{
    QMetaObject::invokeMethod(
        this, [this, key, delayMs] { QTimer::singleShot(delayMs, this, [this, key] { retry(key); }); },
        Qt::QueuedConnection);
}

void CReadWatch::replied(int cmd, const void* pData, int res)
{
    const bool unreadable = CParseBase::replyUnreadable() || (pData != nullptr && res != 0);
    const bool usable = isUsable(pData, res, unreadable);
    std::vector<std::pair<Key, int>> retries; // (read, back-off)
    std::optional<Read> refused;
    bool warnRefused = false;
    bool answeredAfterOutage = false;
    bool mend = false;
    Verdict verdict;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cmd == host_disconnect_state) {
            // The link's return enters the current page again, which reads
            // everything it shows.
            m_reads.clear();
            m_outages.clear();
            m_newestWall.clear();
            m_lastClosedMend.clear();
            m_mendDue.clear();
            m_decided.reset();
            return;
        }
        verdict = verdictOf(cmd, pData, res, true);
        if (verdict.kind == EVerdict::Answered) {
            const Key key(verdict.read.requestCode, verdict.read.scrnID);
            if (usable) {
                const auto outage = m_outages.find(key);
                if (outage != m_outages.end()) {
                    answeredAfterOutage = outage->second.warned;
                    m_outages.erase(outage);
                }
            } else {
                refused = verdict.read;
                const int retryMs = noteFailure(key, kRetryFirstMs, warnRefused);
                if (retryMs >= 0)
                    retries.emplace_back(key, retryMs);
            }
        } else if (verdict.mendOk) {
            const int request = cmd - 10000;
            const bool asked = std::any_of(m_mendDue.cbegin(), m_mendDue.cend(),
                                           [request](const Key& key) { return key.first == request; });
            if (!asked) {
                m_mendDue.insert(Key(request, verdict.mendWall));
                mend = true;
            }
        }
        // The manager answers again: what it left unanswered is due again.
        // The read itself stays until a reply settles it or kLateReplyKeepMs,
        // so that its late reply is not taken for the answer of a later read.
        for (auto read = m_reads.begin(); read != m_reads.end();) {
            if (read->announced && read->age.hasExpired(kLateReplyKeepMs)) {
                read = m_reads.erase(read);
                continue;
            }
            if (read->timedOut && !read->announced) {
                read->announced = true;
                const Key key(read->requestCode, read->scrnID);
                if (m_outages.count(key) == 0) {
                    ++read; // its wall was left meanwhile: read when chosen again
                    continue;
                }
                bool warnedNow = false;
                const int retryMs = noteFailure(key, 0, warnedNow);
                if (retryMs >= 0)
                    retries.emplace_back(key, retryMs);
            }
            ++read;
        }
    }
    if (answeredAfterOutage)
        LOG_OUTPUT(2, "%s answered again", qPrintable(readName(verdict.read.requestCode, verdict.read.scrnID)));
    if (refused) {
        if (warnRefused) {
            const QString reason = unreadable ? QStringLiteral("answered with a body that cannot be read")
                                              : QStringLiteral("refused by the manager (result %1)").arg(res);
            LOG_OUTPUT(3,
                       "%s %s: the page keeps what it shows and reads it again every few seconds until it is "
                       "answered",
                       qPrintable(readName(refused->requestCode, refused->scrnID)), qPrintable(reason));
        }
        emit readRefused(refused->requestCode, refused->scrnID);
    }
    for (const auto& [key, retryMs] : retries)
        armRetry(key, retryMs);
    if (mend)
        emit readDue(cmd - 10000, verdict.mendWall);
}

void CReadWatch::retry(Key key)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_outages.find(key);
        if (it == m_outages.end() || !it->second.retryArmed)
            return; // answered meanwhile, the wall was left, or the link was lost
        it->second.retryArmed = false;
    }
    emit readDue(key.first, key.second);
}

void CReadWatch::expire(quint64 serial)
{
    Read read;
    bool warn = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_reads.begin();
        while (it != m_reads.end() && it->serial != serial)
            ++it;
        if (it == m_reads.end() || it->timedOut)
            return; // answered (or given up with the link)
        if (it->maybeAnswered) {
            // A reply that may have been its own came: nothing is missing.
            m_reads.erase(it);
            return;
        }
        it->timedOut = true;
        read = *it;
        Outage& outage = m_outages[Key(read.requestCode, read.scrnID)];
        warn = !outage.warned;
        outage.warned = true;
    }
    // A list taken meanwhile for another wall may have been this read's.
    for (qint64 wall : read.takenMeanwhile) {
        emit listInDoubt(read.requestCode, wall);
        emit readDue(read.requestCode, wall); // the page reads it if it shows it
    }
    if (!warn)
        return;
    if (read.scrnID != 0)
        LOG_OUTPUT(3,
                   "no answer to request %d for wall %lld within %d ms: the page keeps what it shows and reads it "
                   "again once the manager answers",
                   read.requestCode, static_cast<long long>(read.scrnID), read.timeoutMs);
    else
        LOG_OUTPUT(3,
                   "no answer to request %d within %d ms: the page keeps what it shows and reads it again once the "
                   "manager answers",
                   read.requestCode, read.timeoutMs);
}
