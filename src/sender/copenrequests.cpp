#include "copenrequests.h"

#include "cautosync.h"
#include "cprotocolDefine.h"
#include "crequesttable.h"
#include "logger/clogger.h"
#include "net/clinkidentity.h"
#include "net/parse/cparsebase.h"
#include "net/parse/replyrecord.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>

COpenRequests& COpenRequests::getInstance()
{
    static COpenRequests* instance = [] {
        // Replies reach it through the sync observer, which the waiter
        // registers when it is made.
        CAutoSync::getInstance();
        auto* requests = new COpenRequests; // never destroyed
        // The waits of told requests and the renewal's checks run on the GUI
        // thread, whichever thread asked first.
        if (QCoreApplication* app = QCoreApplication::instance())
            requests->moveToThread(app->thread());
        CLinkIdentity::setListeners(
            [requests](quint64 serial, quint64 link) { requests->written(serial, link); },
            [requests](quint64 link) { requests->linkEnded(link); },
            [requests](quint64 link, int greetingCode) { requests->linkUp(link, greetingCode); });
        CLinkIdentity::setGreetingWait(
            [requests](int leastMs, int mostMs) { return requests->greetingWaitMs(leastMs, mostMs); });
        return requests;
    }();
    return *instance;
}

COpenRequests::COpenRequests() = default;

bool COpenRequests::readPerItem(int requestCode)
{
    return requestCode == host_get_onescrn || requestCode == host_get_curscrn_osd_usedInfo
           || requestCode == host_get_curscrn_curbgpic_enable;
}

qint64 COpenRequests::itemOfRequest(int requestCode, const QByteArray& frame)
{
    const char* key = nullptr;
    switch (requestCode) {
    case host_get_onescrn:
    case host_get_curscrn_osd_usedInfo:
    case host_get_curscrn_curbgpic_enable:
        key = "scrnID";
        break;
    case host_get_signal_osd:
        key = "signalID";
        break;
    case host_get_scrnosd:
        key = "osdID";
        break;
    default:
        return 0;
    }
    // Integers keep their 64 bits through the variant.
    const QJsonValue item =
        QJsonDocument::fromJson(frame.mid(kFrameHeaderSize)).object().value(QLatin1String(key));
    return item.isDouble() ? item.toVariant().toLongLong() : 0;
}

qint64 COpenRequests::itemOfReply(int cmd, const void* pData)
{
    qint64 item = 0;
    if (const auto* screen = recordOf<server_send2host_onescrn>(cmd, pData))
        item = screen->scrnID;
    else if (const auto* osd = recordOf<server_send2host_get_curscrn_osd_usedInfo>(cmd, pData))
        item = osd->scrnID;
    else if (const auto* picture = recordOf<server_send2host_get_curscrn_curbgpic_enable>(cmd, pData))
        item = picture->scrnID;
    else if (const auto* signalOsd = recordOf<server_send2host_signalosd>(cmd, pData))
        item = signalOsd->scrnOSD.signalID; // none for "no logo"
    else if (const auto* wallOsd = recordOf<server_send2host_get_screenosd>(cmd, pData))
        item = wallOsd->scrnOSD.osdID;
    // A record read only in part may name none.
    return qMax<qint64>(0, item);
}

bool COpenRequests::decidedFor(int cmd) const
{
    return m_decided && m_decided->notification == CParseBase::notificationSerial() && m_decided->cmd == cmd;
}

const COpenRequests::Decision& COpenRequests::decisionLocked(int cmd, const void* pData, int res, bool unreadable,
                                                             quint64 link)
{
    if (!decidedFor(cmd))
        m_decided = decide(cmd, pData, res, unreadable, link);
    return *m_decided;
}

COpenRequests::Request* COpenRequests::find(quint64 serial)
{
    for (auto& [code, open] : m_open) {
        for (Request& request : open) {
            if (request.serial == serial)
                return &request;
        }
    }
    return nullptr;
}

bool COpenRequests::inFlight(int requestCode, qint64 item) const
{
    const auto it = m_open.find(requestCode);
    if (it == m_open.end())
        return false;
    return std::any_of(it->second.cbegin(), it->second.cend(), [item](const Request& request) {
        return request.carrier == 0 && request.item == item && request.state != EState::Waiting;
    });
}

COpenRequests::sTicket COpenRequests::ask(const sAsk& asked)
{
    sTicket ticket;
    bool queued = false;
    int withdrawAfterMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const quint64 serial = asked.serial != 0 ? asked.serial : m_nextSerial++;
        if (!CRequestTable::isAnswered(asked.requestCode)) {
            // No answer ever comes: nothing to wait for or to keep, but a
            // command's write is noted for the reads after it (readShowsChange).
            if (asked.command) {
                m_unansweredAsked[serial] = UnansweredAsk{asked.requestCode, asked.scrnID, asked.frame};
                while (m_unansweredAsked.size() > kChangesKept)
                    m_unansweredAsked.erase(m_unansweredAsked.begin());
            }
            ticket.serial = serial;
            ticket.handOverNow = true;
            return ticket;
        }
        std::deque<Request>& open = m_open[asked.requestCode];
        Request request;
        request.requestCode = asked.requestCode;
        request.scrnID = asked.scrnID;
        request.answerTo = asked.answerTo;
        request.command = asked.command;
        request.pairedByWall = asked.pairedByWall;
        request.frame = asked.frame;
        request.named = itemOfRequest(asked.requestCode, asked.frame);
        request.item = readPerItem(asked.requestCode) ? request.named : 0;
        // The read a stray asked again, if this is it.
        if (!asked.command)
            request.strayReread = m_strayRereads.erase(Slot(asked.requestCode, request.item)) > 0;
        if (!asked.command && !asked.frame.isEmpty()) {
            // The same read waiting already: answered with it.
            const auto same = std::find_if(open.cbegin(), open.cend(), [&asked](const Request& other) {
                return other.carrier == 0 && other.state == EState::Waiting && other.frame == asked.frame;
            });
            if (same != open.cend())
                request.carrier = same->serial;
        }
        if (CRequestTable::leavesAtOnce(asked.requestCode)) {
            // Never behind the one before: its answers are paired in order.
            request.carrier = 0;
            request.state = EState::HandedOver;
            ticket.handOverNow = true;
        } else if (request.carrier == 0) {
            const qint64 item = request.item;
            const bool busy = std::any_of(open.cbegin(), open.cend(), [item](const Request& other) {
                return other.carrier == 0 && other.item == item;
            });
            if (busy) {
                const auto waiting = std::count_if(open.cbegin(), open.cend(), [](const Request& other) {
                    return other.carrier == 0 && other.state == EState::Waiting;
                });
                if (waiting >= kMaxWaitingPerCode) {
                    LOG_OUTPUT(3, "request %d not sent: %d of its code wait for their turn already",
                               asked.requestCode, int(waiting));
                    return ticket;
                }
            } else {
                request.state = EState::HandedOver;
                ticket.handOverNow = true;
            }
        }
        request.serial = serial;
        ticket.serial = request.serial;
        queued = request.state == EState::Waiting;
        withdrawAfterMs = m_withdrawAfterMs;
        open.push_back(std::move(request));
    }
    if (queued && asked.command) {
        // Sent long after it was asked, it would change what the operator
        // has done since: withdrawn if its turn has not come by then.
        const quint64 serial = ticket.serial;
        armOnGuiThread(withdrawAfterMs, [this, serial] { withdraw(serial); });
    }
    if (asked.answerTo == EAnswerTo::Signal) {
        // Its wait runs from now, written or not.
        const quint64 serial = ticket.serial;
        armOnGuiThread(qMax(0, asked.timeoutMs), [this, serial] { expire(serial); });
    }
    if (queued)
        armRenewalCheck(std::chrono::steady_clock::now()); // the one in flight may be overdue already
    return ticket;
}

