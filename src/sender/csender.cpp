/*
 * Turns the client's operations into protocol frames and sends them to the manager. An operation
 * names a request code and a builder member; the builder fills a frame, and sendRequest() enters
 * it in the book of open requests before the link gets it. Waited operations then block in
 * CAutoSync and come back as a COutcome, while the others return the hand-over result at once.
 * Pictures take a separate file client, and manager detection goes to CManagerDetect. Once
 * stopSending() has set m_shutDown, sendRequest() and managerLogin() refuse, and a timer added
 * later is stopped at once.
 */
#include "csender.h"

#include "cautosync.h"
#include "copenrequests.h"
#include "creadwatch.h"
#include "cdevicectrldatagen.h"
#include "centerctrldatagen.h"
#include "cmatrixctrldatagen.h"
#include "cotherctrldatagen.h"
#include "cscrnctrldatagen.h"
#include "cseatctrldatagen.h"
#include "cuserctrldatagen.h"
#include "onvifipcdatagen.h"
#include "cprotocolDefine.h"
#include "crequesttable.h"
#include "logger/clogger.h"
#include "net/cmanagerdetect.h"
#include "net/ctcpclient.h"
#include "net/fileclient.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QThread>

namespace {

// Set once the sender exists, so the shutdown road does not create it
// (existingInstance).
std::atomic<CSender*> g_senderInstance{nullptr};

} // namespace

// The local static is built once: callers that arrive meanwhile on other threads block until it is
// ready. For the same reason nothing run by the constructor may call getInstance() again, since
// entering the initialisation a second time on the same thread is undefined.
CSender& CSender::getInstance()
{
    // Never destroyed: its threads are stopped by shutdown(), not by a
    // static destructor.
    static CSender* instance = [] {
        auto* sender = new CSender;
        // Published after the constructor has returned, so existingInstance() gives either null or
        // a fully built sender.
        g_senderInstance = sender;
        return sender;
    }();
    return *instance;
}

// Null until the first getInstance() call has finished, so a caller has to test the result. It
// creates nothing, whatever the moment it is called.
CSender* CSender::existingInstance()
{
    return g_senderInstance.load();
}

// Stops in a fixed order: the timers that could ask for more, then the flag that refuses new
// requests, then the waiting request, and the two clients last.
void CSender::stopSending()
{
    QList<QPointer<QTimer>> timers;
    {
        // The list is emptied under the lock and worked through after it is released, so no timer
        // is touched with the mutex held. A second call finds the list empty.
        std::lock_guard<std::mutex> lock(m_timerMutex);
        timers.swap(m_sendTimers);
    }
    for (const QPointer<QTimer>& timer : timers) {
        // A QPointer turns null when its timer is destroyed, so timers deleted without
        // removeSendTimer() are skipped here.
        if (!timer)
            continue;
        // Qt lets a timer be stopped only from the thread it lives in. For another thread the stop
        // is posted, and takes effect when that thread's event loop gets to it, which may be after
        // this method has returned.
        if (timer->thread() == QThread::currentThread())
            timer->stop();
        else
            QMetaObject::invokeMethod(timer.data(), &QTimer::stop, Qt::QueuedConnection);
    }
    // Set before the waiter is stopped, because sendWaited() looks at the flag when the ended wait
    // comes back with -1 and then reports "not sent". exchange() gives the old value, so a
    // repeated call logs nothing more, though the stops below run again.
    if (!m_shutDown.exchange(true))
        LOG_OUTPUT(2, "shutting down");
    // A request waiting for its reply ends now; the link stops next.
    CAutoSync::getInstance().stop();
    m_pTcp->stop();
    _fileClient->stop();
}

// Registers a timer whose ticks send requests, so that stopSending() can end it. Null is ignored.
// Only a QPointer is kept, so the caller still owns the timer. Call it from the timer's own
// thread: after the shutdown the timer is stopped directly, without the detour stopSending()
// takes.
void CSender::addSendTimer(QTimer* timer)
{
    if (!timer)
        return;
    std::lock_guard<std::mutex> lock(m_timerMutex);
    if (m_shutDown) {
        timer->stop(); // too late to send anything
        return;
    }
    m_sendTimers.append(QPointer<QTimer>(timer));
}

// Takes the timer off the list without stopping it, and on the way clears out entries whose timers
// are already destroyed.
void CSender::removeSendTimer(QTimer* timer)
{
    std::lock_guard<std::mutex> lock(m_timerMutex);
    // Walks from the end because removeAt() moves the later entries down: with four entries,
    // removing index 2 changes only the place of index 3, which has been visited, and leaves 1 and
    // 0 where they were.
    for (int i = m_sendTimers.size() - 1; i >= 0; --i) {
        if (m_sendTimers.at(i).isNull() || m_sendTimers.at(i).data() == timer)
            m_sendTimers.removeAt(i);
    }
}

// Creates both clients and one builder object per domain, then ties the link to the GUI thread and
// to the book of open requests. The thread rule needs an application object: without one the block
// below is skipped and the link stays on the thread it has. So the first getInstance() call
// belongs after QCoreApplication is created.
CSender::CSender()
    : m_pTcp(new CTcpclient)
    , _fileClient(new FileClient)
    , m_pScrnCtrlDataGen(new CScrnCtrlDataGen)
    , m_pDeviceCtrlDataGen(new CDeviceCtrlDataGen)
    , m_pMatrixDataGen(new CMatrixCtrlDataGen)
    , m_pUserCtrlDataGen(new CUserCtrlDataGen)
    , m_pOtherCtrlDataGen(new COtherCtrlDataGen)
    , m_pSeatCtrlDataGen(new CSeatCtrlDataGen)
    , m_pOnvifIpcDataGen(new OnvifIpcDataGen)
    , _centerCtrlDataGen(new CenterCtrlDataGen)
{
    // The lost-link event is handled on the link client's thread; make sure
    // that is the GUI thread even if the first call came from elsewhere.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // Qt lets an object be moved only from the thread it currently lives in, so this belongs
        // here, right after construction, and cannot be left to a later call from any thread.
        if (m_pTcp->thread() != app->thread())
            m_pTcp->moveToThread(app->thread());
    }
    // The book of open requests hands what waited its turn to the link, and
    // renews the connection when an answer is overdue with others waiting.
    CTcpclient* tcp = m_pTcp;
    // Both callbacks keep the bare link pointer, so the link has to live as long as the book may
    // call them. That holds because getInstance() does not delete its sender. The serial travels
    // with the frame so that the link's hand-over can be matched to the entry in the book.
    COpenRequests::getInstance().setWriter([tcp](const QByteArray& frame, quint64 serial) { tcp->handOver(frame, serial); });
    COpenRequests::getInstance().setRenewer([tcp](const QString& cause) { tcp->renewLink(cause); });
}

