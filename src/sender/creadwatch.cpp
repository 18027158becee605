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

CReadWatch* CReadWatch::getInstance()
{
    static CReadWatch* instance = [] {
        // Replies reach the watch through the sync observer, which the
        // waiter registers when it is made.
        CAutoSync::getInstance();
        auto* watch = new CReadWatch; // never destroyed
        // Its waits run on the GUI thread, whichever thread asked first.
        if (QCoreApplication* app = QCoreApplication::instance())
            watch->moveToThread(app->thread());
        return watch;
    }();
    return instance;
}

namespace {

// "request 1502 for wall 12", or "request 1554" for a read of no wall.
QString readName(int requestCode, qint64 scrnID)
{
    return scrnID != 0 ? QStringLiteral("request %1 for wall %2").arg(requestCode).arg(scrnID)
                       : QStringLiteral("request %1").arg(requestCode);
}

} // namespace

quint64 CReadWatch::sent(int requestCode, qint64 scrnID, int timeoutMs, EKind kind)
{
    quint64 serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Lane& lane = m_lanes[requestCode];
        lane.command = kind == EKind::Command;
        if (!lane.command && !namesItsWall(requestCode)) {
            // Another wall's read in its wait: a reply coming now could not
            // be told from its reply. This one goes once that one settles.
            const bool otherInWait = std::any_of(lane.open.cbegin(), lane.open.cend(), [scrnID](const Read& read) {
                return read.inWait() && read.scrnID != scrnID;
            });
            if (otherInWait) {
                lane.heldBack = scrnID;
                return 0;
            }
            lane.heldBack.reset(); // the latest ask wins
        }
        serial = m_nextSerial++;
        Read read;
        read.serial = serial;
        read.requestCode = requestCode;
        read.scrnID = scrnID;
        read.timeoutMs = timeoutMs;
        read.mend = m_mendDue.erase(Key(requestCode, scrnID)) > 0;
        lane.newestWall = scrnID;
        lane.open.push_back(read);
        // A long outage adds one read per attempt; the oldest have long been
        // given up by the manager.
        while (int(lane.open.size()) > kMaxOpenReads)
            lane.open.pop_front();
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
    for (auto& [request, lane] : m_lanes) {
        const auto it = std::find_if(lane.open.begin(), lane.open.end(),
                                     [serial](const Read& read) { return read.serial == serial; });
        if (it != lane.open.end()) {
            lane.open.erase(it);
            return;
        }
    }
}

void CReadWatch::wallShown(qint64 scrnID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shownWall = scrnID;
    // Walls left: their outages end (a later one is logged again), and no
    // attempt or mending read of theirs is due any more.
    for (auto it = m_outages.begin(); it != m_outages.end();)
        it = it->first.second != 0 && it->first.second != scrnID ? m_outages.erase(it) : std::next(it);
    for (auto it = m_mendDue.begin(); it != m_mendDue.end();)
        it = it->second != 0 && it->second != scrnID ? m_mendDue.erase(it) : std::next(it);
}

bool CReadWatch::isShown(qint64 scrnID) const
{
    return scrnID == 0 || !m_shownWall || *m_shownWall == scrnID;
}

bool CReadWatch::namesItsWall(int requestCode)
{
    return requestCode == host_get_onescrn || requestCode == host_get_curscrn_osd_usedInfo
           || requestCode == host_get_curscrn_curbgpic_enable;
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

std::optional<qint64> CReadWatch::openReadWall(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto lane = m_lanes.find(requestCode);
    if (lane == m_lanes.end() || lane->second.open.empty())
        return std::nullopt;
    return lane->second.open.front().scrnID;
}

int CReadWatch::openReadCount(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto lane = m_lanes.find(requestCode);
    return lane == m_lanes.end() ? 0 : int(lane->second.open.size());
}

bool CReadWatch::isRetryPending(int requestCode, qint64 scrnID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_outages.find(Key(requestCode, scrnID));
    return it != m_outages.end() && it->second.retryArmed;
}

bool CReadWatch::listInDoubt(int requestCode, qint64 scrnID) const
{
    Q_UNUSED(requestCode);
    Q_UNUSED(scrnID);
    return false;
}

bool CReadWatch::isIdle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [key, outage] : m_outages)
        if (outage.retryArmed)
            return false;
    for (const auto& [request, lane] : m_lanes) {
        if (lane.heldBack)
            return false;
        for (const Read& read : lane.open)
            if (read.inWait())
                return false;
    }
    return true;
}

