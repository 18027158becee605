#include "creadwatch.h"

#include "cautosync.h"
#include "copenrequests.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "net/parse/cparsebase.h"
#include "net/parse/replyrecord.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QThread>
#include <QTimer>
#include <QVector>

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

quint64 CReadWatch::sent(int requestCode, qint64 scrnID, int timeoutMs)
{
    quint64 serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Lane& lane = m_lanes[requestCode];
        if (!namesItsWall(requestCode)) {
            // Another wall's read in its wait: a reply coming now could not
            // be told from its reply. This one goes once that one settles.
            const bool otherInWait = std::any_of(lane.open.cbegin(), lane.open.cend(), [scrnID](const Read& read) {
                return read.inWait() && read.scrnID != scrnID;
            });
            if (otherInWait) {
                lane.heldBack = scrnID; // the latest ask wins
                return 0;
            }
            if (lane.heldBack == scrnID)
                lane.heldBack.reset();
        }
        serial = m_nextSerial++;
        Read read;
        read.serial = serial;
        read.requestCode = requestCode;
        read.scrnID = scrnID;
        read.timeoutMs = timeoutMs;
        m_asked.erase(Key(requestCode, scrnID));
        m_lastWaitMs = timeoutMs;
        lane.newestWall = scrnID;
        lane.open.push_back(read);
        // A long outage adds one read per attempt; the oldest have long been
        // given up by the manager. Bounded as the book of open requests.
        while (int(lane.open.size()) > COpenRequests::kLateAnswerKeepCount)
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
    int request = 0;
    std::optional<qint64> heldBack;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& [code, lane] : m_lanes) {
            const auto it = std::find_if(lane.open.begin(), lane.open.end(),
                                         [serial](const Read& read) { return read.serial == serial; });
            if (it != lane.open.end()) {
                lane.open.erase(it);
                request = code;
                heldBack = takeHeldBack(lane);
                break;
            }
        }
    }
    if (heldBack)
        emit readDue(request, *heldBack);
}

void CReadWatch::wallShown(qint64 scrnID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shownWall = scrnID;
    // Walls left: their outages end (a later one is logged again), and no
    // attempt or read asked for of theirs is due any more. A list in doubt
    // stays so: the wall's lists are read when it is shown again.
    auto left = [scrnID](const Key& key) { return key.second != 0 && key.second != scrnID; };
    for (auto it = m_outages.begin(); it != m_outages.end();)
        it = left(it->first) ? m_outages.erase(it) : std::next(it);
    for (auto it = m_asked.begin(); it != m_asked.end();)
        it = left(it->first) ? m_asked.erase(it) : std::next(it);
    for (auto it = m_strayWarned.begin(); it != m_strayWarned.end();)
        it = left(*it) ? m_strayWarned.erase(it) : std::next(it);
}

bool CReadWatch::isShown(qint64 scrnID) const
{
    return scrnID == 0 || !m_shownWall || *m_shownWall == scrnID;
}

bool CReadWatch::askRead(const Key& key, std::vector<Ask>& asks)
{
    if (!isShown(key.second) || m_asked.count(key) > 0)
        return false;
    const auto outage = m_outages.find(key);
    if (outage != m_outages.end() && outage->second.retryArmed)
        return false; // its next attempt comes anyway
    const quint64 token = m_nextAskToken++;
    m_asked[key] = token;
    asks.push_back(Ask{key, token});
    return true;
}

void CReadWatch::armForget(const std::vector<Ask>& asks)
{
    if (asks.empty())
        return;
    int waitMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        waitMs = m_askWaitMs.value_or(m_lastWaitMs);
    }
    QMetaObject::invokeMethod(
        this,
        [this, asks, waitMs] {
            for (const Ask& ask : asks)
                QTimer::singleShot(waitMs, this, [this, ask] { forgetAsk(ask.key, ask.token); });
        },
        Qt::QueuedConnection);
}