// Frees in the reverse order of the constructor's list, the link last. The sender from
// getInstance() does not come here, as it is never deleted.
CSender::~CSender()
{
    delete _centerCtrlDataGen;
    delete m_pOnvifIpcDataGen;
    delete m_pSeatCtrlDataGen;
    delete m_pOtherCtrlDataGen;
    delete m_pUserCtrlDataGen;
    delete m_pMatrixDataGen;
    delete m_pDeviceCtrlDataGen;
    delete m_pScrnCtrlDataGen;
    delete _fileClient;
    delete m_pTcp;
}

void CSender::setLinkTimings(const sLinkTimings& timings)
{
    m_pTcp->setTimings(timings);
}

// A negative wait is kept as 0, so -500 and 0 mean the same to managerLogin(), which reads the
// value when it waits for the link.
void CSender::setLoginLinkWaitMs(int waitMs)
{
    m_loginLinkWaitMs = qMax(0, waitMs);
}

// Decides whether sendRequest() logs a request with its text or by size alone. The default lets
// the text through, so a new request whose body carries a password or the like must be added to
// the list, or it will stand readable in the log.
bool CSender::bodyMayBeLogged(int requestCode)
{
    switch (requestCode) {
    case host_manager_login:
    case host_setUserAndRightInfo:
    case host_batchResetUser:
    case host_setUserInfo:
    case host_create_ipcSignal:
    case host_set_ipcSignal:
    case host_input_username_psw:
    case host_PTZ_motion:
    case host_keep_PTZ_motion:
    case host_restore_motion_step:
        return false;
    default:
        return true;
    }
}

// The one road of a request to the link. Without a wait it returns e_send_successed once the frame
// is handed over or has its place in the queue, otherwise a send error; with e_wait it returns the
// waiter's result, or -1 when nothing went out. `requestSerial` is filled on the unwaited roads
// only. `handedOver` is left untouched by the early returns, so the caller must set it to false
// beforehand. After the shutdown neither is written.
int CSender::sendRequest(int requestCode, const QByteArray& frame, EWait wait, int timeoutMs,
                         std::optional<qint64> readOfWall, quint64* requestSerial, bool* handedOver)
{
    if (m_shutDown)
        return -1;
    if (bodyMayBeLogged(requestCode))
        LOG_OUTPUT(0, "send %d: %s", requestCode, frame.mid(18).constData());
    else
        LOG_OUTPUT(0, "send %d (%d bytes)", requestCode, int(frame.size()));

    // Every request is asked of the book of open requests, which lets one of
    // a code be in flight per connection: it is handed to the link now, or
    // goes out in its turn once the one before it is answered (COpenRequests).
    // Only a command's late answer is told (CRequestTable::isRead).
    const bool read = readOfWall.has_value() || CRequestTable::isRead(requestCode);
    // Three kinds of request go without a wait. A told one names its wall from the frame and has
    // its answer signalled; a read of a wall is paired by the wall the caller gave; the rest count
    // as command or read by the request table.
    if (wait != e_wait) {
        COpenRequests& open = COpenRequests::getInstance();
        COpenRequests::sAsk ask;
        ask.requestCode = requestCode;
        ask.timeoutMs = timeoutMs;
        ask.frame = frame;
        if (wait == e_told) {
            ask.scrnID = wallNamedIn(frame);
            ask.answerTo = COpenRequests::EAnswerTo::Signal;
        } else if (readOfWall) {
            // The caller's wall is used here, not the frame's. The optional keeps "wall 0" apart
            // from "no wall given": getScrnBasicList() asks with wall 0 as its body is built
            // without one.
            ask.scrnID = *readOfWall;
            ask.command = false;
            ask.pairedByWall = true;
        } else {
            ask.command = !read;
            // The wall a change names is read again when it stays unanswered
            // past its code's patience (COpenRequests::patiencePassed).
            if (ask.command)
                ask.scrnID = wallNamedIn(frame);
        }
        // The request is entered in the book before the link gets the frame. In the other order a
        // quick answer, handled on another thread, could arrive while the book does not know the
        // request yet.
        const COpenRequests::sTicket ticket = open.ask(ask);
        // Written before the hand-over, so the caller's variable holds the serial before an answer
        // can come. It is also written when the request fails: as 0 if the book did not take it,
        // or as the serial of an entry cancelled below. A caller should therefore look at the
        // return value before it waits for that serial.
        if (requestSerial)
            *requestSerial = ticket.serial;
        // Serial 0 means the book has no entry for this request, so there is nothing to cancel,
        // and the read watch has not been told yet.
        if (ticket.serial == 0)
            return int(e_send_failed);
        // The read watch is told before the hand-over for the same reason as the book; a failed
        // send takes the entry back below.
        if (readOfWall)
            CReadWatch::getInstance()->sent(requestCode, *readOfWall, ticket.serial, timeoutMs);
        // The frame later leaves through the writer set in the constructor, which calls the link's
        // handOver(). A failure at that point no longer reaches this caller, so success here means
        // "accepted", not "written".
        if (!ticket.handOverNow) {
            // Goes out in its turn: handed over as far as the caller knows.
            if (handedOver)
                *handedOver = true;
            return int(e_send_successed);
        }
        const int sent = m_pTcp->SendData(frame.constData(), frame.size(), ticket.serial);
        if (handedOver)
            *handedOver = sent == e_send_successed;
        // Both entries must go when the link refuses the frame. An entry left in the book would
        // count as the request in flight of its code, and the next ones of that code would wait
        // behind something that was not sent.
        if (sent != e_send_successed) {
            open.cancel(ticket.serial);
            if (readOfWall)
                CReadWatch::getInstance()->cancel(ticket.serial);
        }
        return sent;
    }

    sSyncInfo info;
    // The waiter listens for the code of the reply, which is derived from the request's code and
    // is not the request code itself.
    info.cmd = replyCode(requestCode);
    info.timeout = timeoutMs;
    info.scrnID = wallNamedIn(frame);
    info.command = !read;
    // A wall given by the caller replaces the one read from the frame, as on the road without a
    // wait.
    if (readOfWall) {
        info.scrnID = *readOfWall;
        info.pairedByWall = true;
    }
    CAutoSync& waiter = CAutoSync::getInstance();
    // Armed before the frame is handed over, so that an answer arriving at once finds the waiter
    // ready. arm() gets the frame too, because the request may have to wait its turn and is then
    // written by the book, not from here.
    const COpenRequests::sTicket ticket = waiter.arm(info, frame);
    if (ticket.serial == 0)
        return -1;
    if (readOfWall)
        CReadWatch::getInstance()->sent(requestCode, *readOfWall, ticket.serial, timeoutMs);
    // SendData() runs only if it is this request's turn; otherwise the first test ends the
    // condition and the book sends the frame later. After a failed send the waiter is disarmed and
    // the read watch cleared, so that neither expects an answer. `handedOver` stays as it was,
    // which sendWaited() reads as "not sent".
    if (ticket.handOverNow && m_pTcp->SendData(frame.constData(), frame.size(), ticket.serial) != e_send_successed) {
        waiter.disarm();
        if (readOfWall)
            CReadWatch::getInstance()->cancel(ticket.serial);
        return -1;
    }
    // Set before the wait begins, so that a wait that runs out is told as unanswered and not as
    // unsent: the manager may still carry the command out.
    if (handedOver)
        *handedOver = true;
    // A command behind one of its code whose wait has passed already cannot
    // be answered before that one: a wait now would block the window for an
    // answer that cannot come within it (a burst of presses would cost one
    // wait each). It is told "not answered yet" at once and goes out in its
    // turn, as after a wait that ran out.
    if (!read && !ticket.handOverNow && COpenRequests::getInstance().behindPassedWait(ticket.serial))
        return waiter.endWithoutWait();
    // The wait runs from now, whether the request went out or waits its turn.
    return waiter.wait();
}

