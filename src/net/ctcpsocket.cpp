#include "ctcpsocket.h"

#include "clinkidentity.h"
#include "cprotocolDefine.h"
#include "crequesttable.h"
#include "logger/clogger.h"

#include <QDebug>
#include <QMetaEnum>
#include <QTcpSocket>
#include <QTimer>

CTcpSocket::CTcpSocket(QObject* parent)
    : QObject(parent)
    , m_pTcpSocket(new QTcpSocket(this))
    , m_attemptTimer(new QTimer(this))
    , m_reconnectTimer(new QTimer(this))
    , m_silenceTimer(new QTimer(this))
    , m_stallTimer(new QTimer(this))
    , m_paceTimer(new QTimer(this))
    , m_greetingTimer(new QTimer(this))
{
    for (QTimer* timer : {m_attemptTimer, m_reconnectTimer, m_silenceTimer, m_stallTimer, m_paceTimer, m_greetingTimer})
        timer->setSingleShot(true);
    m_greetingTimer->setTimerType(Qt::PreciseTimer);
    connect(m_greetingTimer, &QTimer::timeout, this, &CTcpSocket::greetingUnanswered);
    connect(m_attemptTimer, &QTimer::timeout, this, &CTcpSocket::attemptFailed);
    connect(m_reconnectTimer, &QTimer::timeout, this, &CTcpSocket::reconnectAfterLoss);
    connect(m_silenceTimer, &QTimer::timeout, this, &CTcpSocket::managerSilent);
    connect(m_stallTimer, &QTimer::timeout, this, &CTcpSocket::frameStalled);
    connect(m_paceTimer, &QTimer::timeout, this, &CTcpSocket::framePaceDue);
    connect(m_pTcpSocket, &QAbstractSocket::connected, this, &CTcpSocket::connected);
    connect(m_pTcpSocket, &QIODevice::readyRead, this, &CTcpSocket::readyRead);
    // Tag each notice with the connection it belongs to at the moment it is
    // emitted, then handle it queued (never inside the socket's own call).
    connect(m_pTcpSocket, &QAbstractSocket::disconnected, this, [this] {
        m_lostSinceUp = true;
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(this, [this, generation] { onSocketDisconnected(generation); }, Qt::QueuedConnection);
    });
    connect(m_pTcpSocket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError socketError) {
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(this, [this, generation, socketError] { onSocketError(generation, socketError); },
                                  Qt::QueuedConnection);
    });
}

CTcpSocket::~CTcpSocket() = default;

ELinkState CTcpSocket::getCurLinkState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state;
}

quint64 CTcpSocket::connectRequests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestsMade;
}

bool CTcpSocket::waitForReady(quint64 connectRequests, QDeadlineTimer deadline) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_stopping)
            return false;
        if (m_state == e_link_successed && m_requestsHandled >= connectRequests)
            return true;
        const qint64 leftMs = deadline.remainingTime();
        if (leftMs == 0)
            return false;
        if (leftMs < 0)
            m_stateChanged.wait(lock);
        else
            m_stateChanged.wait_for(lock, std::chrono::milliseconds(leftMs));
    }
}

void CTcpSocket::setTimings(const sLinkTimings& timings)
{
    m_attemptTimeoutMs = qMax(1, timings.attemptTimeoutMs);
    m_reconnectDelayMs = qMax(0, timings.reconnectDelayMs);
    m_silenceLimitMs = qMax(1, timings.silenceLimitMs);
    m_stallLimitMs = qMax(1, timings.stallLimitMs);
    m_frameGraceMs = qMax(1, timings.frameGraceMs);
    m_frameMinBytesPerSecond = qMax(1, timings.frameMinBytesPerSecond);
}

bool CTcpSocket::isPollRequest(int code)
{
    return CRequestTable::isPolled(code);
}

bool CTcpSocket::isPollReply(int code)
{
    return isPollRequest(code - kReplyCodeOffset);
}

void CTcpSocket::setGreeting(const QByteArray& frame, int answerWaitMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_greeting = frame;
    m_greetingWaitMs = qMax(1, answerWaitMs);
}

void CTcpSocket::beginStop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_stateChanged.notify_all();
}