bool CReadWatch::continueOutage(const Key& key, bool& warn)
{
    const auto lane = m_lanes.find(key.first);
    if (lane == m_lanes.end() || !isShown(key.second) || m_asked.count(key) > 0 || lane->second.heldBack == key.second)
        return false; // given up with the link, left, or asked for again
    // A read of the wall in its wait tells by its own answer or expiry.
    if (std::any_of(lane->second.open.cbegin(), lane->second.open.cend(),
                    [&key](const Read& open) { return open.scrnID == key.second && open.inWait(); }))
        return false;
    Outage& outage = m_outages[key];
    outage.unanswered = true;
    warn = !outage.warned;
    outage.warned = true;
    if (outage.retryArmed)
        return false;
    outage.retryArmed = true;
    return true;
}

void CReadWatch::forgetAsk(Key key, quint64 token)
{
    bool warn = false;
    bool resume = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_asked.find(key);
        if (it == m_asked.end() || it->second != token)
            return; // made, asked again, or left
        m_asked.erase(it);
        resume = continueOutage(key, warn);
    }
    if (warn)
        LOG_OUTPUT(3, "%s asked for and not made: it is read again until it is answered",
                   qPrintable(readName(key.first, key.second)));
    if (resume)
        retry(key);
}

void CReadWatch::checkAttemptMade(Key key)
{
    bool warn = false;
    bool resume = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_outages.count(key) == 0)
            return; // answered, or left
        resume = continueOutage(key, warn);
    }
    if (resume)
        retry(key);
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

std::optional<QByteArray> CReadWatch::listDigest(int cmd, const void* pData)
{
    // Ids tell another wall's list (they are the manager's, unique); names and
    // members tell a later state of the wall's own list, such as the answer of
    // its later read after an earlier one settled both.
    QByteArray digest;
    QDataStream out(&digest, QIODevice::WriteOnly);
    if (const auto* presets = recordOf<server_send2host_scrn_scenelist>(cmd, pData)) {
        out << quint32(presets->vScrnScene.size());
        for (const sScrnScene& scene : presets->vScrnScene)
            out << scene.sceneID << QByteArray::fromStdString(scene.name);
        for (const sSceneGroup& group : presets->vSceneGroup)
            out << group.groupID << QByteArray::fromStdString(group.groupName)
                << QVector<qint64>(group.vSceneID.begin(), group.vSceneID.end());
    } else if (const auto* loops = recordOf<server_send2host_scrn_looplist>(cmd, pData)) {
        for (const sSceneLoop& loop : loops->vSceneLoop)
            out << loop.loopID << QByteArray::fromStdString(loop.name) << qint32(loop.speed)
                << QVector<qint64>(loop.vSceneID.begin(), loop.vSceneID.end());
    } else {
        return std::nullopt;
    }
    return digest;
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
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inDoubt.count(Key(requestCode, scrnID)) > 0;
}

bool CReadWatch::isIdle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_asked.empty())
        return false;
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

void CReadWatch::setAskWaitMs(int waitMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (waitMs < 0)
        m_askWaitMs.reset();
    else
        m_askWaitMs = waitMs;
}

CReadWatch::Verdict CReadWatch::decide(int cmd, const void* pData, int res, std::optional<quint64> earliest)
{
    Verdict verdict;
    const auto found = m_lanes.find(cmd - 10000);
    if (found == m_lanes.end())
        return verdict; // no read of that request was ever watched
    Lane& lane = found->second;

    // Replies of a request come in the order of its reads, whatever their
    // walls: this one answers the oldest read still open in the book of
    // open requests, or (that one dropped) a later one, whatever the
    // verdict below, which settles reads by wall.
    verdict.earliestSerial = earliest.value_or(0);

    std::deque<Read>& open = lane.open;
    const bool usable = isUsable(pData, res, CParseBase::replyUnreadable());
    // Closes the reads ahead of the first read of `wall`, dropped (its reply
    // comes in order, after theirs). A usable answer settles every read of
    // `wall`: it is the manager's word on the wall after all of them were
    // made. A refusal settles the first only: a later one may yet be answered.
    auto answer = [&verdict, &open, usable](qint64 wall) {
        const auto first = std::find_if(open.begin(), open.end(), [wall](const Read& read) { return read.scrnID == wall; });
        for (auto it = open.begin(); it != first; ++it)
            verdict.dueWalls.push_back(it->scrnID);
        verdict.kind = EVerdict::Answered;
        verdict.read = *first;
        open.erase(open.begin(), first + 1);
        if (usable)
            open.erase(std::remove_if(open.begin(), open.end(), [wall](const Read& read) { return read.scrnID == wall; }),
                       open.end());
    };

    // Only a usable record may name the wall; a refusal or a placeholder
    // answers like a list.
    const qint64 named = usable ? wallOf(cmd, pData).value_or(0) : 0;
    if (named > 0) {
        // No read of it open: kept for its wall all the same.
        if (std::any_of(open.cbegin(), open.cend(), [named](const Read& read) { return read.scrnID == named; }))
            answer(named);
        return verdict;
    }
    if (open.empty())
        return verdict; // a copy, a late answer, or a list sent unasked
    const qint64 newest = open.back().scrnID;
    if (std::all_of(open.cbegin(), open.cend(), [newest](const Read& read) { return read.scrnID == newest; })) {
        answer(newest);
        return verdict;
    }
    // It answers one of the open reads: those ahead of the newest are closed
    // either way. The newest stays open (its own reply may still come) and
    // is read again, behind which the next reply is certain.
    for (auto it = open.begin(); it != open.end() - 1; ++it)
        verdict.dueWalls.push_back(it->scrnID);
    open.erase(open.begin(), open.end() - 1);
    verdict.kind = EVerdict::InDoubt;
    verdict.mendWall = newest;
    return verdict;
}