void COpenRequests::cancel(quint64 serial)
{
    std::vector<Request> taken;
    std::vector<std::pair<QByteArray, quint64>> hand;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A command no reply answers that never left: nothing to keep.
        m_unansweredAsked.erase(serial);
        const Request* request = find(serial);
        if (!request)
            return;
        const int code = request->requestCode;
        taken = take(serial);
        // Nothing of it left: the next of its slot goes, if a connection is up.
        pump(code, hand);
    }
    if (!taken.empty())
        taken.erase(taken.begin()); // the one cancelled: its caller knows
    handOver(hand);
    giveUp(taken, "the request it rode on was not sent");
}

std::vector<COpenRequests::Request> COpenRequests::take(quint64 serial)
{
    std::vector<Request> taken;
    for (auto& [code, open] : m_open) {
        const auto it = std::find_if(open.begin(), open.end(),
                                     [serial](const Request& request) { return request.serial == serial; });
        if (it == open.end())
            continue;
        taken.push_back(std::move(*it));
        open.erase(it);
        // The reads that rode on it are answered with it.
        const auto riders = std::stable_partition(open.begin(), open.end(),
                                                  [serial](const Request& request) { return request.carrier != serial; });
        std::move(riders, open.end(), std::back_inserter(taken));
        open.erase(riders, open.end());
        break;
    }
    return taken;
}

void COpenRequests::pump(int requestCode, std::vector<std::pair<QByteArray, quint64>>& hand)
{
    if (m_link == 0)
        return; // what waits goes out when a connection comes up (linkUp)
    for (auto& [code, open] : m_open) {
        if (requestCode != 0 && code != requestCode)
            continue;
        for (Request& request : open) {
            if (request.carrier != 0 || request.state != EState::Waiting || inFlight(code, request.item))
                continue;
            // The oldest of its slot: nothing of its code (or item) is ahead
            // of it in flight, and those waiting behind it keep their order.
            const qint64 item = request.item;
            const bool ahead = std::any_of(open.cbegin(), open.cend(), [&request, item](const Request& other) {
                return other.carrier == 0 && other.item == item && other.serial < request.serial;
            });
            if (ahead)
                continue;
            request.state = EState::HandedOver;
            hand.emplace_back(request.frame, request.serial);
        }
    }
}

void COpenRequests::handOver(const std::vector<std::pair<QByteArray, quint64>>& hand)
{
    if (hand.empty())
        return;
    Writer writer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        writer = m_writer;
    }
    for (const auto& [frame, serial] : hand) {
        LOG_OUTPUT(0, "send %d in its turn (serial %llu)", int(FrameHeader::code(frame.constData())),
                   static_cast<unsigned long long>(serial));
        if (writer)
            writer(frame, serial);
        else
            written(serial, 0); // no link to hand it to: it waits for one
    }
}

COpenRequests::Decision COpenRequests::decide(int cmd, const void* pData, int res, bool unreadable,
                                              quint64 link) const
{
    Decision decision;
    decision.notification = CParseBase::notificationSerial();
    decision.cmd = cmd;
    const int code = cmd - kReplyCodeOffset;
    const auto it = m_open.find(code);
    if (it == m_open.end())
        return decision; // no request of that code was ever asked: a push
    std::vector<const Request*> candidates;
    for (const Request& request : it->second) {
        if (request.carrier != 0)
            continue;
        // Only a request written on the connection the reply came on; one
        // not written yet is answerable only by a reply of no connection
        // (the tests' dispatch).
        const bool written = request.state == EState::Written && (link == 0 || request.link == link);
        const bool unwritten = link == 0 && request.state == EState::HandedOver;
        if (written || unwritten)
            candidates.push_back(&request);
    }
    if (candidates.empty()) {
        decision.nobodys = QStringLiteral("no request of its code is in flight on its connection");
        // The answer of the login a connection made again starts with is
        // expected, not a stray (CLocalObserver reads it).
        decision.stray = code != host_manager_login;
        return decision;
    }
    const bool usable = pData != nullptr && res == 0 && !unreadable;
    const qint64 named = usable ? itemOfReply(cmd, pData) : 0;
    if (readPerItem(code)) {
        if (named > 0) {
            const auto own = std::find_if(candidates.cbegin(), candidates.cend(),
                                          [named](const Request* request) { return request->item == named; });
            if (own == candidates.cend()) {
                decision.nobodys = QStringLiteral("it names wall %1, of which no read is in flight").arg(named);
                decision.stray = true;
                return decision;
            }
            decision.answered = (*own)->serial;
            return decision;
        }
        // Names none: the oldest's, for certain only when it is the only one.
        decision.answered = candidates.front()->serial;
        decision.certain = candidates.size() == 1;
        return decision;
    }
    const Request* request = candidates.front();
    if (named > 0 && request->named > 0 && named != request->named) {
        decision.nobodys = QStringLiteral("it names item %1, its request in flight item %2").arg(named).arg(request->named);
        return decision;
    }
    decision.answered = request->serial;
    return decision;
}

std::optional<COpenRequests::sAnswered> COpenRequests::answeredRequest(int cmd, const void* pData, int res)
{
    if (cmd == host_disconnect_state)
        return std::nullopt;
    const bool unreadable = CParseBase::replyUnreadable();
    const quint64 link = CLinkIdentity::replyLink();
    std::lock_guard<std::mutex> lock(m_mutex);
    const Decision& decision = decisionLocked(cmd, pData, res, unreadable, link);
    if (!decision.answered)
        return std::nullopt;
    const Request* request = find(*decision.answered);
    if (!request)
        return std::nullopt;
    return sAnswered{request->serial,       request->requestCode, request->scrnID,
                     request->pairedByWall, decision.certain,     request->greeting};
}

quint64 COpenRequests::surelyAnswered(int cmd, const void* pData, int res)
{
    const std::optional<sAnswered> answered = answeredRequest(cmd, pData, res);
    return answered && answered->certain ? answered->serial : 0;
}

quint64 COpenRequests::nextSerial() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextSerial;
}