// Runs a waited request and sorts its raw code into an outcome. `handedOver` separates two cases
// the code alone cannot: a -1 for a frame that did not go out, and a -1 that ended a wait.
// `result`, when given, gets the raw code even if the outcome says "not sent".
COutcome CSender::sendWaited(int requestCode, const QByteArray& frame, int timeoutMs, int* result,
                             std::optional<qint64> readOfWall)
{
    bool handedOver = false;
    const int res = sendRequest(requestCode, frame, e_wait, timeoutMs, readOfWall, nullptr, &handedOver);
    if (result)
        *result = res;
    // The shutdown ends a wait with -1: nothing is shown of it any more, and
    // it is told as every request the shutdown stops.
    if (!handedOver || (m_shutDown && res == -1))
        return COutcome::notSent();
    return COutcome::ofWaitResult(res);
}

// A successful hand-over becomes "unanswered" and not "done", because without a wait nobody knows
// yet what the manager made of the request.
COutcome CSender::unwaited(int handOverResult)
{
    return handOverResult == e_send_successed ? COutcome::unanswered() : COutcome::notSent();
}

// Finds out which wall a request concerns by parsing its body again, so that operations need not
// pass the wall separately. The body starts after kFrameHeaderSize bytes. A body that is no JSON
// object, has no "scrnID" or holds it as something other than a number gives 0, which stands for
// "no wall".
qint64 CSender::wallNamedIn(const QByteArray& frame)
{
    // Integers keep their 64 bits through the variant.
    const QJsonValue wall = QJsonDocument::fromJson(frame.mid(kFrameHeaderSize)).object().value(QStringLiteral("scrnID"));
    return wall.isDouble() ? wall.toVariant().toLongLong() : 0;
}

// Connects, waits for the link, sends the login and waits for its answer, so it can block for the
// link wait and the reply wait together. 0 means accepted. -1 covers the shutdown, a link that did
// not come up, a failed send and a missing answer; other values are passed on as they came.
int CSender::managerLogin(const sUserInfo& userInfo, const QString& ip, int port)
{
    if (m_shutDown)
        return -1;
    // The login goes out on the connection it asks for; a later connection
    // the link makes on its own starts with the login accepted last.
    m_pTcp->setGreeting(QByteArray());
    // exchange() reads the mark of an unanswered login and clears it in one step, so
    // ConnectTcpLink() is told about it once, at the first login after it, and not at every later
    // one.
    m_pTcp->ConnectTcpLink(ip, port, m_loginUnanswered.exchange(false));
    // On this return the greeting is already empty, so a connection the link makes later on its
    // own does not start with the login of an earlier call.
    if (!m_pTcp->waitForLink(m_loginLinkWaitMs))
        return -1;
    QByteArray frame;
    m_pOtherCtrlDataGen->managerLoginDataGen(userInfo, frame);
    // The login road tells an unanswered login as it tells a failed link.
    const int result = sendRequest(host_manager_login, frame, e_wait);
    // Remembered for the next managerLogin(), because the -1 returned below no longer tells a
    // missing answer from a failed link. Only a result of 0 stores the greeting; after a refusal
    // it stays empty, and a refused login is not repeated by the link.
    if (result == CAutoSync::kNoAnswer)
        m_loginUnanswered = true;
    // Written first on a connection made again, and waited for at least as
    // long as this one, longer when the manager's answers were slower
    // (COpenRequests::greetingWaitMs).
    if (result == 0)
        m_pTcp->setGreeting(frame, kReplyTimeoutMs);
    return result == CAutoSync::kNoAnswer ? -1 : result;
}

// Builds the picture frame like a request but gives it to the file client, past sendRequest():
// there is no entry in the book, no serial and no wait. The result is 1 whatever becomes of the
// frame, so it says nothing about delivery.
int CSender::PicSned(const PicPackInfo& picPackInfo, bool unused)
{
    Q_UNUSED(unused);
    QByteArray frame;
    m_pOtherCtrlDataGen->SendPicDataGen(picPackInfo, frame);
    _fileClient->SendFileData(frame);
    return 1;
}

// The port must lie between 0 and 65535. The cast keeps the low 16 bits only, so 70000 would
// become 4464.
void CSender::InitListenReciveProxy(int udpPort)
{
    CManagerDetect::getInstance()->InitListenProxy((unsigned short)udpPort);
}

void CSender::CloseListenReciveProxy()
{
    CManagerDetect::getInstance()->CloseListenReciveProxy();
}

// Passes on what the detector returns. Like the two members above it works without the link, the
// book of open requests or m_shutDown.
int CSender::DetectProxy()
{
    return CManagerDetect::getInstance()->ListenReciveProxy();
}

// ---------------------------------------------------------------------------
// Request operations: one builder member each, then the common procedure.

void CSender::setReplyTimeoutMs(int timeoutMs)
{
    // Negative values become 0. The operations below that call sendRequest() or sendWaited()
    // themselves read the value when they send, so a change does not touch requests already out.
    // The login and applayScrnOSD() do not follow it.
    m_replyTimeoutMs = qMax(0, timeoutMs);
}

int CSender::replyTimeoutMs() const
{
    return m_replyTimeoutMs;
}

// Screen groups, layouts, outputs.

COutcome CSender::getScrnList(int64_t userID, bool sync)
{
    // The pattern of most operations below: a request code, a builder object, its member and the
    // arguments. The code stands twice, here for the bookkeeping and in the builder for the frame
    // itself. The compiler does not compare them; if they differ, the answer is awaited under the
    // wrong code.
    return waitedIf(sync, host_get_scrnlist, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnListDataGen, userID);
}

// Goes out as a read with wall 0, since the body is built from the user alone. Reads given a wall
// have their answers paired by it and are entered in CReadWatch, as sendRequest() shows.
COutcome CSender::getScrnBasicList(int64_t userID, bool sync)
{
    return readIf(sync, host_scrn_basic_list, 0, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnBasicListDataGen, userID);
}