CReadWatch::Verdict CReadWatch::verdictOf(int cmd, const void* pData, int res, bool consume,
                                          std::optional<quint64> earliest)
{
    const quint64 notification = CParseBase::notificationSerial();
    if (m_decided && m_decided->notification == notification && m_decided->cmd == cmd
        && m_decided->pData == pData) {
        const Verdict verdict = m_decided->verdict;
        if (consume)
            m_decided.reset();
        return verdict;
    }
    const Verdict verdict = decide(cmd, pData, res, earliest);
    if (consume)
        m_decided.reset();
    else
        m_decided = Decided{notification, cmd, pData, verdict};
    return verdict;
}

std::optional<qint64> CReadWatch::answeredWall(int cmd, const void* pData, int res)
{
    const std::optional<sAnswered> answered = answeredRead(cmd, pData, res);
    if (!answered)
        return std::nullopt;
    return answered->scrnID;
}

std::optional<CReadWatch::sAnswered> CReadWatch::answeredRead(int cmd, const void* pData, int res)
{
    // Asked before the lock: no lock is held while calling out.
    const std::optional<quint64> earliest = COpenRequests::getInstance().earliestAnswerable(cmd);
    std::lock_guard<std::mutex> lock(m_mutex);
    const Verdict verdict = verdictOf(cmd, pData, res, false, earliest);
    if (verdict.kind != EVerdict::Answered || !isUsable(pData, res, CParseBase::replyUnreadable()))
        return std::nullopt;
    // The reply may be the late one of a read that an earlier reply settled
    // with its wall's others: its serial is the book's, never the verdict's
    // read's.
    return sAnswered{verdict.read.scrnID, verdict.earliestSerial};
}

