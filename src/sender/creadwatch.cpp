#include "creadwatch.h"

#include "cautosync.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "net/parse/replyrecord.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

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
        m_reads.push_back(Read{serial, requestCode, scrnID, timeoutMs, false});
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

void CReadWatch::replied(int cmd, const void* pData)
{
    const std::optional<qint64> wall = wallOf(cmd, pData);
    std::vector<Read> again;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (cmd == host_disconnect_state) {
            // The link's return enters the current page again, which reads
            // everything it shows.
            m_reads.clear();
            m_warned.clear();
            return;
        }
        // The oldest read of this reply's request (and of its wall, when it
        // names one) is the one answered, in time or late; either way its
        // reply was applied. A reply for another wall leaves a wall's read
        // open: a duplicate or late answer is no answer to it.
        const int requestCode = cmd - 10000;
        for (auto it = m_reads.begin(); it != m_reads.end(); ++it) {
            if (it->requestCode == requestCode && (!wall || it->scrnID == *wall)) {
                m_warned.erase(std::make_pair(it->requestCode, it->scrnID));
                m_reads.erase(it);
                break;
            }
        }
        // The manager answers again: what it left unanswered is read again.
        for (auto it = m_reads.begin(); it != m_reads.end();) {
            if (it->timedOut) {
                again.push_back(*it);
                it = m_reads.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const Read& read : again)
        emit answeredAgain(read.requestCode, read.scrnID);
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
        warn = m_warned.insert(std::make_pair(read.requestCode, read.scrnID)).second;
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