// scrnID is passed twice: the first is the wall the answer is paired by, the last goes into the
// body. They must be the same wall, or the answer is matched to the wrong read.
COutcome CSender::getOneScrn(int64_t userID, int64_t scrnID, bool sync)
{
    return readIf(sync, host_get_onescrn, scrnID, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getOneScrnDataGen, userID, scrnID);
}

int CSender::getScrnLayout(int64_t userID)
{
    return request(host_get_scrnlayout, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnLayoutDataGen, userID);
}

// Uses the code of getScrnLayout() with another body. As the book lets one request of a code be in
// flight, the two wait for each other although they ask for different things.
int CSender::getAllScrnLayoutInfo()
{
    return request(host_get_scrnlayout, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getAllScrnLayoutInfoGen);
}

int CSender::getOneScrnDecoderInfo(int64_t scrnID)
{
    return request(host_get_onescrndecoder, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getOneScrnDecoderInfoDataGen, scrnID);
}

// Same code as getOneScrnDecoderInfo(), so it also takes turns with it.
int CSender::getSingleScrnDecoderInfo(int64_t scrnID)
{
    return request(host_get_onescrndecoder, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getSingleScrnDecoderInfoGen, scrnID);
}

int CSender::getSingleScrnOutputInfo(int64_t scrnID)
{
    return request(host_get_singleScrn_outputInfo, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getSingleScrnOutputInfoGen, scrnID);
}

// Blocks the calling thread until the answer comes or the wait ends, as the other operations built
// on waited() do. "Unanswered" does not mean the layout was not saved, so it should not be treated
// as a refusal.
COutcome CSender::createSaveScrn(const sScrnLayoutInfo& scrnLayoutInfo)
{
    return waited(host_createSave_scrn, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::createSaveScrnDataGen, scrnLayoutInfo);
}

COutcome CSender::deleteScrn(int64_t userID, int64_t scrnID)
{
    return waited(host_delete_scrn, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::deleteScrnDataGen, userID, scrnID);
}

COutcome CSender::clearScrn(int64_t scrnID)
{
    return waited(host_clear_scrn, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::clearScrnDataGen, scrnID);
}

COutcome CSender::outputMark(int64_t scrnID, bool isStart)
{
    return waited(host_start_output_token, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::outputMarkDataGen, scrnID, isStart);
}

COutcome CSender::outputTest(int64_t scrnID, bool isStart, int color)
{
    return waited(host_start_output_test, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::outputTestDataGen, scrnID, isStart, color);
}

// True means that the request was handed over or queued. It does not say that the manager has
// carried it out.
bool CSender::SetBlackoutParam(int64_t devID, int blackout)
{
    return request(host_set_black_out, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::SetBlackoutParamGen, devID, blackout) == e_send_successed;
}

// Presets, preset groups, loops.

int CSender::getScrnSceneList(int64_t scrnID)
{
    return read(host_get_scrn_scenelist, scrnID, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnSceneListDataGen, scrnID);
}

COutcome CSender::getScrnLoop(int64_t scrnID, bool sync)
{
    return readIf(sync, host_get_scrn_looplist, scrnID, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnLoopDataGen, scrnID);
}

COutcome CSender::setScrnLoop(int64_t scrnID, const std::vector<sSceneLoop>& vLoop)
{
    return waited(host_set_scrnLoop, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getSetScrnLoop, scrnID, vLoop);
}

// Same code as setScrnLoop() but without a wait and with its own builder, so the result is a
// hand-over result and not the manager's.
int CSender::setScrnGroupLoop(int64_t scrnID, const std::vector<sSceneLoop>& vSceneLoop)
{
    return request(host_set_scrnLoop, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::setScrnGroupLoopGen, scrnID, vSceneLoop);
}

// Sent as e_told, so the answer comes back as a signal. The body of that answer names no loop, so
// a caller that starts several needs the serial from `requestSerial` to know which one was
// answered; null is allowed when it does not care.
int CSender::setStartOpenLoop(int64_t scrnID, int64_t loopID, bool open, quint64* requestSerial)
{
    // Its answer is a result only, told by COpenRequests (paired in request order).
    QByteArray frame;
    m_pScrnCtrlDataGen->setStartOpenLoopDataGen(scrnID, loopID, open, frame);
    return sendRequest(host_start_close_loop, frame, e_told, m_replyTimeoutMs.load(), std::nullopt, requestSerial);
}

// The second argument lands in the builder's groupID parameter, so the id given here is the one
// the group is created with.
COutcome CSender::createScrnGroup(int64_t scrnID, int64_t sceneID, const std::string& groupName)
{
    return waited(host_create_scenegroup, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::createSceneGroupDataGen, scrnID, sceneID, groupName);
}

COutcome CSender::addSceneToGroup(int64_t sceneID, int64_t groupID)
{
    return waited(host_add_scene2group, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::addSceneToGroupDataGen, sceneID, groupID);
}

COutcome CSender::removeScenefromGroup(int64_t sceneID, int64_t groupID)
{
    return waited(host_remove_scene2group, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::removeScenefromGroupDataGen, sceneID, groupID);
}

COutcome CSender::openScene(int64_t scrnID, int64_t sceneID)
{
    return waited(host_apply_scrn_scene, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::openSceneDataGen, scrnID, sceneID);
}

COutcome CSender::saveScene(int64_t scrnID, const sScrnScene& scrnScene)
{
    return waited(host_save_scrn_scene, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::saveSceneDataGen, scrnID, scrnScene);
}

COutcome CSender::deleteScene(int64_t sceneID)
{
    return waited(host_delete_scene, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::deleteSceneDataGen, sceneID);
}

int CSender::deleteSceneLoop(int64_t loopID)
{
    return request(host_delete_sceneloop, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::deleteSceneLoopDataGen, loopID);
}

COutcome CSender::deleteSceneGroup(int64_t groupID)
{
    return waited(host_delete_scenegroup, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::deleteSceneGroupDataGen, groupID);
}

// The name is taken by value and moved on, so a temporary is not copied here; after the move the
// parameter must not be read again.
COutcome CSender::renameScene(int64_t sceneID, std::string name)
{
    return waited(host_rename_scene, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::renameSceneDataGen, sceneID, std::move(name));
}

COutcome CSender::renameSceneGroup(int64_t groupID, std::string name)
{
    return waited(host_rename_scenegroup, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::renameSceneGroupDataGen, groupID, std::move(name));
}

// OSD captions and background pictures.

COutcome CSender::deleteScrnOSD(int64_t scrnID, int64_t osdID)
{
    return waited(host_delete_scrnosd, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::deleteScrnOSDDataGen, scrnID, osdID);
}

