#pragma once

#include "commonDefine.h"
#include "net/cframereassembler.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QTcpSocket;
class QTimer;

// Timings of the link; the defaults are those of the product, tests shorten them.
struct sLinkTimings
{
    int attemptTimeoutMs = 1000; // one connection attempt
    int reconnectDelayMs = 1000; // pause after a loss before reconnecting
    int linkWaitMs = 200;        // how long SendData waits for a missing link
    // The pollers ask every 5 s; when the manager has answered none of them
    // for three of their periods since one went out, it is taken as lost
    // although its connection stays up. Only a whole reply to a poll is an
    // answer: bytes of a frame that never completes are not.
    int silenceLimitMs = 15000;
    // A frame whose bytes stop coming for this long resets the link; below
    // the silence limit, so a stalled frame is dropped before the manager
    // counts as lost.
    int stallLimitMs = 10000;
    // A frame that keeps coming, but too slowly, holds every reply behind
    // it: once this long has passed since its first byte, it must have
    // averaged the minimum rate, or the link is reset. A list of several
    // megabytes over a slow link still arrives; a header that takes
    // whatever trickles after it as its body, or a drip of a byte a second,
    // holds the link no longer than the grace period.
    int frameGraceMs = 20000;
    int frameMinBytesPerSecond = 32 * 1024;
};

// The socket side of the TCP link. Lives on the link's own thread: connects
// (a bounded number of attempts), reconnects after a loss, writes frames and
// cuts the received stream into frames. Attempts never block the thread, so
// a stop request is handled at once even while the manager does not answer.
//
// Connect requests are coalesced: at most one is outstanding, a request for
// the address already being tried (or connected) adds none, and one for a
// new address supersedes the outstanding one.
class CTcpSocket : public QObject
{
    Q_OBJECT
public:
    explicit CTcpSocket(QObject* parent = nullptr);
    ~CTcpSocket() override;

    // Any thread.
    ELinkState getCurLinkState() const;
    // Any thread: one connect request for a link to ip:port (coalesced, see
    // above). Returns the number of requests made so far, this one included.
    // `afresh`: a new connection even to the address connected now, so that
    // nothing asked on the old one is answered on it (its requests are given
    // up with it).
    quint64 connectTohost(const QString& ip, int port, bool afresh = false);
    // Connect requests made so far (for waitForReady).
    quint64 connectRequests() const;
    // Any thread but the socket thread: blocks until the link is up and at
    // least `connectRequests` connect requests have been carried out, until
    // the deadline, or until the link stops. True when the link is ready.
    bool waitForReady(quint64 connectRequests, QDeadlineTimer deadline) const;
    void setTimings(const sLinkTimings& timings);
    // Any thread: the frame every connection after this call starts with
    // (the login; empty: none), written before anything handed over. Its
    // answer must come within the pace the manager's answers showed on the
    // last connection (CLinkIdentity::greetingWaitMs), at least
    // `answerWaitMs` (the login's own wait), at most the silence limit: a
    // connection whose login is not answered by then is no link to work on,
    // and is ended as a lost one (notifyDisconnected).
    void setGreeting(const QByteArray& frame, int answerWaitMs = 2000);
    // Any thread: from now on no connection is started and waiters are
    // released; the socket thread then drops what it is doing (shutdown()).
    void beginStop();
    bool isStopping() const { return m_stopping; }

    static constexpr int RECONNECT_COUNNT = 2;

    // The requests the pollers repeat (signals and groups, cameras, device
    // nodes: the polled reads of CRequestTable): the manager answers every
    // one, so while one waits for any sign of life the link is watched for
    // silence.
    static bool isPollRequest(int code);
    // The replies to those requests: only they count as an answer.
    static bool isPollReply(int code);

signals:
    void notifyRecv(char* pBuf, qint64 len); // one complete frame, valid during the call
    void notifyDisconnected();               // the link could not be brought up
    // A connection came up to the same manager as the last one after that
    // one was lost: the link is back (the first connection is none, and
    // neither is one to another manager). Emitted on the socket thread.
    void linkReturned();
    // A connection came up that replaced, on purpose, the one up before to
    // the same manager (connectTohost with `afresh` while connected: the
    // link renewed), with no loss in between. Emitted on the socket thread.
    void linkRenewed();

public slots:
    // Writes one frame; tells CLinkIdentity which connection took the
    // request `requestSerial` (0: none tracked), or that it was dropped.
    void sendData(QByteArray frame, quint64 requestSerial);
    void closeTcpLink();
    void connected();
    void readyRead();
    // The current connection was lost: reconnect after a pause.
    void disconnected();
    void error(QAbstractSocket::SocketError socketError);
    // Stops reconnecting and releases the socket; runs on the socket thread
    // before the thread ends.
    void shutdown();

private:
    enum EPhase { e_phase_idle, e_phase_connecting, e_phase_connected };