quint64 CTcpSocket::connectTohost(const QString& ip, int port, bool afresh)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const quint64 ticket = ++m_requestsMade;
    if (m_stopping)
        return ticket;
    const bool sameAddress = ip == _ip && port == _port;
    if (!afresh && !m_requestQueued && sameAddress && m_phase == e_phase_connected) {
        m_requestsHandled = m_requestsMade;
        m_stateChanged.notify_all();
        return ticket;
    }
    if (!afresh && !m_requestQueued && sameAddress && m_phase == e_phase_connecting) {
        m_triedUpTo = m_requestsMade; // carried out by the attempts under way
        return ticket;
    }
    // The outstanding request, if any, now stands for this address.
    m_queuedIp = ip;
    m_queuedPort = port;
    m_queuedUpTo = m_requestsMade;
    m_queuedAfresh = m_queuedAfresh || afresh;
    if (!m_requestQueued) {
        m_requestQueued = true;
        QMetaObject::invokeMethod(this, &CTcpSocket::takeConnectRequest, Qt::QueuedConnection);
    }
    return ticket;
}

void CTcpSocket::setPhaseLocked(EPhase phase)
{
    m_phase = phase;
    if (phase == e_phase_connected)
        m_state = e_link_successed;
    m_stateChanged.notify_all();
}

void CTcpSocket::finishRequestsLocked()
{
    m_requestsHandled = qMax(m_requestsHandled, m_triedUpTo);
    m_stateChanged.notify_all();
}

void CTcpSocket::takeConnectRequest()
{
    QString ip;
    int port = 0;
    quint64 upTo = 0;
    bool afreshWhileUp = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_requestQueued)
            return;
        m_requestQueued = false;
        const bool afresh = m_queuedAfresh;
        m_queuedAfresh = false;
        if (m_stopping)
            return;
        ip = m_queuedIp;
        port = m_queuedPort;
        upTo = m_queuedUpTo;
        if (!afresh && ip == _ip && port == _port && m_phase != e_phase_idle) {
            m_triedUpTo = qMax(m_triedUpTo, upTo);
            if (m_phase == e_phase_connected)
                finishRequestsLocked();
            return;
        }
        m_triedUpTo = upTo;
        afreshWhileUp = afresh && m_phase == e_phase_connected && ip == _ip && port == _port;
    }
    startAttempts(ip, port, afreshWhileUp);
}

void CTcpSocket::startAttempts(const QString& ip, int port, bool afresh)
{
    m_reconnectTimer->stop();
    // Made anew on purpose, not lost: the pages keep what they show.
    m_renewing = afresh;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A request for another manager than the connected one moves the link there.
        if (m_phase == e_phase_connected) {
            LOG_OUTPUT(2, "link made anew to the server ip: %s", qPrintable(ip));
            m_state = e_link_failed;
            // The connection goes: one to the same manager after it is a
            // return, and the pages read again what they show.
            m_lostSinceUp = true;
        }
        _ip = ip;
        _port = port;
        setPhaseLocked(e_phase_connecting);
    }
    m_attempts = 0;
    bulidLink();
}

void CTcpSocket::bulidLink()
{
    // abort() may report the old connection's loss; it is tagged with the old
    // generation and ignored when it comes in.
    endLink();
    m_pTcpSocket->abort();
    ++m_generation;
    ++m_attempts;
    m_receiver.reset(); // nothing of an earlier connection may frame the new one
    stopWatches();
    QString ip;
    int port = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ip = _ip;
        port = _port;
    }
    // The attempt runs in the event loop; the timer ends it, so the thread
    // stays free for a stop request.
    m_attemptTimer->start(m_attemptTimeoutMs);
    m_pTcpSocket->connectToHost(ip, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    LOG_OUTPUT(2, "The server ip: %s tcp is trying to link!", qPrintable(ip));
}

void CTcpSocket::connected()
{
    QByteArray greeting;
    int greetingWaitMs = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_phase != e_phase_connecting || m_stopping)
            return;
        // A new serial before any frame can be handed to this connection.
        endLink();
        m_link = CLinkIdentity::newLink();
        greeting = m_greeting;
        greetingWaitMs = m_greetingWaitMs;
    }
    m_attemptTimer->stop();
    // A connection the link made again on its own starts with the login, so
    // that the manager takes what follows from the logged-in user.
    int greetingCode = 0;
    if (greeting.size() >= kFrameHeaderSize && m_pTcpSocket->write(greeting) >= 0) {
        greetingCode = FrameHeader::code(greeting.constData());
        m_greetingReplyCode = replyCode(greetingCode);
        m_receiver.expectReply(m_greetingReplyCode);
        // A manager that asks a login on every connection refuses all that
        // follows an unanswered one, so an unanswered login ends the link.
        // A slow manager answers it as late as it answered everything on
        // the last connection: it is waited for at that pace, at least the
        // login's own wait, never past the silence watch.
        const int waitMs = CLinkIdentity::greetingWaitMs(greetingWaitMs, qMax(greetingWaitMs, m_silenceLimitMs.load()));
        LOG_OUTPUT(2, "the login written first on the connection made again, its answer waited for %d ms", waitMs);
        m_greetingTimer->start(waitMs);
    }
    // What waits for a connection is handed over now, queued behind the
    // login, before any sender sees the link up; the login's answer is its
    // own, not a stray.
    CLinkIdentity::linkUp(m_link, greetingCode);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        setPhaseLocked(e_phase_connected);
        finishRequestsLocked();
    }
    LOG_OUTPUT(2, "QTcpSocket::connected success");
    const QString peer = m_pTcpSocket->peerName() + QLatin1Char(':') + QString::number(m_pTcpSocket->peerPort());
    const bool back = m_lostSinceUp && peer == m_lastPeer;
    const bool renewed = back && m_renewing;
    m_lostSinceUp = false;
    m_renewing = false;
    m_lastPeer = peer;
    if (renewed)
        emit linkRenewed();
    else if (back)
        emit linkReturned();
}

