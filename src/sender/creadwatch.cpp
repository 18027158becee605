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
        Read read{serial, requestCode, scrnID, timeoutMs, false, false, QElapsedTimer()};
        read.age.start();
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

namespace {

// "request 1502 for wall 12", or "request 1554" for a read of no wall.
QString readName(int requestCode, qint64 scrnID)
{
    return scrnID != 0 ? QStringLiteral("request %1 for wall %2").arg(requestCode).arg(scrnID)
                       : QStringLiteral("request %1").arg(requestCode);
}

} // namespace

std::deque<CReadWatch::Read>::const_iterator CReadWatch::oldestRead(int requestCode) const
{
    return std::find_if(m_reads.cbegin(), m_reads.cend(),
                        [requestCode](const Read& read) { return read.requestCode == requestCode; });
}

std::optional<qint64> CReadWatch::openReadWall(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = oldestRead(requestCode);
    if (it == m_reads.cend())
        return std::nullopt;
    return it->scrnID;
}

bool CReadWatch::isRetryPending(int requestCode, qint64 scrnID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_outages.find(Key(requestCode, scrnID));
    return it != m_outages.end() && it->second.retryArmed;
}

int CReadWatch::noteRefusal(const Read& read, bool& warn)
{
    Outage& outage = m_outages[Key(read.requestCode, read.scrnID)];
    warn = ++outage.refusals == 1;
    if (outage.retryArmed)
        return -1; // one attempt at a time, however many reads were refused
    outage.retryArmed = true;
    int delayMs = kRetryFirstMs;
    for (int i = 1; i < outage.refusals && delayMs < kRetryMaxMs; ++i)
        delayMs *= 2;
    return std::min(delayMs, kRetryMaxMs);
}

void CReadWatch::replied(int cmd, const void* pData, int res)
{
    const bool unreadable = CParseBase::replyUnreadable() || (pData != nullptr && res != 0);
    const bool usable = pData != nullptr && res == 0 && !unreadable;
    // Only a usable record may name the wall; a refusal or a placeholder
    // answers the oldest read of its request.
    const std::optional<qint64> wall = usable ? wallOf(cmd, pData) : std::nullopt;
    std::vector<Read> again;
    std::optional<Read> refused;
    int retryMs = -1;
    bool warnRefused = false;
    bool answeredAfterOutage = false;
    Read answered;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cmd == host_disconnect_state) {
            // The link's return enters the current page again, which reads
            // everything it shows.
            m_reads.clear();
            m_warned.clear();
            m_outages.clear();
            return;
        }
        if (wall) {
            // A usable description of a wall answers every read of it made
            // so far: whatever they would bring, this is as new. Their own
            // replies, if they come, find no read and change nothing here.
            const Key key(cmd - 10000, *wall);
            const auto end = std::remove_if(m_reads.begin(), m_reads.end(), [&key](const Read& read) {
                return read.requestCode == key.first && read.scrnID == key.second;
            });
            if (end != m_reads.end()) {
                m_warned.erase(key);
                answeredAfterOutage = m_outages.erase(key) > 0;
                answered.requestCode = key.first;
                answered.scrnID = key.second;
                m_reads.erase(end, m_reads.end());
            }
        } else {
            // A reply that names no wall answers the oldest read of its
            // request, in time or late.
            const auto it = oldestRead(cmd - 10000);
            if (it != m_reads.cend()) {
                const Key key(it->requestCode, it->scrnID);
                m_warned.erase(key);
                if (usable) {
                    answeredAfterOutage = m_outages.erase(key) > 0;
                    answered = *it;
                } else {
                    refused = *it;
                    retryMs = noteRefusal(*it, warnRefused);
                }
                m_reads.erase(it);
            }
        }
        // The manager answers again: what it left unanswered is due again.
        // The read itself stays until its late reply or kLateReplyKeepMs, so
        // that the late reply is not taken for the answer of a later read.
        for (auto read = m_reads.begin(); read != m_reads.end();) {
            if (read->announced && read->age.hasExpired(kLateReplyKeepMs)) {
                read = m_reads.erase(read);
                continue;
            }
            if (read->timedOut && !read->announced) {
                read->announced = true;
                again.push_back(*read);
            }
            ++read;
        }
    }
    if (answeredAfterOutage)
        LOG_OUTPUT(2, "%s answered again", qPrintable(readName(answered.requestCode, answered.scrnID)));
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
        if (retryMs >= 0) {
            const Key key(refused->requestCode, refused->scrnID);
            QMetaObject::invokeMethod(
                this, [this, key, retryMs] { QTimer::singleShot(retryMs, this, [this, key] { retry(key); }); },
                Qt::QueuedConnection);
        }
    }
    for (const Read& read : again)
        emit readDue(read.requestCode, read.scrnID);
}

void CReadWatch::retry(Key key)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_outages.find(key);
        if (it == m_outages.end() || !it->second.retryArmed)
            return; // answered meanwhile, or the link was lost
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
        it->timedOut = true;
        read = *it;
        warn = m_warned.insert(Key(read.requestCode, read.scrnID)).second;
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