quint64 COpenRequests::writtenUpTo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastWriteOrder;
}

quint64 COpenRequests::answeredWrite(int cmd, const void* pData, int res)
{
    const std::optional<sAnswered> answered = answeredRequest(cmd, pData, res);
    if (!answered || !answered->certain)
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    const Request* request = find(answered->serial);
    return request && request->state == EState::Written ? request->writeOrder : 0;
}

quint64 COpenRequests::reserveSerial()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextSerial++;
}

void COpenRequests::replied(int cmd, const void* pData, int res, bool unreadable, quint64 link)
{
    // The link-lost event says nothing here: the connection's end gave up
    // its requests already.
    if (cmd == host_disconnect_state)
        return;
    std::vector<Request> taken;
    std::vector<std::pair<QByteArray, quint64>> hand;
    Decision decision;
    bool passedOverdue = false;
    std::vector<quint64> readsOwed; // answered changes owing an earlier one's read
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The decision an observer was told during this reply's fan-out stands.
        if (decidedFor(cmd))
            decision = *m_decided;
        else
            decision = decide(cmd, pData, res, unreadable, link);
        m_decided.reset();
        if (decision.answered) {
            taken = take(*decision.answered);
            for (const Request& request : taken) {
                if (settleChangeLocked(request.serial, true))
                    readsOwed.push_back(request.serial);
            }
            if (!taken.empty()) {
                pump(taken.front().requestCode, hand);
                const Request& request = taken.front();
                // A read asked again that rode on this one is answered with it.
                const bool strayReread = std::any_of(taken.cbegin(), taken.cend(),
                                                     [](const Request& one) { return one.strayReread; });
                m_lastAnswered[Slot(request.requestCode, request.item)] =
                    Named{request.scrnID, request.named,
                          request.serial, request.command,
                          strayReread,    request.answerTo != EAnswerTo::Nobody,
                          CParseBase::frameDigest()};
                m_lastAnsweredItem[request.requestCode] = request.item;
                const auto now = std::chrono::steady_clock::now();
                if (request.state == EState::Written && request.link != 0 && request.link == m_link) {
                    measure(request, now);
                    if (request.writeOrder > m_answeredUpTo) {
                        m_answeredUpTo = request.writeOrder;
                        // An overdue request this answer passed by may renew now.
                        passedOverdue = renewalDueLocked(now);
                    }
                }
            }
        }
    }
    if (passedOverdue)
        armRenewalCheck(std::chrono::steady_clock::now());
    for (const quint64 serial : readsOwed)
        armOnGuiThread(0, [this, serial] { patiencePassed(serial); });
    if (taken.empty()) {
        if (!decision.nobodys.isEmpty())
            LOG_OUTPUT(3, "answer %d is nobody's: %s", cmd, qPrintable(decision.nobodys));
        if (decision.stray) {
            // One of the code's answers was taken by a request it did not
            // answer (a copy, or a reply sent unasked, came before it), or
            // this one is a copy: what it names may show what the manager
            // does not hold, every time.
            const int code = cmd - kReplyCodeOffset;
            const qint64 named = pData != nullptr && res == 0 && !unreadable ? itemOfReply(cmd, pData) : 0;
            std::optional<Named> toRead;
            bool inDoubt = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                toRead = strayToTellLocked(code, named, CParseBase::frameDigest(), inDoubt);
            }
            if (toRead) {
                LOG_OUTPUT(3, "answer %d came with nothing of its code in flight: what it names (wall %lld, item %lld) "
                              "is read again",
                           cmd, static_cast<long long>(toRead->scrnID), static_cast<long long>(toRead->item));
                if (inDoubt) {
                    LOG_OUTPUT(3, "the outcome told for request %d (serial %llu) came from another answer than its own",
                               code, static_cast<unsigned long long>(toRead->serial));
                    emit outcomeInDoubt(code, toRead->scrnID, toRead->serial);
                }
                emit strayAnswer(code, toRead->scrnID, toRead->item);
            }
        }
        return;
    }
    // The next of its code goes out at once; then the answer is told.
    handOver(hand);
    if (!decision.certain)
        LOG_OUTPUT(3, "answer %d names no wall while reads of several are in flight: taken as the oldest's, "
                      "which is read again",
                   cmd);
    for (const Request& request : taken)
        tell(request, cmd, res, unreadable, decision.certain);
}

std::optional<COpenRequests::Named> COpenRequests::strayToTellLocked(int code, qint64 named, quint64 digest,
                                                                      bool& outcomeInDoubt)
{
    outcomeInDoubt = false;
    // The slot it names; one naming nothing, the code's last answered.
    qint64 item = 0;
    if (readPerItem(code)) {
        if (named > 0) {
            item = named;
        } else if (const auto last = m_lastAnsweredItem.find(code); last != m_lastAnsweredItem.end()) {
            item = last->second;
        }
    }
    const auto it = m_lastAnswered.find(Slot(code, item));
    Named told;
    if (it != m_lastAnswered.end()) {
        const Named& last = it->second;
        // The copy of what a read asked again by a stray brought: that read
        // showed what the manager holds, and asking again would only bring
        // another copy.
        if (last.strayReread && (last.digest == 0 || digest == 0 || last.digest == digest)) {
            LOG_OUTPUT(2, "answer %d with nothing of its code in flight is the copy of the answer to the read a "
                          "stray asked again: nothing more is read",
                       code + kReplyCodeOffset);
            return std::nullopt;
        }
        told = last;
        // A copy of the answer it took tells nothing new of its outcome; the
        // doubt is told once per request.
        outcomeInDoubt = last.command && last.outcomeTold && last.digest != 0 && digest != 0 && last.digest != digest;
        if (outcomeInDoubt)
            it->second.outcomeTold = false;
    } else if (named > 0 && readPerItem(code)) {
        // A wall no answer of the code named yet.
        told.scrnID = named;
        told.command = false;
    } else {
        return std::nullopt; // nothing of the code answered yet: nothing to read again
    }
    if (named > 0) {
        told.item = named;
        if (readPerItem(code))
            told.scrnID = named;
    }
    if (!told.command)
        m_strayRereads.insert(Slot(code, item));
    return told;
}

void COpenRequests::tell(const Request& answered, int cmd, int res, bool unreadable, bool certain)
{
    // The time-out's own value is never a reply's result.
    if (res == CAutoSync::kNoAnswer)
        res = -1;
    bool late = false;
    switch (answered.answerTo) {
    case EAnswerTo::Nobody:
        return;
    case EAnswerTo::Waiter:
        // An answer not surely its own tells the waiter nothing: its item is
        // read again.
        late = certain ? !CAutoSync::getInstance().release(answered.serial, res)
                       : !CAutoSync::getInstance().giveUp(answered.serial);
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
    emit lateAnswered(answered.requestCode, answered.scrnID, answered.serial, res, unreadable);
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler = m_lateAnswer;
    }
    if (handler)
        handler(sLateAnswer{answered.requestCode, answered.scrnID, res, unreadable, true, answered.serial});
}