void CTcpSocket::attemptFailed()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_phase != e_phase_connecting)
            return;
    }
    m_attemptTimer->stop();
    if (m_attempts < RECONNECT_COUNNT && !m_stopping) {
        bulidLink();
        return;
    }
    LOG_OUTPUT(2, "QTcpSocket::connected failed!");
    closeTcpLink();
    if (!m_stopping)
        emit notifyDisconnected();
}

void CTcpSocket::closeTcpLink()
{
    if (!m_pTcpSocket)
        return;
    m_attemptTimer->stop();
    stopWatches();
    ++m_generation; // a closed link is not reconnected by its own notices
    endLink();
    if (m_pTcpSocket->state() == QAbstractSocket::ConnectedState)
        m_pTcpSocket->disconnectFromHost();
    m_pTcpSocket->abort();
    QString ip;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = e_link_failed;
        setPhaseLocked(e_phase_idle);
        finishRequestsLocked();
        ip = _ip;
    }
    LOG_OUTPUT(2, "CloseTcpLink The server ip:%s", qPrintable(ip));
}

void CTcpSocket::disconnected()
{
    if (!dropConnection())
        return;
    LOG_OUTPUT(3, "QTcpSocket is Disconnected");
    reconnectLater();
}

bool CTcpSocket::dropConnection()
{
    if (!m_pTcpSocket)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_phase != e_phase_connected)
            return false;
        m_state = e_link_failed;
        setPhaseLocked(e_phase_idle);
    }
    ++m_generation; // later notices of this connection are stale
    endLink();
    stopWatches();
    m_pTcpSocket->abort();
    return true;
}

void CTcpSocket::endLink()
{
    const quint64 ended = m_link;
    m_link = 0;
    CLinkIdentity::linkEnded(ended);
}

void CTcpSocket::reconnectLater()
{
    if (!m_stopping)
        m_reconnectTimer->start(m_reconnectDelayMs);
}

void CTcpSocket::stopWatches()
{
    m_silenceTimer->stop();
    m_greetingTimer->stop();
    m_greetingReplyCode = 0;
    frameEnded();
}

void CTcpSocket::frameStarted()
{
    m_frameClock.start();
    m_paceTimer->start(m_frameGraceMs);
}

void CTcpSocket::frameEnded()
{
    m_frameClock.invalidate();
    m_stallTimer->stop();
    m_paceTimer->stop();
}

qint64 CTcpSocket::frameElapsedMs() const
{
    return m_frameClock.isValid() ? m_frameClock.elapsed() : 0;
}

qint64 CTcpSocket::frameDueMs(qint64 receivedBytes) const
{
    // The time in which the minimum rate brings the bytes received so far.
    return qMax<qint64>(m_frameGraceMs, receivedBytes * 1000 / m_frameMinBytesPerSecond);
}

void CTcpSocket::managerSilent()
{
    QString ip;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_phase != e_phase_connected || m_stopping)
            return;
        ip = _ip;
    }
    // A reply to a poll that is coming is an answer on its way: the frame
    // watches bound it, and its last byte counts as the answer.
    const bool headerPending = m_receiver.bufferedBytes() > 0 && !m_receiver.headerComplete();
    if (!m_receiver.isBad() && (headerPending || isPollReply(m_receiver.pendingCode()))) {
        m_silenceTimer->start(m_silenceLimitMs);
        return;
    }
    // The connection may stay up while the manager itself no longer works
    // (stopped, hung): only its silence tells. That is a lost link, and it
    // takes the lost link's road, not a quiet reconnection to the same
    // silent peer.
    LOG_OUTPUT(3, "the server ip: %s has answered no poll for %d ms: the link is taken as lost", qPrintable(ip),
               m_silenceLimitMs.load());
    closeTcpLink();
    emit notifyDisconnected();
}