COutcome CSender::applayScrnOSD(int64_t scrnID, int64_t osdID)
{
    // Applying a caption to the wall takes the manager longer than other requests.
    QByteArray frame;
    m_pScrnCtrlDataGen->applayScrnOSDDataGen(scrnID, osdID, frame);
    // The wait is fixed by kOsdApplyTimeoutMs, so setReplyTimeoutMs() neither shortens nor
    // lengthens it.
    return sendWaited(host_applay_scrnosd, frame, kOsdApplyTimeoutMs);
}

// The struct is read while the frame is built, inside this call. What may wait its turn afterwards
// is the frame, so the caller can change or free the struct on return.
int CSender::setScrnOSD(const sOSDParam* scrnOSD)
{
    return request(host_set_scrnosd, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::setScrnOSDDataGen, scrnOSD);
}

int CSender::getScrnCurOSDEnableId(int64_t scrnID)
{
    return read(host_get_curscrn_osd_usedInfo, scrnID, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnCurOSDEnableIdGen, scrnID);
}

COutcome CSender::getScrnOSD(int64_t osdID)
{
    return waited(host_get_scrnosd, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnOSDDataGen, osdID);
}

// Same code and body as getScrnOSD(), but it returns at once. The serial is what ties the answer,
// when it comes, to this osdID.
int CSender::askScrnOSD(int64_t osdID, quint64* requestSerial)
{
    QByteArray frame;
    m_pScrnCtrlDataGen->getScrnOSDDataGen(osdID, frame);
    return sendRequest(host_get_scrnosd, frame, e_no_wait, m_replyTimeoutMs.load(), std::nullopt, requestSerial);
}

COutcome CSender::getScrnOSDList(int64_t scrnID)
{
    return waited(host_get_scrnosdlist, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnOSDListDataGen, scrnID);
}

// Shares its code with getScrnOSDList(), so a waited list request can find itself queued behind
// this one and spend part of its wait there.
int CSender::getScrnOSDListInfo(int64_t scrnID)
{
    return request(host_get_scrnosdlist, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnOSDListInfoGen, scrnID);
}

COutcome CSender::setScrnOSDEnable(int64_t scrnID, bool enable)
{
    return waited(host_set_scrnosdenable, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::setScrnOSDEnableDataGen, scrnID, enable);
}

int CSender::uploadScrnBackPicture(int64_t scrnID, const sPicInfo& picInfo, quint64* requestSerial)
{
    QByteArray frame;
    m_pScrnCtrlDataGen->uploadScrnBackPictureDataGen(scrnID, picInfo, frame);
    return sendRequest(host_upload_scrnbackpic, frame, e_no_wait, m_replyTimeoutMs.load(), std::nullopt, requestSerial);
}

// Two results have to be read together: `repeated` means something only if the outcome is done.
// Code 0 gives done with true, code 1 gives done with false, and any other end leaves false beside
// an outcome that is not done. A false alone must not be taken as "not held".
COutcome CSender::querySameScrnBackPicture(const sQuerySameScrnPicInfo& queryInfo, bool& repeated)
{
    // Cleared first, because the return for code 1 leaves without setting it.
    repeated = false;
    QByteArray frame;
    m_pScrnCtrlDataGen->querySameScrnBackPictureDataGen(queryInfo, frame);
    int res = 0;
    const COutcome outcome = sendWaited(host_query_samepic, frame, m_replyTimeoutMs.load(), &res);
    // The reply's parser answers 0 when the manager holds the picture, 1
    // when it does not; both are answers, any other code a refusal.
    if (outcome.kind() == COutcome::EKind::Refused && res == 1)
        return COutcome::done();
    repeated = outcome.isDone();
    return outcome;
}

COutcome CSender::deleteScrnBackPicture(const std::string& fileName, const std::string& md5)
{
    return waited(host_delete_scrnbackpic, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::deleteScrnBackPictureDataGen, fileName, md5);
}

int CSender::getScrnBackPicture(int64_t scrnID)
{
    return request(host_get_scrnbackpic, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnBackPictureDataGen, scrnID);
}

int CSender::getScrnCurBackPic(int64_t scrnID)
{
    return request(host_get_curscrn_curbgpic, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnCurBackPicDataGen, scrnID);
}

// Asked through read() with its wall, unlike getScrnCurBackPic() just above, which goes through
// request() and gives no wall to pair the answer by.
int CSender::getScrnBackPicEnable(int64_t scrnID)
{
    return read(host_get_curscrn_curbgpic_enable, scrnID, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::getScrnBackPicEnableDataGen, scrnID);
}

// The caller gets the hand-over result now and the serial for the answer. The picture is only
// named here, by file name and md5; its data travels on another road.
int CSender::setScrnCurBackPic(int64_t scrnID, const std::string& fileName, const std::string& md5,
                               quint64* requestSerial)
{
    QByteArray frame;
    m_pScrnCtrlDataGen->setScrnCurBackPicDataGen(scrnID, fileName, md5, frame);
    return sendRequest(host_set_scrnbackpic, frame, e_no_wait, m_replyTimeoutMs.load(), std::nullopt, requestSerial);
}

COutcome CSender::setScrnBackPicEnable(int64_t scrnID, bool enable)
{
    return waited(host_set_scrnbackpic_enable, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::setScrnBackPicEnableDataGen, scrnID, enable);
}

COutcome CSender::setScrnBackPicShowType(int64_t scrnID, const std::vector<sBackPicShowType>& vBkPicShowType)
{
    return waited(host_set_backpic_showtype, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::setScrnBackPicShowTypeDataGen, scrnID, vBkPicShowType);
}

// Windows and split lines.

COutcome CSender::createScrnWnd(int64_t scrnID, const sScrnWndInfo& scrnWndInfo)
{
    return waited(host_create_scrnwnd, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::createScrnWndDataGen, scrnID, scrnWndInfo);
}

// Not waited for, so a success does not mean that the window is gone. The wall, if the body names
// one, is picked out by wallNamedIn() for the book of open requests.
int CSender::deleteScrnWnd(const sDeleteWndInfo& deleteWndInfo, quint64* requestSerial)
{
    QByteArray frame;
    m_pScrnCtrlDataGen->deleteScrnWndDataGen(deleteWndInfo, frame);
    return sendRequest(host_delete_scrnwnd, frame, e_no_wait, m_replyTimeoutMs.load(), std::nullopt, requestSerial);
}

// Several moves in quick succession share one code: the first goes out now, the rest wait for its
// answer, and e_send_successed for those means "queued". Each gets its own serial.
int CSender::moveScrnWnd(const sMoveWndInfo& moveWndInfo, quint64* requestSerial)
{
    QByteArray frame;
    m_pScrnCtrlDataGen->moveScrnWndDataGen(moveWndInfo, frame);
    return sendRequest(host_set_wndpos, frame, e_no_wait, m_replyTimeoutMs.load(), std::nullopt, requestSerial);
}

