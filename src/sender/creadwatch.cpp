#include "creadwatch.h"

#include "cautosync.h"
#include "copenrequests.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "net/parse/cparsebase.h"
#include "net/parse/replyrecord.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QVector>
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

void CReadWatch::sent(int requestCode, qint64 scrnID, quint64 serial, int timeoutMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Read read;
        read.serial = serial;
        read.requestCode = requestCode;
        read.scrnID = scrnID;
        read.timeoutMs = timeoutMs;
        m_reads[serial] = read;
    }
    auto arm = [this, serial, timeoutMs] { QTimer::singleShot(timeoutMs, this, [this, serial] { expire(serial); }); };
    if (QThread::currentThread() == thread())
        arm();
    else
        QMetaObject::invokeMethod(this, arm, Qt::QueuedConnection);
}

void CReadWatch::cancel(quint64 serial)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reads.erase(serial);
}

void CReadWatch::wallShown(qint64 scrnID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shownWall = scrnID;
    // Walls left: their outages end (a later one is logged again), and no
    // attempt or read asked for of theirs is due any more.
    auto left = [scrnID](const Key& key) { return key.second != 0 && key.second != scrnID; };
    for (auto it = m_outages.begin(); it != m_outages.end();)
        it = left(it->first) ? m_outages.erase(it) : std::next(it);
}

bool CReadWatch::isShown(qint64 scrnID) const
{
    return scrnID == 0 || !m_shownWall || *m_shownWall == scrnID;
}

bool CReadWatch::continueOutage(const Key& key, Outage& outage, bool& warn)
{
    if (!isShown(key.second))
        return false; // left
    // A read of the wall in its wait tells by its own answer or expiry.
    if (std::any_of(m_reads.cbegin(), m_reads.cend(), [&key](const auto& entry) {
            const Read& read = entry.second;
            return read.requestCode == key.first && read.scrnID == key.second && !read.waitPassed;
        }))
        return false;
    outage.unanswered = true;
    warn = !outage.warned;
    outage.warned = true;
    if (outage.retryArmed)
        return false;
    outage.retryArmed = true;
    return true;
}

void CReadWatch::checkAttemptMade(Key key, quint64 outageId)
{
    bool warn = false;
    bool resume = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_outages.find(key);
        if (it == m_outages.end() || it->second.id != outageId)
            return; // answered or left, and perhaps failed again since: another outage
        resume = continueOutage(key, it->second, warn);
    }
    if (resume)
        retry(key, outageId);
}

CReadWatch::Outage& CReadWatch::outageLocked(const Key& key)
{
    const auto [it, begun] = m_outages.try_emplace(key);
    if (begun)
        it->second.id = ++m_lastOutageId;
    return it->second;
}

bool CReadWatch::isUsable(const void* pData, int res, bool unreadable)
{
    return pData != nullptr && res == 0 && !unreadable;
}

int CReadWatch::openReadCount(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(std::count_if(m_reads.cbegin(), m_reads.cend(),
                             [requestCode](const auto& entry) { return entry.second.requestCode == requestCode; }));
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
    return m_doubted.count(Key(requestCode, scrnID)) != 0;
}

bool CReadWatch::isIdle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [key, outage] : m_outages)
        if (outage.retryArmed)
            return false;
    for (const auto& [serial, read] : m_reads)
        if (!read.waitPassed)
            return false;
    return true;
}

void CReadWatch::setUnansweredPaceMs(int paceMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unansweredPaceMs = qMax(0, paceMs);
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
    const std::optional<COpenRequests::sAnswered> answered =
        COpenRequests::getInstance().answeredRequest(cmd, pData, res);
    if (!answered || !answered->pairedByWall || !answered->certain
        || !isUsable(pData, res, CParseBase::replyUnreadable()))
        return std::nullopt;
    const std::set<qint64> ids = listIds(cmd, pData);
    if (!ids.empty()) {
        // Another wall's list taken for this wall's read: kept for none.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (wallHoldingLocked(Key(answered->requestCode, answered->scrnID), ids) != 0)
            return std::nullopt;
    }
    return sAnswered{answered->scrnID, answered->serial};
}

std::set<qint64> CReadWatch::listIds(int cmd, const void* pData)
{
    std::set<qint64> ids;
    if (const auto* presets = recordOf<server_send2host_scrn_scenelist>(cmd, pData)) {
        for (const sScrnScene& scene : presets->vScrnScene)
            ids.insert(scene.sceneID);
    } else if (const auto* loops = recordOf<server_send2host_scrn_looplist>(cmd, pData)) {
        for (const sSceneLoop& loop : loops->vSceneLoop)
            ids.insert(loop.loopID);
    }
    ids.erase(0);
    return ids;
}