void COpenRequests::written(quint64 serial, quint64 link)
{
    std::chrono::steady_clock::time_point overdueAt;
    int patienceCheckMs = -1;
    std::optional<UnansweredAsk> dropped;
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Request* request = find(serial);
        if (!request) {
            const auto asked = m_unansweredAsked.find(serial);
            if (asked == m_unansweredAsked.end())
                return;
            if (link != 0) {
                Change change;
                change.requestCode = asked->second.requestCode;
                change.scrnID = asked->second.scrnID;
                change.write = sWrite{link, ++m_lastWriteOrder, std::chrono::steady_clock::now()};
                change.patience = patienceLocked(change.requestCode);
                // Should its connection end, the manager may still carry
                // it out: its push is judged by what it asked.
                if (ownPushJudgedByItem(change.requestCode))
                    change.frame = asked->second.frame;
                m_changes[serial] = change;
                while (m_changes.size() > kChangesKept)
                    m_changes.erase(m_changes.begin());
                patienceCheckMs = int(change.patience.count());
                noteLaterCommandLocked(change.requestCode, change.scrnID, change.write.order, asked->second.frame);
            } else {
                // No answer ever tells of it and no later connection carries
                // it: the manager never got it.
                dropped = std::move(asked->second);
                handler = m_lateAnswer;
            }
            m_unansweredAsked.erase(asked);
        }
    }
    if (dropped) {
        LOG_OUTPUT(3, "request %d for wall %lld not sent: the link dropped it at the hand-over",
                   dropped->requestCode, static_cast<long long>(dropped->scrnID));
        emit withdrawn(dropped->requestCode, dropped->scrnID, serial,
                       QJsonDocument::fromJson(dropped->frame.mid(kFrameHeaderSize)).object());
        emit givenUp(dropped->requestCode, dropped->scrnID, serial);
        // What the page shows of it comes back to what the manager holds.
        if (handler)
            handler(sLateAnswer{dropped->requestCode, dropped->scrnID, CAutoSync::kNoAnswer, false, false, serial});
        return;
    }
    if (patienceCheckMs >= 0) {
        armOnGuiThread(patienceCheckMs + kPatienceCheckSlackMs, [this, serial] { patiencePassed(serial); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Request* request = find(serial);
        if (!request)
            return;
        if (link == 0) {
            // Never reached the manager: it goes out on the next connection.
            request->state = EState::Waiting;
            request->link = 0;
            request->writeOrder = 0;
            return;
        }
        request->state = EState::Written;
        request->writeOrder = ++m_lastWriteOrder;
        request->link = link;
        request->writtenAt = std::chrono::steady_clock::now();
        // Kept only where a push of the command is judged by what it asked
        // (takeOwnPushesToJudge), should its connection end unanswered, or
        // a push waiting to be judged find it on its wall.
        if (request->command)
            noteLaterCommandLocked(request->requestCode, request->scrnID, request->writeOrder, request->frame);
        if (!ownPushJudgedByItem(request->requestCode))
            request->frame.clear();
        overdueAt = request->writtenAt + patienceLocked(request->requestCode);
        if (request->command) {
            Change change;
            change.requestCode = request->requestCode;
            change.scrnID = request->scrnID;
            change.write = sWrite{link, request->writeOrder, request->writtenAt};
            change.patience = patienceLocked(request->requestCode);
            m_changes[serial] = change;
            while (m_changes.size() > kChangesKept)
                m_changes.erase(m_changes.begin());
            patienceCheckMs = int(change.patience.count());
        }
    }
    armRenewalCheck(overdueAt);
    if (patienceCheckMs >= 0)
        armOnGuiThread(patienceCheckMs + kPatienceCheckSlackMs, [this, serial] { patiencePassed(serial); });
}

bool COpenRequests::settleChangeLocked(quint64 serial, bool answered)
{
    const auto it = m_changes.find(serial);
    if (it == m_changes.end() || it->second.settledUpTo != 0)
        return false;
    it->second.settledUpTo = m_lastWriteOrder;
    it->second.answered = answered;
    // Its answer says nothing of the earlier change whose read it carries,
    // whose patience has passed: that read is due now.
    return answered && it->second.readOwedSince && !it->second.patienceChecked;
}

std::chrono::milliseconds COpenRequests::changePatienceLocked(const Change& change) const
{
    // On its own connection the code's patience now, as the renewal's; once
    // that connection ended, the one it was written with.
    if (change.write.link == m_link && m_link != 0)
        return patienceLocked(change.requestCode);
    return change.patience;
}

bool COpenRequests::showsLocked(const sWrite& read, const Change& change,
                                std::chrono::steady_clock::time_point now) const
{
    if (read.order <= change.write.order)
        return false; // taken, or written, before the change reached the manager
    // Loop starts and stops are judged by the first description written
    // after them (the wall's loop panel tells what it shows otherwise).
    if (change.requestCode == host_start_close_loop)
        return true;
    if (change.answered && read.order > change.settledUpTo)
        return true; // written after the change's own answer came
    if (read.link != change.write.link) {
        // Its connection ended with no answer of it: the manager may still
        // carry it out. A read on a later connection tells only once the
        // manager had the change's patience for it, or pushed it.
        if (change.pushedUpTo != 0 && read.order > change.pushedUpTo)
            return true;
        return read.at - change.write.at >= change.patience;
    }
    // The manager answered nothing of it within its code's patience while
    // it answers what was written later: what it holds is the read's word.
    return now - change.write.at >= patienceLocked(change.requestCode);
}

bool COpenRequests::readShowsChange(int cmd, const void* pData, int res, quint64 changeSerial)
{
    const std::optional<sAnswered> answered = answeredRequest(cmd, pData, res);
    if (!answered || !answered->certain)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const Request* read = find(answered->serial);
    if (!read || read->state != EState::Written)
        return false;
    const auto change = m_changes.find(changeSerial);
    if (change == m_changes.end()) {
        // Not written yet: it waits its turn (or for a connection). Else the
        // book no longer knows it (pushed out by later commands, or never
        // sent): the read is the best word there is.
        const Request* waiting = find(changeSerial);
        return !waiting && m_unansweredAsked.count(changeSerial) == 0;
    }
    return showsLocked(sWrite{read->link, read->writeOrder, read->writtenAt}, change->second,
                       std::chrono::steady_clock::now());
}

std::optional<COpenRequests::sWrite> COpenRequests::changeWritten(quint64 changeSerial) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto change = m_changes.find(changeSerial);
    if (change == m_changes.end())
        return std::nullopt;
    return change->second.write;
}