int CSender::replaceSignal(int64_t scrnID, int64_t wndID, int64_t signalID, quint64* requestSerial)
{
    return unwaitedCommand(host_replace_wnd_signal, requestSerial, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::replaceSignal, scrnID, wndID, signalID);
}

int CSender::setScrnWndLayer(int64_t scrnID, const std::vector<sWndLayer>& wndLayer, quint64* requestSerial)
{
    return unwaitedCommand(host_set_wndlayer, requestSerial, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::setScrnWndLayerDataGen, scrnID, wndLayer);
}

// No wall id reaches the builder, unlike in replaceSignal() or setScrnWndLayer(), so the caller
// has to keep track of which wall the window belongs to.
int CSender::setScrnWndLock(int64_t wndID, bool bLock, quint64* requestSerial)
{
    return unwaitedCommand(host_set_wndlock, requestSerial, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::setScrnWndLockDataGen, wndID, bLock);
}

int CSender::SetScrnWndWHRatioLock(int64_t scrnID, int64_t wndID, bool bWHRatioLock, quint64* requestSerial)
{
    return unwaitedCommand(host_set_wnd_keep_whRatio, requestSerial, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::SetScrnWndWHRatioLockDataGen, scrnID, wndID, bWHRatioLock);
}

int CSender::SetAudioOutput(int64_t scrnID, int64_t wndID)
{
    return request(host_set_wnd_audio_output, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::SetAudioOutputDataGen, scrnID, wndID);
}

// There is no serial to be had here, nor from SetAudioOutput(), so a caller cannot tie a later
// answer to this very call.
int CSender::SetVideoSvep(int64_t scrnID, int64_t wndID, bool isVideoSvep, bool contrastLine)
{
    return request(host_set_wnd_video_svep, e_no_wait, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::SetVideoSvepDataGen, scrnID, wndID, isVideoSvep, contrastLine);
}

int CSender::setScrnSplitLine(const sSplitLineInfo& splitLineInfo, quint64* requestSerial)
{
    return unwaitedCommand(host_set_scrnspliteline, requestSerial, *m_pScrnCtrlDataGen, &CScrnCtrlDataGen::setScrnSplitLineDataGen, splitLineInfo);
}

// Signals, groups, lists, crop copies, signal OSD, cameras, bindings.

COutcome CSender::getSignalGroupInfo(int64_t userID, bool sync)
{
    return waitedIf(sync, host_get_signal_and_group, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::getSignalGroupInfoDataGen, userID);
}

int CSender::getIPCList(int64_t userID)
{
    return request(host_IPCInfo, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::getIPCListDataGen, userID);
}

COutcome CSender::creatSignalGroup(int64_t groupID, const std::string& name)
{
    return waited(host_create_signalgroup, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::creatSignalGroupDataGen, groupID, name);
}

COutcome CSender::setSignalGroup(const sSignalGroupInfo& signalGroupInfo)
{
    return waited(host_set_signal_group, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::setSignalGroupDataGen, signalGroupInfo);
}

COutcome CSender::deleteSignalGroup(int64_t groupID)
{
    return waited(host_delete_signalgroup, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::deleteSignalGroupDataGen, groupID);
}

COutcome CSender::renameSignalGroup(int64_t groupID, const std::string& name)
{
    return waited(host_rename_signalgroup, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::renameSignalGroupDataGen, groupID, name);
}

COutcome CSender::DeleteAddClipSignal(int64_t signalID)
{
    return waited(host_delete_copy_signal, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::DeleteAddClipSignalDataGen, signalID);
}

int CSender::openSignalClipStream(int64_t signalID)
{
    return request(host_open_clipsignalpreview, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::openSignalClipStreamDataGen, signalID);
}

// Opening and closing use different codes, so the rule of one request in flight per code does not
// by itself hold a close back until its open is answered.
int CSender::closeSignalClipStream(int64_t signalID)
{
    return request(host_close_clipsignalpreview, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::closeSignalClipStreamDataGen, signalID);
}

COutcome CSender::setSignalClip(const SignalClipInfo& signalClipInfo)
{
    return waited(host_add_clip_signal, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::setSignalClipDataGen, signalClipInfo);
}

int CSender::renameSignal(int64_t signalID, const std::string& name)
{
    return request(host_signal_rename, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::renameSignalDataGen, signalID, name);
}

COutcome CSender::getSignalOSD(int64_t signalID)
{
    return waited(host_get_signal_osd, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::getSignalOSDDataGen, signalID);
}

// The road without a wait for the request getSignalOSD() waits for; code and builder are the same,
// so a change to one belongs in both.
int CSender::askSignalOSD(int64_t signalID, quint64* requestSerial)
{
    QByteArray frame;
    m_pOtherCtrlDataGen->getSignalOSDDataGen(signalID, frame);
    return sendRequest(host_get_signal_osd, frame, e_no_wait, m_replyTimeoutMs.load(), std::nullopt, requestSerial);
}

int CSender::setSignalOSD(const sOSDParam* signalOSD)
{
    return request(host_set_signal_osd, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::setSignalOSDDataGen, signalOSD);
}

int CSender::deleteSignalBackPicture(int64_t signalID)
{
    return request(host_delete_signal_osdbackpic, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::deleteSignalBackPictureDataGen, signalID);
}

int CSender::setSignalOSDEnable(int64_t signalID, bool enable)
{
    return request(host_set_signal_osdenable, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::setSignalOSDEnableDataGen, signalID, enable);
}

int CSender::setSignalInfo(const sSignalInfo& signalInfo)
{
    return request(host_set_signal, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::setSignalInfoDataGen, signalInfo);
}

int CSender::setSignalVolume(int64_t signalID, int vulume)
{
    return request(host_set_signal_volume, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::setSignalVolumeDataGen, signalID, vulume);
}

COutcome CSender::videoAudioBind(const sBindInfo& bindInfo)
{
    return waited(host_bind_videoaudio, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::videoAudioBindDataGen, bindInfo);
}

COutcome CSender::videoAudioUnbind(int64_t videoEncoderID)
{
    return waited(host_unbind_videoaudio, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::videoAudioUnbindDataGen, videoEncoderID);
}

// Both values of isSeatType go out under one code, so asking for both in a row sends the second
// after the first is answered.
int CSender::getUsedAndUnusedNodeInfo(bool isSeatType)
{
    return request(host_get_used_unused_node, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::getUsedAndUnusedNodeInfoDataGen, isSeatType);
}

// This code is on the list in bodyMayBeLogged(), as is that of setIpcSignal(), so the log shows
// only the size of the frame.
COutcome CSender::createIpcSignal(const sIPCInfo& ipcInfo)
{
    return waited(host_create_ipcSignal, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::createIpcSignalDataGen, ipcInfo);
}

COutcome CSender::setIpcSignal(const sIPCInfo& ipcInfo)
{
    return waited(host_set_ipcSignal, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::setIpcSignalDataGen, ipcInfo);
}