qint64 CReadWatch::wallHoldingLocked(const Key& key, const std::set<qint64>& ids) const
{
    for (const auto& [other, kept] : m_keptIds) {
        if (other.first != key.first || other.second == key.second)
            continue;
        for (const qint64 id : ids) {
            if (kept.count(id) != 0)
                return other.second;
        }
    }
    return 0;
}

quint64 CReadWatch::nextSerial() const
{
    return COpenRequests::getInstance().nextSerial();
}

void CReadWatch::armRetry(const Key& key, quint64 outageId, int delayMs)
{
    QMetaObject::invokeMethod(
        this,
        [this, key, outageId, delayMs] {
            QTimer::singleShot(delayMs, this, [this, key, outageId] { retry(key, outageId); });
        },
        Qt::QueuedConnection);
}

std::optional<QByteArray> CReadWatch::listDigest(int cmd, const void* pData)
{
    // Ids tell another wall's list (they are the manager's, unique); names and
    // members tell a later state of the wall's own list.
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

void CReadWatch::strayList(int cmd, const void* pData, int res, bool unreadable)
{
    // A list that answers no read (a copy, or one sent unasked) changes
    // nothing. But a list sent unasked while the shown wall's read was in
    // flight was taken as that read's answer (nothing in a list names its
    // wall), and the wall's own answer then comes as this one: when it
    // differs from what the wall keeps, what the wall keeps is in doubt
    // until its list, read once more, is answered. A copy equal to it asks
    // for nothing, nor does one that comes while the wall's list is in doubt
    // already: the read asked then settles it.
    if (!isUsable(pData, res, unreadable))
        return;
    const std::optional<QByteArray> digest = listDigest(cmd, pData);
    if (!digest)
        return;
    const int request = cmd - kReplyCodeOffset;
    qint64 wall = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_shownWall || *m_shownWall <= 0)
            return;
        const auto kept = m_keptLists.find(Key(request, *m_shownWall));
        if (kept == m_keptLists.end() || kept->second == *digest)
            return;
        wall = *m_shownWall;
        if (!m_doubted.insert(Key(request, wall)).second)
            return;
    }
    LOG_OUTPUT(2, "reply %d answers no read and differs from the list wall %lld keeps: its list is read again", cmd,
               static_cast<long long>(wall));
    emit readDue(request, wall);
}