void CTcpSocket::greetingUnanswered()
{
    QString ip;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_phase != e_phase_connected || m_stopping || m_greetingReplyCode == 0)
            return;
        ip = _ip;
    }
    // Not logged in on this connection, and no word on why: every request
    // on it would be refused. The lost link's road, as for a refused login:
    // the operator logs in again.
    LOG_OUTPUT(3, "the login on the connection made again to the server ip: %s had no answer within %d ms: the "
                  "link is taken as lost",
               qPrintable(ip), m_greetingTimer->interval());
    closeTcpLink();
    emit notifyDisconnected();
}

void CTcpSocket::frameStalled()
{
    if (m_receiver.bufferedBytes() == 0 || m_receiver.isBad())
        return;
    const int code = m_receiver.pendingCode();
    const qint64 received = m_receiver.bufferedBytes();
    const qint64 announced = m_receiver.pendingFrameBytes();
    const long long elapsedMs = frameElapsedMs();
    const QString ip = serverIp();
    if (!dropConnection())
        return;
    if (received < kFrameHeaderSize)
        LOG_OUTPUT(3, "a frame header from the server ip: %s stalled at %lld of %d bytes for %d ms (%lld ms after its "
                      "first byte): the link is reset",
                   qPrintable(ip), static_cast<long long>(received), kFrameHeaderSize, m_stallLimitMs.load(), elapsedMs);
    else
        LOG_OUTPUT(3, "frame %d from the server ip: %s stalled at %lld of %lld bytes for %d ms (%lld ms after its "
                      "first byte): the link is reset",
                   code, qPrintable(ip), static_cast<long long>(received), static_cast<long long>(announced),
                   m_stallLimitMs.load(), elapsedMs);
    reconnectLater();
}

void CTcpSocket::framePaceDue()
{
    const qint64 received = m_receiver.bufferedBytes();
    if (received == 0 || m_receiver.isBad() || !m_frameClock.isValid())
        return;
    const qint64 elapsedMs = m_frameClock.elapsed();
    const qint64 dueMs = frameDueMs(received);
    if (elapsedMs < dueMs) {
        // Its bytes so far keep up the rate until then.
        m_paceTimer->start(int(qMin<qint64>(dueMs - elapsedMs, 3600 * 1000)));
        return;
    }
    const int code = m_receiver.pendingCode();
    const qint64 announced = m_receiver.pendingFrameBytes();
    const QString ip = serverIp();
    if (!dropConnection())
        return;
    if (received < kFrameHeaderSize)
        LOG_OUTPUT(3, "a frame header from the server ip: %s came too slowly: %lld of %d bytes in %lld ms after its "
                      "first byte, below %d bytes/s: the link is reset",
                   qPrintable(ip), static_cast<long long>(received), kFrameHeaderSize,
                   static_cast<long long>(elapsedMs), m_frameMinBytesPerSecond.load());
    else
        LOG_OUTPUT(3, "frame %d from the server ip: %s came too slowly: %lld of %lld bytes in %lld ms after its "
                      "first byte, below %d bytes/s: the link is reset",
                   code, qPrintable(ip), static_cast<long long>(received), static_cast<long long>(announced),
                   static_cast<long long>(elapsedMs), m_frameMinBytesPerSecond.load());
    reconnectLater();
}

QString CTcpSocket::serverIp() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return _ip;
}

void CTcpSocket::reconnectAfterLoss()
{
    QString ip;
    int port = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A connect request that came in meanwhile has already started the attempts.
        if (m_stopping || m_phase != e_phase_idle)
            return;
        ip = _ip;
        port = _port;
        m_triedUpTo = m_requestsHandled;
    }
    startAttempts(ip, port);
}

void CTcpSocket::error(QAbstractSocket::SocketError socketError)
{
    EPhase phase;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        phase = m_phase;
        if (phase == e_phase_idle)
            m_state = e_link_failed;
    }
    const char* name = QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(socketError);
    LOG_OUTPUT(3, "QTcpSocket::error = %s", name ? name : "UnknownSocketError");
    if (phase == e_phase_connecting)
        attemptFailed(); // refused or unreachable: the next attempt at once
    else if (phase == e_phase_connected && m_pTcpSocket->state() != QAbstractSocket::ConnectedState)
        disconnected(); // the connection went with the error
}

void CTcpSocket::onSocketDisconnected(quint64 generation)
{
    if (generation != m_generation || m_stopping)
        return;
    disconnected();
}