void CReadWatch::setUnansweredPaceMs(int paceMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unansweredPaceMs = qMax(0, paceMs);
}

CReadWatch::Verdict CReadWatch::decideCommand(Lane& lane)
{
    Verdict verdict;
    if (lane.open.empty())
        return verdict;
    const qint64 wall = lane.open.front().scrnID;
    const bool oneWall = std::all_of(lane.open.cbegin(), lane.open.cend(),
                                     [wall](const Read& read) { return read.scrnID == wall; });
    // A request whose wait passed may have been dropped or be answered late:
    // with a later one open, which one this answers is not known.
    const bool afterOneLost = lane.open.size() > 1 && lane.open.front().told;
    if (oneWall && !afterOneLost) {
        // One wall's requests (a stop and the next start): in order. Were one
        // dropped, the last of them finds no answer of its own within its
        // wait, and the wall's description settles them all.
        verdict.kind = EVerdict::Answered;
        verdict.read = lane.open.front();
        lane.open.pop_front();
        return verdict;
    }
    // Requests of different walls, any of which may have been dropped, or
    // requests behind one whose wait passed: which one this answers is not
    // known, so none is taken for answered, and the lane starts afresh.
    verdict.kind = EVerdict::InDoubt;
    verdict.settled.assign(lane.open.begin(), lane.open.end());
    lane.open.clear();
    return verdict;
}