void COpenRequests::patiencePassed(quint64 serial)
{
    sLateAnswer unanswered;
    LateAnswerHandler handler;
    int recheckInMs = -1;
    quint64 leftTo = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_changes.find(serial);
        // Loop starts and stops are judged by their wall's page (unsettled).
        // One given up with its connection is read again as well: a read
        // on the new connection written from now on decides it.
        if (it == m_changes.end() || it->second.scrnID == 0 || it->second.requestCode == host_start_close_loop)
            return; // naming no wall
        Change& change = it->second;
        if (change.patienceChecked)
            return; // read, or left to a later change, already
        // Its own answer settles it; not an earlier change whose read it carries.
        if (change.answered && !change.readOwedSince)
            return;
        const auto now = std::chrono::steady_clock::now();
        const auto patienceEnd = patienceEndLocked(change);
        if (!change.answered && patienceEnd > now) {
            // Its code's patience grew meanwhile: looked at again then.
            recheckInMs = int(std::chrono::ceil<std::chrono::milliseconds>(patienceEnd - now).count());
        } else {
            // The earliest patience this read is due for: every change it
            // is for is decided only by a read written after that.
            auto dueSince = change.readOwedSince.value_or(patienceEnd);
            if (!change.answered)
                dueSince = std::min(dueSince, patienceEnd);
            change.patienceChecked = true;
            // A later change of its code and wall whose own check is still
            // to come, soon, reads the wall after this one's patience too,
            // and for both. One answered reads nothing (its answer settles
            // only itself).
            const auto gap = std::chrono::milliseconds(kSharedReadGapMs);
            for (auto later = std::next(it); later != m_changes.end(); ++later) {
                Change& next = later->second;
                if (next.requestCode != change.requestCode || next.scrnID != change.scrnID || next.answered
                    || next.patienceChecked || patienceEndLocked(next) > dueSince + gap)
                    continue;
                next.readOwedSince = next.readOwedSince ? std::min(*next.readOwedSince, dueSince) : dueSince;
                leftTo = later->first;
                break;
            }
            if (leftTo == 0) {
                unanswered = sLateAnswer{change.requestCode, change.scrnID, CAutoSync::kNoAnswer, false, false, serial};
                handler = m_lateAnswer;
            }
        }
    }
    if (recheckInMs >= 0) {
        // Armed with the lock released, as every call out of the book.
        QTimer::singleShot(recheckInMs + kPatienceCheckSlackMs, Qt::PreciseTimer, this,
                           [this, serial] { patiencePassed(serial); });
        return;
    }
    if (leftTo != 0) {
        LOG_OUTPUT(2, "request %llu past its code's patience: the wall is read once for it and for request %llu",
                   static_cast<unsigned long long>(serial), static_cast<unsigned long long>(leftTo));
        return;
    }
    // The read this brings is written after the change's patience (and
    // after that of every earlier change that left its read to it): its
    // answer shows what the manager made of them (readShowsChange).
    LOG_OUTPUT(3, "request %d (serial %llu) for wall %lld past its code's patience: the wall is read again",
               unanswered.requestCode, static_cast<unsigned long long>(serial),
               static_cast<long long>(unanswered.scrnID));
    if (handler)
        handler(unanswered);
}

void COpenRequests::linkUp(quint64 link, int greetingCode)
{
    std::vector<std::pair<QByteArray, quint64>> hand;
    std::optional<std::chrono::steady_clock::time_point> overdueAt;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_link = link;
        m_answeredUpTo = 0; // only answers on this connection pass its requests by
        if (greetingCode != 0 && CRequestTable::isAnswered(greetingCode)) {
            // The login the connection starts with is in flight on it like
            // any request: its answer is its own (not a stray), and a login
            // asked meanwhile waits behind it.
            Request greeting;
            greeting.serial = m_nextSerial++;
            greeting.requestCode = greetingCode;
            greeting.command = false;
            greeting.greeting = true;
            greeting.state = EState::Written;
            greeting.link = link;
            greeting.writeOrder = ++m_lastWriteOrder;
            greeting.writtenAt = std::chrono::steady_clock::now();
            m_open[greetingCode].push_front(std::move(greeting));
            overdueAt = m_open[greetingCode].front().writtenAt + patienceLocked(greetingCode);
        }
        pump(0, hand);
    }
    handOver(hand);
    if (overdueAt)
        armRenewalCheck(*overdueAt);
}

void COpenRequests::linkEnded(quint64 link)
{
    if (link == 0)
        return;
    std::vector<Request> given;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_link == link) {
            m_link = 0;
            if (m_linkPace.measured)
                m_lastLinkPace = m_linkPace;
            m_linkPace = Pace();
        }
        std::vector<quint64> ended;
        for (const auto& [code, open] : m_open) {
            for (const Request& request : open) {
                if (request.carrier == 0 && request.state == EState::Written && request.link == link)
                    ended.push_back(request.serial);
            }
        }
        for (quint64 serial : ended) {
            settleChangeLocked(serial, false);
            std::vector<Request> taken = take(serial);
            std::move(taken.begin(), taken.end(), std::back_inserter(given));
        }
        // The manager may carry them out still, and tell the change to the
        // client's next connection as another client's.
        const auto now = std::chrono::steady_clock::now();
        for (const Request& request : given) {
            if (!request.command)
                continue;
            m_givenUpCommands.push_back(
                GivenUpCommand{request.requestCode, request.scrnID, request.serial, now, request.frame});
            if (int(m_givenUpCommands.size()) > kGivenUpKept)
                m_givenUpCommands.pop_front();
        }
        // So may it a window's move or close written on it lately: no answer
        // tells whether it was carried out, and its push, should it come,
        // is the operator's own as well.
        for (const auto& [serial, change] : m_changes) {
            if (change.write.link != link || change.frame.isEmpty()
                || now - change.write.at >= std::chrono::milliseconds(kGivenUpKeepMs))
                continue;
            m_givenUpCommands.push_back(GivenUpCommand{change.requestCode, change.scrnID, serial, now, change.frame});
            if (int(m_givenUpCommands.size()) > kGivenUpKept)
                m_givenUpCommands.pop_front();
        }
    }
    giveUp(given, "its connection ended");
}

void COpenRequests::giveUp(const std::vector<Request>& given, const char* why)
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
        emit givenUp(request.requestCode, request.scrnID, request.serial);
        // A waiter still waiting hears "not answered" now; its own answer
        // can no longer come.
        if (request.answerTo == EAnswerTo::Waiter)
            CAutoSync::getInstance().giveUp(request.serial);
        if (request.waitPassed)
            continue; // told already when its wait passed
        LOG_OUTPUT(3, "request %d for wall %lld given up unanswered: %s", request.requestCode,
                   static_cast<long long>(request.scrnID), why);
        if (request.answerTo == EAnswerTo::Signal)
            emit commandUnsettled(request.requestCode, request.scrnID, request.serial);
        if (request.command && handler)
            handler(sLateAnswer{request.requestCode, request.scrnID, CAutoSync::kNoAnswer, false, false, request.serial});
    }
}