    // Socket thread.
    void takeConnectRequest();
    // `afresh`: a new connection asked for while one is up (a renewal).
    void startAttempts(const QString& ip, int port, bool afresh = false);
    void bulidLink();
    void attemptFailed();
    void reconnectAfterLoss();
    void onSocketDisconnected(quint64 generation);
    void onSocketError(quint64 generation, QAbstractSocket::SocketError socketError);
    // Ends the current connection (false when none is up); the caller logs
    // why and then reconnects after the pause (reconnectLater).
    bool dropConnection();
    // The connection up until now is over: its requests will not be
    // answered (CLinkIdentity). Called before a new one can come up.
    void endLink();
    void reconnectLater();
    QString serverIp() const;
    // The watches: a poll unanswered for the silence limit, a frame whose
    // bytes stopped for the stall limit, a frame below the minimum rate
    // after the grace period.
    void managerSilent();
    // The login written first on the connection had no answer in its wait.
    void greetingUnanswered();
    void frameStalled();
    void framePaceDue();
    void stopWatches();
    // The frame being received started / ended (complete, or dropped).
    void frameStarted();
    void frameEnded();
    // How long the frame being received may have taken by now: the grace
    // period, or longer while its bytes so far keep up the minimum rate.
    qint64 frameDueMs(qint64 receivedBytes) const;
    qint64 frameElapsedMs() const;
    // Under m_mutex.
    void setPhaseLocked(EPhase phase);
    void finishRequestsLocked();

    QTcpSocket* m_pTcpSocket = nullptr;
    QTimer* m_attemptTimer = nullptr;
    QTimer* m_reconnectTimer = nullptr;
    QTimer* m_silenceTimer = nullptr; // runs while a poll waits for any answer
    QTimer* m_stallTimer = nullptr;   // runs while a frame is partly received
    QTimer* m_paceTimer = nullptr;    // runs while a frame is partly received
    QTimer* m_greetingTimer = nullptr; // runs while the login written first waits for its answer
    int m_greetingReplyCode = 0;       // socket thread only: the answer it waits for (0: none)
    QElapsedTimer m_frameClock;       // since the first byte of the frame being received
    CFrameReassembler m_receiver;
    quint64 m_generation = 0; // socket thread only: the connection notices belong to
    quint64 m_link = 0;       // socket thread only: the connection up (CLinkIdentity), 0 for none
    int m_attempts = 0;       // socket thread only
    bool m_lostSinceUp = false; // socket thread only: a connection went and none came since
    bool m_renewing = false;    // socket thread only: the connection went only to be made anew
    QString m_lastPeer;         // socket thread only: "address:port" of the latest connection

    // Shared with the requesting threads.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_stateChanged;
    EPhase m_phase = e_phase_idle;
    ELinkState m_state = e_unlink;
    QString _ip; // address being tried or connected
    int _port = 0;
    bool m_requestQueued = false; // one request travels to the socket thread
    QString m_queuedIp;
    int m_queuedPort = 0;
    quint64 m_queuedUpTo = 0;    // requests the queued one stands for
    bool m_queuedAfresh = false; // the queued request wants a new connection
    quint64 m_triedUpTo = 0;     // requests the current attempts stand for
    quint64 m_requestsMade = 0;
    quint64 m_requestsHandled = 0;
    QByteArray m_greeting; // written first on every new connection
    int m_greetingWaitMs = 2000;

    std::atomic<int> m_attemptTimeoutMs{1000};
    std::atomic<int> m_reconnectDelayMs{1000};
    std::atomic<int> m_silenceLimitMs{15000};
    std::atomic<int> m_stallLimitMs{10000};
    std::atomic<int> m_frameGraceMs{20000};
    std::atomic<int> m_frameMinBytesPerSecond{32 * 1024};
    std::atomic<bool> m_stopping{false};
};