void CTcpSocket::onSocketError(quint64 generation, QAbstractSocket::SocketError socketError)
{
    if (generation != m_generation || m_stopping)
        return;
    error(socketError);
}

void CTcpSocket::sendData(QByteArray frame, quint64 requestSerial)
{
    if (!m_pTcpSocket || getCurLinkState() != e_link_successed || m_link == 0) {
        // Link lost since the hand-over: dropped, and nothing will answer it.
        CLinkIdentity::frameWritten(requestSerial, 0);
        return;
    }
    if (m_pTcpSocket->write(frame) < 0) {
        disconnected();
        LOG_OUTPUT(3, "send data error");
        CLinkIdentity::frameWritten(requestSerial, 0);
        return;
    }
    // Before this thread reads anything more: its answer is read after this.
    CLinkIdentity::frameWritten(requestSerial, m_link);
    if (frame.size() < kFrameHeaderSize)
        return;
    const int code = FrameHeader::code(frame.constData());
    m_receiver.expectReply(replyCode(code));
    // The watch counts from the oldest poll that nothing has answered yet.
    if (isPollRequest(code) && !m_silenceTimer->isActive())
        m_silenceTimer->start(m_silenceLimitMs);
}

void CTcpSocket::readyRead()
{
    if (!m_pTcpSocket)
        return;
    const quint64 generation = m_generation;
    QByteArray frame;
    for (;;) {
        CFrameReassembler::EResult result;
        while ((result = m_receiver.takeFrame(frame)) == CFrameReassembler::e_frame_complete) {
            frameEnded();
            // Only a whole reply is an answer: every poll so far counts as answered.
            if (isPollReply(FrameHeader::code(frame.constData())))
                m_silenceTimer->stop();
            if (m_greetingReplyCode != 0 && FrameHeader::code(frame.constData()) == m_greetingReplyCode) {
                // Accepted or refused, the login was answered: a refusal
                // takes its own road (CLocalObserver).
                m_greetingTimer->stop();
                m_greetingReplyCode = 0;
            }
            CLinkIdentity::setReplyLink(m_link);
            emit notifyRecv(frame.data(), frame.size());
            CLinkIdentity::setReplyLink(0);
            frame = QByteArray();
            if (generation != m_generation || m_stopping)
                return;
        }
        if (result == CFrameReassembler::e_frame_bad) {
            // No frame can be cut from this stream any more: drop the
            // connection and let the reconnection start afresh.
            const int code = m_receiver.pendingCode();
            const qint64 announced = m_receiver.pendingFrameBytes();
            const long long received = m_receiver.bufferedBytes();
            const long long elapsedMs = frameElapsedMs();
            const QString ip = serverIp();
            if (!dropConnection())
                return;
            if (announced < kFrameHeaderSize)
                LOG_OUTPUT(3, "frame %d from the server ip: %s announces %lld bytes, less than its header (%lld bytes "
                              "received in %lld ms): the link is reset",
                           code, qPrintable(ip), static_cast<long long>(announced), received, elapsedMs);
            else
                LOG_OUTPUT(3, "frame %d from the server ip: %s announces %lld bytes, more than the %lld allowed for it "
                              "(%lld bytes received in %lld ms): the link is reset",
                           code, qPrintable(ip), static_cast<long long>(announced),
                           static_cast<long long>(m_receiver.frameLimit(code)), received, elapsedMs);
            reconnectLater();
            return;
        }
        const qint64 available = m_pTcpSocket->bytesAvailable();
        if (available <= 0) {
            // A frame left half way is watched until its next bytes come.
            if (m_receiver.bufferedBytes() > 0)
                m_stallTimer->start(m_stallLimitMs);
            return;
        }
        // Never read past the frame being assembled.
        QByteArray chunk(int(qMin(available, m_receiver.bytesMissing())), Qt::Uninitialized);
        const qint64 readBytes = m_pTcpSocket->read(chunk.data(), chunk.size());
        if (readBytes < 0) {
            qDebug() << "tcp link break";
            return;
        }
        if (readBytes == 0) {
            qDebug() << "no data can read";
            return;
        }
        if (m_receiver.bufferedBytes() == 0)
            frameStarted();
        m_receiver.append(chunk.constData(), readBytes);
    }
}

void CTcpSocket::shutdown()
{
    beginStop();
    ++m_generation;
    endLink();
    m_attemptTimer->stop();
    m_reconnectTimer->stop();
    stopWatches();
    if (!m_pTcpSocket)
        return;
    m_pTcpSocket->abort();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_state = e_link_failed;
        setPhaseLocked(e_phase_idle);
    }
    delete m_pTcpSocket;
    m_pTcpSocket = nullptr;
}