void COpenRequests::waitPassed(quint64 serial)
{
    Request passed;
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Request* request = find(serial);
        if (!request || request->waitPassed)
            return;
        request->waitPassed = true;
        if (!request->command)
            return; // a read: its page reads it again
        passed = *request;
        handler = m_lateAnswer;
    }
    LOG_OUTPUT(3, "no answer to request %d for wall %lld within its wait: what it named is read again",
               passed.requestCode, static_cast<long long>(passed.scrnID));
    if (handler)
        handler(sLateAnswer{passed.requestCode, passed.scrnID, CAutoSync::kNoAnswer, false, false, passed.serial});
}

void COpenRequests::expire(quint64 serial)
{
    Request passed;
    LateAnswerHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Request* request = find(serial);
        if (!request || request->waitPassed)
            return; // answered, or given up with its connection
        request->waitPassed = true;
        passed = *request;
        handler = m_lateAnswer;
    }
    LOG_OUTPUT(3, "no answer to request %d for wall %lld within its wait: the wall is read again", passed.requestCode,
               static_cast<long long>(passed.scrnID));
    emit commandUnsettled(passed.requestCode, passed.scrnID, passed.serial);
    if (handler)
        handler(sLateAnswer{passed.requestCode, passed.scrnID, CAutoSync::kNoAnswer, false, false, passed.serial});
}

void COpenRequests::armOnGuiThread(int delayMs, std::function<void()> call)
{
    const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    auto arm = [this, at, call = std::move(call)] {
        // The time left is taken only now: the GUI thread may have been
        // blocked in a waited command since the call was asked for.
        const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(at - std::chrono::steady_clock::now());
        // Precise: a coarse timer would end a wait up to 5 % early.
        QTimer::singleShot(int(qMax<qint64>(0, leftMs.count())), Qt::PreciseTimer, this, call);
    };
    if (QThread::currentThread() == thread())
        arm();
    else
        QMetaObject::invokeMethod(this, std::move(arm), Qt::QueuedConnection);
}

void COpenRequests::withdraw(quint64 serial)
{
    std::vector<Request> taken;
    int afterMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Request* request = find(serial);
        // Handed over meanwhile (it left), or answered, or given up.
        if (!request || request->state != EState::Waiting)
            return;
        taken = take(serial);
        afterMs = m_withdrawAfterMs;
    }
    if (taken.empty())
        return;
    const Request& request = taken.front();
    LOG_OUTPUT(3, "request %d for wall %lld withdrawn: %d ms after it was asked, the one of its code before it is "
                  "still unanswered",
               request.requestCode, static_cast<long long>(request.scrnID), afterMs);
    emit withdrawn(request.requestCode, request.scrnID, request.serial,
                   QJsonDocument::fromJson(request.frame.mid(kFrameHeaderSize)).object());
    emit givenUp(request.requestCode, request.scrnID, request.serial);
    if (request.answerTo == EAnswerTo::Waiter)
        CAutoSync::getInstance().giveUp(request.serial);
    else if (request.answerTo == EAnswerTo::Signal && !request.waitPassed)
        emit commandUnsettled(request.requestCode, request.scrnID, request.serial);
}

void COpenRequests::armRenewalCheck(std::chrono::steady_clock::time_point at)
{
    QMetaObject::invokeMethod(
        this,
        [this, at] {
            // The time left is taken only now: the GUI thread may have been
            // blocked in a waited command since the check was asked for.
            const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(at - std::chrono::steady_clock::now());
            // Precise: a coarse timer of seconds may fire a few percent early.
            QTimer::singleShot(int(qMax<qint64>(0, leftMs.count())), Qt::PreciseTimer, this,
                               [this] { considerRenewal(); });
        },
        Qt::QueuedConnection);
}

std::chrono::milliseconds COpenRequests::patienceLocked(int requestCode) const
{
    double patienceMs = m_leastPatienceMs;
    int backoffs = 0;
    const auto it = m_pace.find(requestCode);
    if (it != m_pace.end()) {
        if (it->second.measured)
            patienceMs = qMax(patienceMs, it->second.smoothedMs + 4 * it->second.variationMs);
        backoffs = it->second.backoffs;
    }
    for (int i = 0; i < backoffs && patienceMs < m_mostPatienceMs; ++i)
        patienceMs *= 2;
    patienceMs = qMin<double>(patienceMs, qMax(m_mostPatienceMs, m_leastPatienceMs));
    return std::chrono::milliseconds(qint64(std::ceil(patienceMs)));
}

void COpenRequests::measure(const Request& answered, std::chrono::steady_clock::time_point now)
{
    // Only a request no renewal gave up is ever answered here (Karn's rule
    // holds by construction): its time runs from its one write.
    const double sampleMs = std::chrono::duration<double, std::milli>(now - answered.writtenAt).count();
    Pace& pace = m_pace[answered.requestCode];
    addSample(pace, sampleMs);
    pace.backoffs = 0;
    addSample(m_linkPace, sampleMs);
}

void COpenRequests::addSample(Pace& pace, double sampleMs)
{
    if (!pace.measured) {
        pace.measured = true;
        pace.smoothedMs = sampleMs;
        pace.variationMs = sampleMs / 2;
    } else {
        // RFC 6298, 2.3: alpha 1/8, beta 1/4.
        pace.variationMs = 0.75 * pace.variationMs + 0.25 * std::abs(pace.smoothedMs - sampleMs);
        pace.smoothedMs = 0.875 * pace.smoothedMs + 0.125 * sampleMs;
    }
}

int COpenRequests::greetingWaitMs(int leastMs, int mostMs) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The connection that ended last is the latest word on the manager's
    // pace (the login of a renewal follows it at once); one that ended
    // before it answered anything left the word of the one before.
    const Pace& pace = m_lastLinkPace;
    if (!pace.measured)
        return leastMs;
    return int(qBound<double>(leastMs, std::ceil(waitOf(pace)), qMax(leastMs, mostMs)));
}

std::ptrdiff_t COpenRequests::waitingBehind(const std::deque<Request>& open, qint64 item)
{
    return std::count_if(open.cbegin(), open.cend(), [item](const Request& other) {
        return other.carrier == 0 && other.item == item && other.state == EState::Waiting;
    });
}

bool COpenRequests::renewalDueLocked(std::chrono::steady_clock::time_point now) const
{
    if (m_link == 0)
        return false;
    for (const auto& [code, open] : m_open) {
        for (const Request& request : open) {
            if (request.carrier != 0 || request.state != EState::Written || request.link != m_link
                || request.writeOrder >= m_answeredUpTo || now - request.writtenAt < patienceLocked(code))
                continue;
            if (waitingBehind(open, request.item) > 0)
                return true;
        }
    }
    return false;
}