CReadWatch::Verdict CReadWatch::decide(int cmd, const void* pData, int res)
{
    Verdict verdict;
    const auto found = m_lanes.find(cmd - 10000);
    if (found == m_lanes.end())
        return verdict; // no read of that request was ever watched
    Lane& lane = found->second;
    if (lane.command)
        return decideCommand(lane);

    std::deque<Read>& open = lane.open;
    // Closes the reads ahead of `answered`: dropped, or answered before.
    auto closeAhead = [&verdict, &open](size_t answered) {
        for (size_t i = 0; i < answered; ++i)
            if (open[i].scrnID != open[answered].scrnID && !open[i].maybeAnswered)
                verdict.dueWalls.push_back(open[i].scrnID);
        open.erase(open.begin(), open.begin() + std::ptrdiff_t(answered));
    };

    const bool usable = isUsable(pData, res, CParseBase::replyUnreadable());
    // Only a usable record may name the wall; a refusal or a placeholder
    // answers like a list.
    const qint64 named = usable ? wallOf(cmd, pData).value_or(0) : 0;
    if (named > 0) {
        const auto it = std::find_if(open.begin(), open.end(), [named](const Read& read) { return read.scrnID == named; });
        if (it == open.end())
            return verdict; // names its wall: kept for it, whichever read it answers
        const size_t answered = size_t(it - open.begin());
        closeAhead(answered);
        verdict.kind = EVerdict::Answered;
        verdict.read = open.front();
        lane.lastClosedMend = open.front().mend;
        open.pop_front();
        return verdict;
    }
    if (open.empty()) {
        // A duplicate, or the late answer of a read given up with the link:
        // whichever wall it was, the newest is read again, once per read.
        if (!lane.lastClosedMend)
            verdict.mendWall = lane.newestWall;
        return verdict;
    }
    const qint64 last = open.back().scrnID;
    const bool oneWall = std::all_of(open.cbegin(), open.cend(), [last](const Read& read) { return read.scrnID == last; });
    const bool alone = open.size() == 1;
    // It answers one of the open reads: those ahead of the newest are settled
    // either way. The newest is answered when it was the only one; otherwise
    // its own reply may still come, and it stays open.
    closeAhead(open.size() - 1);
    if (oneWall) {
        verdict.kind = EVerdict::Answered;
        verdict.read = open.back();
        if (alone) {
            lane.lastClosedMend = open.back().mend;
            open.pop_back();
        } else {
            open.back().maybeAnswered = true;
        }
        return verdict;
    }
    verdict.kind = EVerdict::InDoubt;
    Read& newest = open.back();
    // Its reply, if this was not it, is certain: nothing else is open.
    if (!newest.maybeAnswered && !newest.mend)
        verdict.mendWall = newest.scrnID;
    newest.maybeAnswered = true;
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

std::optional<qint64> CReadWatch::takeHeldBack(Lane& lane)
{
    // Nothing of the request in its wait any more: the read held back goes.
    const bool inWait = std::any_of(lane.open.cbegin(), lane.open.cend(), [](const Read& read) { return read.inWait(); });
    std::optional<qint64> heldBack;
    if (!inWait)
        heldBack.swap(lane.heldBack);
    return heldBack;
}

void CReadWatch::armRetry(const Key& key, int delayMs)
{
    QMetaObject::invokeMethod(
        this, [this, key, delayMs] { QTimer::singleShot(delayMs, this, [this, key] { retry(key); }); },
        Qt::QueuedConnection);
}

void CReadWatch::replied(int cmd, const void* pData, int res)
{
    const bool unreadable = CParseBase::replyUnreadable();
    const bool usable = isUsable(pData, res, unreadable);
    const int request = cmd - 10000;
    std::optional<int> retryMs;
    bool refused = false;
    bool warnRefused = false;
    bool answeredAfterOutage = false;
    bool command = false;
    std::optional<qint64> heldBack;
    Verdict verdict;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cmd == host_disconnect_state) {
            // The link's return enters the current page again, which reads
            // everything it shows.
            m_lanes.clear();
            m_outages.clear();
            m_mendDue.clear();
            m_decided.reset();
            return;
        }
        verdict = verdictOf(cmd, pData, res, true);
        const auto lane = m_lanes.find(request);
        if (lane == m_lanes.end())
            return;
        command = lane->second.command;
        if (command) {
            // Told once: a command whose wait passed was settled already.
            if (verdict.kind == EVerdict::Answered && verdict.read.told)
                verdict.kind = EVerdict::Unasked;
            verdict.settled.erase(std::remove_if(verdict.settled.begin(), verdict.settled.end(),
                                                 [](const Read& read) { return read.told; }),
                                  verdict.settled.end());
        } else {
            if (verdict.kind == EVerdict::Answered) {
                const Key key(verdict.read.requestCode, verdict.read.scrnID);
                if (usable) {
                    const auto outage = m_outages.find(key);
                    if (outage != m_outages.end()) {
                        answeredAfterOutage = outage->second.warned;
                        m_outages.erase(outage);
                    }
                } else {
                    refused = true;
                    Outage& outage = m_outages[key];
                    outage.unanswered = false;
                    warnRefused = !outage.warned;
                    outage.warned = true;
                    if (!outage.retryArmed) {
                        outage.retryArmed = true;
                        int delayMs = kRetryFirstMs;
                        for (int i = 0; i < outage.refusals && delayMs < kRetryMaxMs; ++i)
                            delayMs *= 2;
                        retryMs = std::min(delayMs, kRetryMaxMs);
                    }
                    ++outage.refusals;
                }
            }
            // Reads closed unanswered matter only for the wall shown.
            verdict.dueWalls.erase(std::remove_if(verdict.dueWalls.begin(), verdict.dueWalls.end(),
                                                  [this](qint64 wall) { return !isShown(wall); }),
                                   verdict.dueWalls.end());
            std::sort(verdict.dueWalls.begin(), verdict.dueWalls.end());
            verdict.dueWalls.erase(std::unique(verdict.dueWalls.begin(), verdict.dueWalls.end()),
                                   verdict.dueWalls.end());
            if (verdict.mendWall) {
                if (!isShown(*verdict.mendWall))
                    verdict.mendWall.reset();
                else
                    m_mendDue.insert(Key(request, *verdict.mendWall));
            }
            heldBack = takeHeldBack(lane->second);
        }
    }
    if (command) {
        if (verdict.kind == EVerdict::Answered) {
            if (unreadable || pData == nullptr)
                emit commandUnsettled(request, verdict.read.scrnID, verdict.read.serial);
            else
                emit commandAnswered(request, verdict.read.scrnID, verdict.read.serial, res);
        } else if (verdict.kind == EVerdict::InDoubt) {
            LOG_OUTPUT(3, "reply %d (result %d) may answer any of %d open requests: their walls are read again", cmd,
                       res, int(verdict.settled.size()));
            for (const Read& read : verdict.settled)
                emit commandUnsettled(request, read.scrnID, read.serial);
        }
        return;
    }
    if (answeredAfterOutage)
        LOG_OUTPUT(2, "%s answered again", qPrintable(readName(verdict.read.requestCode, verdict.read.scrnID)));
    if (refused) {
        if (warnRefused) {
            const QString reason = unreadable ? QStringLiteral("answered with a body that cannot be read")
                                              : QStringLiteral("refused by the manager (result %1)").arg(res);
            LOG_OUTPUT(3,
                       "%s %s: the page keeps what it shows and reads it again after a pause until it is answered",
                       qPrintable(readName(verdict.read.requestCode, verdict.read.scrnID)), qPrintable(reason));
        }
        emit readRefused(verdict.read.requestCode, verdict.read.scrnID);
        if (retryMs)
            armRetry(Key(verdict.read.requestCode, verdict.read.scrnID), *retryMs);
    }
    if (verdict.mendWall) {
        LOG_OUTPUT(2, "reply %d answers no wall for sure: %s is read again", cmd,
                   qPrintable(readName(request, *verdict.mendWall)));
        emit readDue(request, *verdict.mendWall);
    }
    for (qint64 wall : verdict.dueWalls)
        if (wall != verdict.mendWall.value_or(-1))
            emit readDue(request, wall); // the page reads it if it shows it
    if (heldBack && (!verdict.mendWall || *heldBack != *verdict.mendWall))
        emit readDue(request, *heldBack);
}