quint64 CReadWatch::nextSerial() const
{
    return COpenRequests::getInstance().nextSerial();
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
    Verdict verdict;
    bool mend = false;          // the newest wall is read again: the reply's wall was not certain
    bool warnStray = false;     // a list that answered no read, first of its outage
    std::optional<qint64> doubted; // the wall whose list it put in doubt, read again
    std::vector<qint64> readsDue;  // by the page, each once
    std::vector<Ask> asks;         // forgotten unless made within their wait
    const std::optional<quint64> earliest =
        cmd == host_disconnect_state ? std::nullopt : COpenRequests::getInstance().earliestAnswerable(cmd);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cmd == host_disconnect_state) {
            // The link's return enters the current page again, which reads
            // everything it shows.
            m_lanes.clear();
            m_outages.clear();
            m_asked.clear();
            m_keptLists.clear();
            m_inDoubt.clear();
            m_strayWarned.clear();
            m_decided.reset();
            return;
        }
        verdict = verdictOf(cmd, pData, res, true, earliest);
        const auto lane = m_lanes.find(request);
        if (lane == m_lanes.end())
            return;
        const Key key(request, verdict.read.scrnID);
        if (verdict.kind == EVerdict::Answered && usable) {
            const auto outage = m_outages.find(key);
            if (outage != m_outages.end()) {
                answeredAfterOutage = outage->second.warned;
                m_outages.erase(outage);
            }
            if (std::optional<QByteArray> digest = listDigest(cmd, pData)) {
                m_keptLists[key] = std::move(*digest);
                m_inDoubt.erase(key);
            }
        } else if (verdict.kind == EVerdict::Answered) {
            refused = true;
            // A wall left is read when chosen again.
            if (isShown(key.second)) {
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
        } else if (verdict.kind == EVerdict::Unasked && usable) {
            // A list that answers no read (a copy, a late answer, one sent
            // unasked) is kept for no wall. The shown wall may have kept
            // another wall's list, taken for its read's answer, when this
            // one differs from it: then its list is in doubt and read once.
            // One equal to it changes nothing, so a manager answering every
            // list twice starts no read, and a read's copy never another; a
            // wall that kept no list yet has nothing to doubt.
            const qint64 wall = m_shownWall.value_or(lane->second.newestWall);
            const std::optional<QByteArray> digest = listDigest(cmd, pData);
            if (digest && wall > 0) {
                const Key shown(request, wall);
                warnStray = m_strayWarned.insert(shown).second;
                const auto kept = m_keptLists.find(shown);
                if (kept != m_keptLists.end() && kept->second != *digest) {
                    m_inDoubt.insert(shown);
                    if (askRead(shown, asks))
                        doubted = wall;
                }
            }
        }
        // Reads the page makes again, each once: the newest wall behind a
        // reply that is not certain, then the shown walls of reads closed
        // unanswered.
        if (verdict.mendWall && askRead(Key(request, *verdict.mendWall), asks)) {
            mend = true;
            readsDue.push_back(*verdict.mendWall);
        }
        for (qint64 wall : verdict.dueWalls)
            if (askRead(Key(request, wall), asks))
                readsDue.push_back(wall);
        if (doubted)
            readsDue.push_back(*doubted);
        const std::optional<qint64> heldBack = takeHeldBack(lane->second);
        if (heldBack && std::find(readsDue.begin(), readsDue.end(), *heldBack) == readsDue.end())
            readsDue.push_back(*heldBack);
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
    if (warnStray)
        LOG_OUTPUT(3, "reply %d answers no open read (a copy, a late answer or a list sent unasked): it is kept for no "
                      "wall; a list that differs from the shown wall's has it read again",
                   cmd);
    if (mend)
        LOG_OUTPUT(2, "reply %d answers no wall for sure: %s is read again", cmd,
                   qPrintable(readName(request, readsDue.front())));
    if (doubted)
        LOG_OUTPUT(2, "reply %d answers no open read and differs from the list wall %lld keeps: its list is read again",
                   cmd, static_cast<long long>(*doubted));
    armForget(asks);
    for (qint64 wall : readsDue)
        emit readDue(request, wall);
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
    // An attempt the page does not make (it was busy, or dropped it) must
    // not end the outage's attempts.
    int paceMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        paceMs = m_unansweredPaceMs;
    }
    QTimer::singleShot(qMax(paceMs, 1), this, [this, key] { checkAttemptMade(key); });
}

void CReadWatch::expire(quint64 serial)
{
    Read read;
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
        read = *found;
        heldBack = takeHeldBack(*lane);
        // A later read of the wall that is open or asked for tells (a
        // reply of the wall settles them all); a wall left, or one whose
        // read another wall's waited for, is read when chosen again.
        const Key key(read.requestCode, read.scrnID);
        const bool later = m_asked.count(key) > 0
                           || std::any_of(lane->open.cbegin(), lane->open.cend(), [&read](const Read& open) {
                                  return open.scrnID == read.scrnID && open.serial > read.serial;
                              });
        if (!later && isShown(read.scrnID) && !(heldBack && *heldBack != read.scrnID)) {
            Outage& outage = m_outages[key];
            outage.unanswered = true;
            warn = !outage.warned;
            outage.warned = true;
            if (!outage.retryArmed) {
                outage.retryArmed = true;
                retryMs = qMax(0, m_unansweredPaceMs - read.timeoutMs);
            }
        }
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