void COpenRequests::considerRenewal()
{
    Renewer renewer;
    QString cause;
    int retryInMs = -1;   // overdue, within the gap since the last renewal
    int recheckInMs = -1; // not overdue yet
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_renewer || m_link == 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        // The soonest a request with others behind it becomes overdue: a
        // check that came before that (a timer may fire early) comes again.
        // One overdue that the manager has not passed by yet is looked at
        // again when an answer passes it (replied).
        std::optional<std::chrono::steady_clock::duration> dueIn;
        for (auto& [code, open] : m_open) {
            const std::chrono::milliseconds patience = patienceLocked(code);
            for (const Request& request : open) {
                if (request.carrier != 0 || request.state != EState::Written || request.link != m_link)
                    continue;
                const auto behind = waitingBehind(open, request.item);
                if (behind == 0)
                    continue;
                if (now - request.writtenAt < patience) {
                    const auto left = request.writtenAt + patience - now;
                    dueIn = dueIn ? std::min(*dueIn, left) : left;
                    continue;
                }
                if (request.writeOrder >= m_answeredUpTo)
                    continue; // slow, not passed by: waited for
                const auto ageMs = std::chrono::duration_cast<std::chrono::milliseconds>(now - request.writtenAt);
                cause = QStringLiteral("request %1 (serial %2) unanswered %3 ms after it was written (its code's "
                                       "patience %4 ms), %5 of its code waiting behind it, a request written "
                                       "after it answered")
                            .arg(code)
                            .arg(request.serial)
                            .arg(ageMs.count())
                            .arg(patience.count())
                            .arg(behind);
                break;
            }
            if (!cause.isEmpty()) {
                const auto gap = std::chrono::milliseconds(m_renewGapMs);
                if (m_lastRenewal && now - *m_lastRenewal < gap) {
                    retryInMs = int(
                        std::chrono::duration_cast<std::chrono::milliseconds>(*m_lastRenewal + gap - now).count());
                } else {
                    m_lastRenewal = now;
                    renewer = m_renewer;
                    ++m_renewals;
                    // Its next request waits twice as long, until an answer of it comes.
                    Pace& pace = m_pace[code];
                    if (patience.count() < m_mostPatienceMs)
                        ++pace.backoffs;
                }
                break;
            }
        }
        if (cause.isEmpty() && dueIn)
            recheckInMs = int(std::chrono::ceil<std::chrono::milliseconds>(*dueIn).count());
    }
    if (!renewer) {
        // Not yet overdue, or within the gap: looked at again then.
        if (recheckInMs >= 0 || retryInMs >= 0)
            QTimer::singleShot(qMax(recheckInMs, retryInMs) + 1, Qt::PreciseTimer, this, [this] { considerRenewal(); });
        return;
    }
    LOG_OUTPUT(3, "the link is renewed: %s", qPrintable(cause));
    renewer(cause);
}

COpenRequests::Writer COpenRequests::setWriter(Writer writer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::swap(m_writer, writer);
    return writer;
}

COpenRequests::Renewer COpenRequests::setRenewer(Renewer renewer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::swap(m_renewer, renewer);
    return renewer;
}

COpenRequests::LateAnswerHandler COpenRequests::setLateAnswerHandler(LateAnswerHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::swap(m_lateAnswer, handler);
    return handler;
}

void COpenRequests::setRenewTimings(int leastPatienceMs, int renewGapMs, int mostPatienceMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_leastPatienceMs = leastPatienceMs < 0 ? kLeastPatienceMs : leastPatienceMs;
    m_renewGapMs = renewGapMs < 0 ? kRenewGapMs : renewGapMs;
    m_mostPatienceMs = mostPatienceMs < 0 ? kMostPatienceMs : mostPatienceMs;
}

void COpenRequests::setWithdrawAfterMs(int withdrawAfterMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_withdrawAfterMs = withdrawAfterMs < 0 ? kWithdrawAfterMs : withdrawAfterMs;
}

int COpenRequests::withdrawAfterMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_withdrawAfterMs;
}

int COpenRequests::patienceMs(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(patienceLocked(requestCode).count());
}

int COpenRequests::renewalCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_renewals;
}

void COpenRequests::forgetAll()
{
    forgetOpen();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changes.clear();
    m_unansweredAsked.clear();
}

void COpenRequests::forgetChanges()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changes.clear();
}

void COpenRequests::forgetOpen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open.clear();
    m_decided.reset();
    m_lastRenewal.reset();
    m_pace.clear();
    m_linkPace = Pace();
    m_lastLinkPace = Pace();
    m_answeredUpTo = 0;
    m_renewals = 0;
    m_lastAnswered.clear();
    m_givenUpCommands.clear();
    m_ownPushes.clear();
    m_lastAnsweredItem.clear();
    m_strayRereads.clear();
}

int COpenRequests::openCount(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_open.find(requestCode);
    return it == m_open.end() ? 0 : int(it->second.size());
}

bool COpenRequests::unseenByReply(int cmd, const void* pData, int res, int requestCode, qint64 scrnID)
{
    // Decided once per reply, as the observers and the waiter see it.
    const std::optional<sAnswered> answered = answeredRequest(cmd, pData, res);
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // A reply that answers no read written is compared with now.
    sWrite read{m_link, m_lastWriteOrder + 1, now};
    if (answered) {
        if (const Request* request = find(answered->serial); request && request->writeOrder != 0)
            read = sWrite{request->link, request->writeOrder, request->writtenAt};
    }
    const auto it = m_open.find(requestCode);
    if (it != m_open.end() && std::any_of(it->second.cbegin(), it->second.cend(), [&](const Request& request) {
            return request.scrnID == scrnID && request.writeOrder == 0;
        }))
        return true; // not written yet
    // Whether or not its answer came since: a change written after the read,
    // or one the manager may not have taken yet, is not in it.
    return std::any_of(m_changes.cbegin(), m_changes.cend(), [&](const auto& entry) {
        const Change& change = entry.second;
        return change.requestCode == requestCode && change.scrnID == scrnID && !showsLocked(read, change, now);
    });
}

bool COpenRequests::isStray(int cmd, const void* pData, int res)
{
    if (cmd == host_disconnect_state)
        return false;
    const bool unreadable = CParseBase::replyUnreadable();
    const quint64 link = CLinkIdentity::replyLink();
    std::lock_guard<std::mutex> lock(m_mutex);
    return decisionLocked(cmd, pData, res, unreadable, link).stray;
}

void COpenRequests::dropExpiredGivenUpLocked(std::chrono::steady_clock::time_point now)
{
    const std::chrono::milliseconds keep(m_givenUpKeepMs);
    while (!m_givenUpCommands.empty() && now - m_givenUpCommands.front().at >= keep)
        m_givenUpCommands.pop_front();
    // A push nobody judged in time stays the client's own.
    while (!m_ownPushes.empty() && now - m_ownPushes.front().takenAt >= keep)
        m_ownPushes.pop_front();
}