void CReadWatch::retry(Key key)
{
    bool unanswered = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_outages.find(key);
        if (it == m_outages.end() || !it->second.retryArmed)
            return; // answered meanwhile, the wall was left, or the link was lost
        it->second.retryArmed = false;
        unanswered = it->second.unanswered;
    }
    if (unanswered)
        emit readUnanswered(key.first, key.second);
    emit readDue(key.first, key.second);
}

void CReadWatch::expire(quint64 serial)
{
    Read read;
    bool command = false;
    bool warn = false;
    std::optional<int> retryMs;
    std::optional<qint64> heldBack;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Lane* lane = nullptr;
        Read* found = nullptr;
        for (auto& [request, candidate] : m_lanes) {
            for (Read& open : candidate.open) {
                if (open.serial == serial) {
                    lane = &candidate;
                    found = &open;
                }
            }
        }
        if (!found || found->waitPassed)
            return; // answered, or given up with the link
        found->waitPassed = true;
        command = lane->command;
        if (command) {
            found->told = true;
            read = *found;
        } else {
            read = *found;
            heldBack = takeHeldBack(*lane);
            // A reply that may have been its own came; a wall left is read
            // when chosen again.
            if (!read.maybeAnswered && isShown(read.scrnID)
                && !(heldBack && *heldBack != read.scrnID)) {
                Outage& outage = m_outages[Key(read.requestCode, read.scrnID)];
                outage.unanswered = true;
                warn = !outage.warned;
                outage.warned = true;
                if (!outage.retryArmed) {
                    outage.retryArmed = true;
                    retryMs = qMax(0, m_unansweredPaceMs - read.timeoutMs);
                }
            }
        }
    }
    if (command) {
        LOG_OUTPUT(3, "no answer to request %d for wall %lld within %d ms: the wall is read again", read.requestCode,
                   static_cast<long long>(read.scrnID), read.timeoutMs);
        emit commandUnsettled(read.requestCode, read.scrnID, read.serial);
        return;
    }
    if (heldBack)
        emit readDue(read.requestCode, *heldBack);
    if (retryMs)
        QTimer::singleShot(*retryMs, this, [this, key = Key(read.requestCode, read.scrnID)] { retry(key); });
    if (!warn)
        return;
    LOG_OUTPUT(3, "no answer to %s within %d ms: the page keeps what it shows and reads it again every %d ms until it "
                  "is answered",
               qPrintable(readName(read.requestCode, read.scrnID)), read.timeoutMs, m_unansweredPaceMs);
}