void CReadWatch::replied(int cmd, const void* pData, int res)
{
    if (cmd == host_disconnect_state) {
        // The link's return enters the current page again, which reads
        // everything it shows.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reads.clear();
        m_outages.clear();
        m_keptLists.clear();
        m_keptIds.clear();
        m_doubted.clear();
        return;
    }
    const std::optional<COpenRequests::sAnswered> answered =
        COpenRequests::getInstance().answeredRequest(cmd, pData, res);
    const bool unreadable = CParseBase::replyUnreadable();
    if (!answered) {
        strayList(cmd, pData, res, unreadable);
        return;
    }
    if (!answered->pairedByWall)
        return; // not a read the watch follows
    // An answer taken as the oldest's only (it named no wall while several
    // were in flight) writes nothing: that wall is read again.
    const bool usable = isUsable(pData, res, unreadable) && answered->certain;
    const Key key(answered->requestCode, answered->scrnID);
    std::optional<int> retryMs;
    bool warnRefused = false;
    quint64 outageId = 0;
    bool answeredAfterOutage = false;
    qint64 otherWall = 0; // the wall that keeps an id of this list
    const std::set<qint64> ids = usable ? listIds(cmd, pData) : std::set<qint64>();
    std::vector<quint64> before; // reads of the wall asked before this one, still followed
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reads.erase(answered->serial);
        for (const auto& [serial, read] : m_reads) {
            if (serial < answered->serial && read.requestCode == key.first && read.scrnID == key.second)
                before.push_back(serial);
        }
    }
    if (usable && !before.empty()) {
        // Those the book gave up with their connection (a renewal, a loss)
        // will never be answered; this answer, to a read asked after them,
        // is the manager's word on the wall: they are read again for
        // nothing once their wait passes.
        COpenRequests& book = COpenRequests::getInstance();
        before.erase(
            std::remove_if(before.begin(), before.end(), [&book](quint64 serial) { return book.isOpen(serial); }),
            before.end());
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (usable) {
            for (quint64 serial : before)
                m_reads.erase(serial);
        }
        if (usable && !ids.empty())
            otherWall = wallHoldingLocked(key, ids);
        if (otherWall != 0) {
            // Which of the two is another wall's is not known: neither is
            // taken from until each wall's list is read again; the other
            // wall's ids are forgotten, so that this wall's own list, read
            // again, is kept.
            m_doubted.insert(key);
            m_doubted.insert(Key(key.first, otherWall));
            m_keptIds.erase(Key(key.first, otherWall));
        } else if (usable) {
            if (std::optional<QByteArray> digest = listDigest(cmd, pData)) {
                m_keptLists[key] = std::move(*digest);
                m_keptIds[key] = ids;
            }
            m_doubted.erase(key);
            const auto outage = m_outages.find(key);
            if (outage != m_outages.end()) {
                answeredAfterOutage = outage->second.warned;
                m_outages.erase(outage);
            }
        } else if (isShown(key.second)) {
            // A wall left is read when chosen again.
            Outage& outage = outageLocked(key);
            outageId = outage.id;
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
    if (otherWall != 0) {
        LOG_OUTPUT(3, "%s answered with a list holding an id of wall %lld's: kept for neither, read again",
                   qPrintable(readName(key.first, key.second)), static_cast<long long>(otherWall));
        emit readDue(key.first, key.second);
        return;
    }
    if (answeredAfterOutage)
        LOG_OUTPUT(2, "%s answered again", qPrintable(readName(key.first, key.second)));
    if (usable)
        return;
    if (warnRefused) {
        const QString reason = !answered->certain ? QStringLiteral("answered with no wall named")
                               : unreadable      ? QStringLiteral("answered with a body that cannot be read")
                                                 : QStringLiteral("refused by the manager (result %1)").arg(res);
        LOG_OUTPUT(3, "%s %s: the page keeps what it shows and reads it again after a pause until it is answered",
                   qPrintable(readName(key.first, key.second)), qPrintable(reason));
    }
    emit readRefused(key.first, key.second);
    if (retryMs)
        armRetry(key, outageId, *retryMs);
}

void CReadWatch::retry(Key key, quint64 outageId)
{
    bool unanswered = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_outages.find(key);
        if (it == m_outages.end() || it->second.id != outageId || !it->second.retryArmed)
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
    QTimer::singleShot(qMax(paceMs, 1), this, [this, key, outageId] { checkAttemptMade(key, outageId); });
}

void CReadWatch::expire(quint64 serial)
{
    Read read;
    bool warn = false;
    std::optional<int> retryMs;
    quint64 outageId = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_reads.find(serial);
        if (found == m_reads.end() || found->second.waitPassed)
            return; // answered, or given up with the link
        found->second.waitPassed = true;
        read = found->second;
        // A later read of the wall asked tells (its answer is
        // the manager's word on the wall); a wall left is read when chosen
        // again.
        const Key key(read.requestCode, read.scrnID);
        const bool later = std::any_of(m_reads.cbegin(), m_reads.cend(), [&read](const auto& entry) {
                                  return entry.second.requestCode == read.requestCode
                                         && entry.second.scrnID == read.scrnID && entry.first > read.serial;
                              });
        if (!later && isShown(read.scrnID)) {
            Outage& outage = outageLocked(key);
            outageId = outage.id;
            outage.unanswered = true;
            warn = !outage.warned;
            outage.warned = true;
            if (!outage.retryArmed) {
                outage.retryArmed = true;
                retryMs = qMax(0, m_unansweredPaceMs - read.timeoutMs);
            }
        }
        // Reads of this request that passed their wait long ago and that the
        // book gave up (their connection ended) are followed no more: at
        // most a few per request and wall stay.
        std::map<Key, int> kept;
        for (auto it = m_reads.rbegin(); it != m_reads.rend();) {
            const Key of(it->second.requestCode, it->second.scrnID);
            if (it->second.waitPassed && ++kept[of] > kKeptPassedReads)
                it = std::make_reverse_iterator(m_reads.erase(std::next(it).base()));
            else
                ++it;
        }
    }
    if (retryMs)
        QTimer::singleShot(*retryMs, this,
                           [this, key = Key(read.requestCode, read.scrnID), outageId] { retry(key, outageId); });
    if (!warn)
        return;
    LOG_OUTPUT(3, "no answer to %s within %d ms: the page keeps what it shows and reads it again every %d ms until it "
                  "is answered",
               qPrintable(readName(read.requestCode, read.scrnID)), read.timeoutMs, m_unansweredPaceMs);
}