COutcome CSender::deleteIpcSignal(int64_t signalID)
{
    return waited(host_delete_ipcSignal, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::deleteIpcSignalDataGen, signalID);
}

int CSender::getAudioVideoBindInfo()
{
    return request(host_get_videoaudio_bindInfo, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::getAudioVideoBindInfoDataGen);
}

COutcome CSender::resetVideoAudioBind()
{
    return waited(host_reset_videoaudio_bindInfo, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::resetVideoAudioBindDataGen);
}

int CSender::getKvmBindList()
{
    return request(host_get_kvm_bind_list, e_no_wait, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::getKvmBindListDataGen);
}

COutcome CSender::createKvmBind(const sKvmInfo& kvmInfo)
{
    return waited(host_create_kvm_bind, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::createKvmBindDataGen, kvmInfo);
}

COutcome CSender::saveKvmBind(const sKvmInfo& kvmInfo)
{
    return waited(host_save_kvm_bind, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::saveKvmBindDataGen, kvmInfo);
}

COutcome CSender::deleteKvmBind(int64_t kvmID)
{
    return waited(host_delete_kvm_bind, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::deleteKvmBindDataGen, kvmID);
}

COutcome CSender::renameKvmBind(int64_t kvmID, std::string rename)
{
    return waited(host_rename_kvm_bind, *m_pOtherCtrlDataGen, &COtherCtrlDataGen::renameKvmBindDataGen, kvmID, std::move(rename));
}

// Device lists.

int CSender::getDecoderInfo()
{
    return request(host_decoderInfo, e_no_wait, *m_pDeviceCtrlDataGen, &CDeviceCtrlDataGen::getDecoderDataGen);
}

int CSender::getEncoderInfo()
{
    return request(host_encoderInfo, e_no_wait, *m_pDeviceCtrlDataGen, &CDeviceCtrlDataGen::getEncoderDataGen);
}

COutcome CSender::getDeviceNodeInfo(bool sync)
{
    return waitedIf(sync, host_deviceNode, *m_pDeviceCtrlDataGen, &CDeviceCtrlDataGen::getDeviceNodeDataGen);
}

// Matrix.

COutcome CSender::videoMatrixSwitch(const sVideoMatrixInfo& videoMatrixSwitch)
{
    return waited(host_video_switch, *m_pMatrixDataGen, &CMatrixCtrlDataGen::videoMatrixSwitchDataGen, videoMatrixSwitch);
}

// Unlike videoMatrixSwitch() this does not wait: the caller gets a hand-over result and has to
// learn the manager's answer elsewhere.
int CSender::audioMatrixSwitch(const sAudioMatrixInfo& audioMatrixSwitch)
{
    return request(host_audio_switch, e_no_wait, *m_pMatrixDataGen, &CMatrixCtrlDataGen::audioMatrixSwitchDataGen, audioMatrixSwitch);
}

COutcome CSender::setVideoMatrixScene(int64_t sceneID, const std::string& sceneName,
                                 const std::vector<sVideoMatrixInfo>& videoMatrixSwitchList)
{
    return waited(host_set_videomatrix_scene, *m_pMatrixDataGen, &CMatrixCtrlDataGen::setVideoMatrixSceneDataGen, sceneID, sceneName,
                   videoMatrixSwitchList);
}

int CSender::setAudioMatrixScene(int64_t sceneID, const std::string& sceneName,
                                 const std::vector<sAudioMatrixInfo>& audioMatrixSwitchList)
{
    return request(host_set_audiomatrix_scene, e_no_wait, *m_pMatrixDataGen, &CMatrixCtrlDataGen::setAudioMatrixSceneDataGen, sceneID, sceneName,
                   audioMatrixSwitchList);
}

// Asked through read() with wall 0, as the matrix belongs to no wall; getVideoMatrixScene() does
// the same. The audio counterpart, getAudioMatrixScene(), goes through request() and names no wall
// at all.
int CSender::getVideoMatrixNodeInfo()
{
    return read(host_get_videomatrix_nodeInfo, 0, e_no_wait, *m_pMatrixDataGen, &CMatrixCtrlDataGen::getVideoMatrixNodeInfoDataGen);
}

int CSender::getVideoMatrixScene()
{
    return read(host_get_videomatrix_scene, 0, e_no_wait, *m_pMatrixDataGen, &CMatrixCtrlDataGen::getVideoMatrixSceneDataGen);
}

int CSender::getAudioMatrixScene()
{
    return request(host_get_audiomatrix_scene, e_no_wait, *m_pMatrixDataGen, &CMatrixCtrlDataGen::getAudioMatrixSceneDataGen);
}

COutcome CSender::applyVideoMatrixScene(int64_t sceneID)
{
    return waited(host_apply_videomatrix_scene, *m_pMatrixDataGen, &CMatrixCtrlDataGen::applyVideoMatrixSceneDataGen, sceneID);
}

COutcome CSender::clearVedioMatrixOutput()
{
    return waited(host_clear_videomatrix_output, *m_pMatrixDataGen, &CMatrixCtrlDataGen::clearVideoMatrixOutputDataGen);
}

COutcome CSender::UnbindSingleVideoOutput(int64_t decoderID)
{
    return waited(host_unbind_single_videomatrix, *m_pMatrixDataGen, &CMatrixCtrlDataGen::UnbindSingleVideoMatrixOutputDataGen, decoderID);
}

int CSender::applyAudioMatrixScene(int64_t sceneID)
{
    return request(host_apply_audiomatrix_scene, e_no_wait, *m_pMatrixDataGen, &CMatrixCtrlDataGen::applyAudioMatrixSceneDataGen, sceneID);
}

// Sends the video matrix's delete code; the scene is chosen by its id alone.
COutcome CSender::deleteMatrixScene(int64_t sceneID)
{
    return waited(host_delete_videomatrix_scene, *m_pMatrixDataGen, &CMatrixCtrlDataGen::deleteMatrixSceneDataGen, sceneID);
}

COutcome CSender::renameMatrixScene(int64_t sceneID, const std::string& name)
{
    return waited(host_rename_videomatrix_scene, *m_pMatrixDataGen, &CMatrixCtrlDataGen::renameMatrixSceneDataGen, sceneID, name);
}

// Seats.

int CSender::getAllSeat()
{
    return request(host_seatsInfo, e_no_wait, *m_pSeatCtrlDataGen, &CSeatCtrlDataGen::getAllSeatDataGen);
}

COutcome CSender::creatSeat(int64_t seatID, int rowCount, int colCount, const std::string& seatName)
{
    return waited(host_createSeat, *m_pSeatCtrlDataGen, &CSeatCtrlDataGen::creatSeatDataGen, seatID, rowCount, colCount, seatName);
}