bool COpenRequests::takeOwnChange(int requestCode, qint64 scrnID)
{
    int expireInMs = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        dropExpiredGivenUpLocked(now);
        const auto sameItem = [requestCode, scrnID](const GivenUpCommand& command) {
            return command.requestCode == requestCode && command.scrnID == scrnID;
        };
        if (!ownPushJudgedByItem(requestCode)) {
            const auto own = std::find_if(m_givenUpCommands.begin(), m_givenUpCommands.end(), sameItem);
            if (own == m_givenUpCommands.end())
                return false;
            // A read written from now on shows what the manager made of it.
            if (const auto change = m_changes.find(own->serial); change != m_changes.end())
                change->second.pushedUpTo = m_lastWriteOrder;
            m_givenUpCommands.erase(own);
            return true;
        }
        // The push names no command: it may be any of them, whichever the
        // manager ran. Each is taken by one push at most: a push beyond as
        // many as there are is another client's.
        OwnPush push;
        push.requestCode = requestCode;
        push.scrnID = scrnID;
        std::copy_if(m_givenUpCommands.begin(), m_givenUpCommands.end(), std::back_inserter(push.givenUp), sameItem);
        const auto waiting = std::count_if(m_ownPushes.begin(), m_ownPushes.end(), [&push](const OwnPush& taken) {
            return taken.requestCode == push.requestCode && taken.scrnID == push.scrnID;
        });
        if (push.givenUp.empty() || size_t(waiting) >= push.givenUp.size())
            return false;
        push.pushedUpTo = m_lastWriteOrder;
        push.takenAt = now;
        // The operator's commands on the wall in flight now: the manager may
        // carry them out after the pushed change, and the read shows them.
        for (const auto& [code, open] : m_open) {
            if (!ownPushJudgedByItem(code))
                continue;
            for (const Request& request : open) {
                if (request.command && request.carrier == 0 && request.state == EState::Written
                    && request.scrnID == scrnID)
                    push.later.push_back(LaterCommand{code, request.writeOrder, request.frame});
            }
        }
        if (int(m_ownPushes.size()) >= kGivenUpKept)
            m_ownPushes.pop_front();
        m_ownPushes.push_back(std::move(push));
        expireInMs = m_givenUpKeepMs;
    }
    // Judged by a read of its wall, or else it expires by itself: a wall not
    // shown is never read for it, and one shown minutes later judges nothing.
    armOnGuiThread(expireInMs + kPatienceCheckSlackMs, [this] { expireOwnPushes(); });
    return true;
}

void COpenRequests::expireOwnPushes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    dropExpiredGivenUpLocked(std::chrono::steady_clock::now());
}

void COpenRequests::noteLaterCommandLocked(int requestCode, qint64 scrnID, quint64 writeOrder,
                                           const QByteArray& frame)
{
    if (scrnID == 0 || !ownPushJudgedByItem(requestCode))
        return;
    for (OwnPush& push : m_ownPushes) {
        if (push.scrnID == scrnID)
            push.later.push_back(LaterCommand{requestCode, writeOrder, frame});
    }
}

bool COpenRequests::ownPushJudgedByItem(int requestCode)
{
    switch (requestCode) {
    case host_apply_scrn_scene:
    case host_start_close_loop:
    case host_create_scrnwnd:
    case host_delete_scrnwnd:
    case host_set_wndpos:
        return true;
    default:
        return false;
    }
}

std::vector<COpenRequests::sOwnPush> COpenRequests::takeOwnPushesToJudge(int cmd, const void* pData, int res,
                                                                       qint64 scrnID)
{
    std::vector<sOwnPush> judged;
    const std::optional<sAnswered> answered = answeredRequest(cmd, pData, res);
    if (!answered || !answered->certain)
        return judged;
    std::lock_guard<std::mutex> lock(m_mutex);
    dropExpiredGivenUpLocked(std::chrono::steady_clock::now());
    const Request* read = find(answered->serial);
    if (!read || read->state != EState::Written)
        return judged;
    const quint64 readOrder = read->writeOrder;
    const auto judges = [scrnID, readOrder](const OwnPush& push) {
        return push.scrnID == scrnID && readOrder > push.pushedUpTo;
    };
    const auto bodyOf = [](const QByteArray& frame) {
        return QJsonDocument::fromJson(frame.mid(kFrameHeaderSize)).object();
    };
    for (const OwnPush& push : m_ownPushes) {
        if (!judges(push))
            continue;
        sOwnPush toJudge{push.requestCode, push.scrnID, push.pushedUpTo, {}};
        for (const GivenUpCommand& command : push.givenUp)
            toJudge.commands.push_back(sOwnCommand{command.requestCode, bodyOf(command.frame), command.serial});
        // Only what the manager had before the read: one written after it
        // is not in what the read shows.
        for (const LaterCommand& command : push.later) {
            if (command.writeOrder < readOrder)
                toJudge.commands.push_back(sOwnCommand{command.requestCode, bodyOf(command.frame), 0});
        }
        judged.push_back(std::move(toJudge));
    }
    m_ownPushes.erase(std::remove_if(m_ownPushes.begin(), m_ownPushes.end(), judges), m_ownPushes.end());
    return judged;
}

void COpenRequests::ownPushShown(const sOwnPush& push, const std::vector<quint64>& shownGivenUp)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const quint64 serial : shownGivenUp) {
        // Carried out: this read, written after the push, shows it.
        if (const auto change = m_changes.find(serial); change != m_changes.end())
            change->second.pushedUpTo = push.pushedUpTo;
        m_givenUpCommands.erase(std::remove_if(m_givenUpCommands.begin(), m_givenUpCommands.end(),
                                               [serial](const GivenUpCommand& command) {
                                                   return command.serial == serial;
                                               }),
                                m_givenUpCommands.end());
    }
}

void COpenRequests::disownPush(const sOwnPush& push)
{
    LOG_OUTPUT(2, "the change %d of wall %lld was another client's: the wall did not show what this client asked",
               push.requestCode, static_cast<long long>(push.scrnID));
    emit pushNotOwn(push.requestCode, push.scrnID);
}

int COpenRequests::ownPushesWaiting() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_ownPushes.size());
}

void COpenRequests::setGivenUpKeepMs(int keepMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_givenUpKeepMs = keepMs < 0 ? kGivenUpKeepMs : keepMs;
}

bool COpenRequests::isOpen(quint64 serial) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_open.cbegin(), m_open.cend(), [serial](const auto& entry) {
        return std::any_of(entry.second.cbegin(), entry.second.cend(),
                           [serial](const Request& request) { return request.serial == serial; });
    });
}

bool COpenRequests::behindPassedWait(quint64 serial) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_open) {
        const std::deque<Request>& open = entry.second;
        const auto self = std::find_if(open.cbegin(), open.cend(),
                                       [serial](const Request& request) { return request.serial == serial; });
        if (self == open.cend())
            continue;
        if (self->state != EState::Waiting)
            return false;
        const qint64 item = self->item;
        return std::any_of(open.cbegin(), self, [item](const Request& before) {
            return before.carrier == 0 && before.item == item && before.waitPassed;
        });
    }
    return false;
}

int COpenRequests::waitingCount(int requestCode) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_open.find(requestCode);
    if (it == m_open.end())
        return 0;
    return int(std::count_if(it->second.cbegin(), it->second.cend(),
                             [](const Request& request) { return request.state == EState::Waiting; }));
}