COutcome CSender::clearSeat(int64_t seatID)
{
    return waited(host_clearSeat, *m_pSeatCtrlDataGen, &CSeatCtrlDataGen::clearSeatDataGen, seatID);
}

// Takes the user as well as the seat, where clearSeat() takes the seat only. Both ids have the
// same type, so swapping them compiles.
COutcome CSender::deleteSeat(int64_t userID, int64_t seatID)
{
    return waited(host_deleteSeat, *m_pSeatCtrlDataGen, &CSeatCtrlDataGen::deleteSeatDataGen, userID, seatID);
}

// Cells without a decoder are left out by the builder, so what is sent is the list of bound cells
// and not the full grid of rows and columns.
COutcome CSender::saveSeat(const sSeatAllInfo& seatInfo)
{
    return waited(host_saveSeat, *m_pSeatCtrlDataGen, &CSeatCtrlDataGen::saveSeatDataGen, seatInfo);
}

// Users and rights.

int CSender::getAllUserInfo()
{
    return request(host_allUserInfo, e_no_wait, *m_pUserCtrlDataGen, &CUserCtrlDataGen::getAllUserInfoDataGen);
}

int CSender::getSingleUserInfo(int64_t userID)
{
    return request(host_getSingleUserInfo, e_no_wait, *m_pUserCtrlDataGen, &CUserCtrlDataGen::getSingleUserInfoDataGen, userID);
}

// Waits although it only asks, so the calling thread is held until the rights have come or the
// wait is over.
COutcome CSender::GetRightsInfo()
{
    return waited(host_getRightsInfo, *m_pUserCtrlDataGen, &CUserCtrlDataGen::GetRightsInfoDataGen);
}

// One request covers the whole list, so there is one outcome for all the users in it and none for
// a single user.
COutcome CSender::DeleteUser(int64_t operatorID, std::vector<int64_t> vUserID)
{
    return waited(host_deleteUser, *m_pUserCtrlDataGen, &CUserCtrlDataGen::DeleteUserDataGen, operatorID, std::move(vUserID));
}

COutcome CSender::ResetUser(int64_t operateID, std::vector<int64_t> vUserID)
{
    return waited(host_batchResetUser, *m_pUserCtrlDataGen, &CUserCtrlDataGen::ResetUserDataGen, operateID, std::move(vUserID));
}

COutcome CSender::SetUserAndRightsInfo(int64_t operateID, const sUserAllProfile& userInfo)
{
    return waited(host_setUserAndRightInfo, *m_pUserCtrlDataGen, &CUserCtrlDataGen::SetUserAndRightsDataGen, operateID, userInfo);
}

COutcome CSender::SetUserInfo(int64_t operateID, const sUserInfo& userInfo)
{
    return waited(host_setUserInfo, *m_pUserCtrlDataGen, &CUserCtrlDataGen::SetUserInfoDataGen, operateID, userInfo);
}

// ONVIF cameras through the manager.

int CSender::ScanOnvifIpc(const QString& startIP, const QString& netmask, int netSegmentNum)
{
    return request(host_scan_ipc, e_no_wait, *m_pOnvifIpcDataGen, &OnvifIpcDataGen::ScanOnvifIpcDataGen, startIP, netmask, netSegmentNum);
}

// `sync` decides between a wait and an immediate return, and the outcome has to be read
// accordingly: without a wait it cannot say what the manager answered.
COutcome CSender::InputAccountPsw(const sAccountPsw& accountPsw, bool sync)
{
    return waitedIf(sync, host_input_username_psw, *m_pOnvifIpcDataGen, &OnvifIpcDataGen::InputAccountPswDataGen, accountPsw);
}

COutcome CSender::SetPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync)
{
    return waitedIf(sync, host_PTZ_motion, *m_pOnvifIpcDataGen, &OnvifIpcDataGen::SetPtzMotionDataGen, PTZMotionInfo);
}

COutcome CSender::SetKeepPtzMotion(const sPTZMotionInfo& PTZMotionInfo, bool sync)
{
    return waitedIf(sync, host_keep_PTZ_motion, *m_pOnvifIpcDataGen, &OnvifIpcDataGen::SetKeepMotionStepDataGen, PTZMotionInfo);
}

COutcome CSender::RestoreMotionStep(const sAccountPsw& accountPsw, bool sync)
{
    return waitedIf(sync, host_restore_motion_step, *m_pOnvifIpcDataGen, &OnvifIpcDataGen::RestoreMotionStepDataGen, accountPsw);
}

// Central control.

int CSender::GetCmdGroupList()
{
    return request(host_get_ctrl_cmd_group, e_no_wait, *_centerCtrlDataGen, &CenterCtrlDataGen::GetCmdGroupListDataGen);
}

int CSender::GetCmdFromGroupID(int64_t goupID)
{
    return request(host_get_ctrl_cmd_from_group, e_no_wait, *_centerCtrlDataGen, &CenterCtrlDataGen::GetCmdFromGroupIDDataGen, goupID);
}

COutcome CSender::SetCenterCtrlCmd(const CenterCtrlCmd& cmd)
{
    return waited(host_set_ctrl_cmd, *_centerCtrlDataGen, &CenterCtrlDataGen::SetCenterCtrlCmdDataGen, cmd);
}

COutcome CSender::DeleteCenterCtrlCmd(const std::vector<int64_t>& cmdIDArray)
{
    return waited(host_delete_ctrl_cmd, *_centerCtrlDataGen, &CenterCtrlDataGen::DeleteCenterCtrlCmdDataGen, cmdIDArray);
}

// Takes the same list type as DeleteCenterCtrlCmd(). Only the code and the builder member tell
// sending from deleting, so both have to be changed together if this call is ever copied.
COutcome CSender::SendCenterCtrlCmd(const std::vector<int64_t>& cmdIDArray)
{
    return waited(host_send_ctrl_cmd, *_centerCtrlDataGen, &CenterCtrlDataGen::SendCenterCtrlCmdDataGen, cmdIDArray);
}

COutcome CSender::CreateCmdGroup(const CenterCtrlCmdGroup& group)
{
    return waited(host_create_ctrl_cmd_group, *_centerCtrlDataGen, &CenterCtrlDataGen::CreateCmdGroupDataGen, group);
}

COutcome CSender::DeleteCtrlCmdGroup(int64_t groupID)
{
    return waited(host_delete_ctrl_cmd_group, *_centerCtrlDataGen, &CenterCtrlDataGen::DeleteCtrlCmdGroupDataGen, groupID);
}

// The group comes as a whole struct, like in CreateCmdGroup(), while DeleteCtrlCmdGroup() needs
// the id alone; the caller has to fill in the id of the group meant.
COutcome CSender::RenameCmdGroup(const CenterCtrlCmdGroup& group)
{
    return waited(host_rename_ctrl_cmd_group, *_centerCtrlDataGen, &CenterCtrlDataGen::RenameCmdGroupDataGen, group);
}
