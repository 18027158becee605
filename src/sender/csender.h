#pragma once

#include "cprotocoldata.h"
#include "net/ctcpsocket.h"

#include <QByteArray>
#include <QString>

class CTcpclient;
class FileClient;
class COtherCtrlDataGen;

// The one object through which the client talks to the manager: one
// operation per request. An operation builds its frame, hands it to the TCP
// link and, when it needs the outcome, waits for the reply on the calling
// thread. Waiting operations run on the GUI thread only.
class CSender
{
public:
    // The first call must come from the GUI thread at start-up: the link's
    // lost-link event (9000) is delivered on that thread.
    static CSender& getInstance();

    // 3001: connects to `ip`:`port` (another address than the current one
    // moves the link there), waits for the link (2000 ms), sends the login
    // and waits for 13001. 0 when the manager accepted it, its result code,
    // or -1 (no link, no reply in time).
    int managerLogin(const sUserInfo& userInfo, const QString& ip, int port);

    // 201 over UDP to the manager; never waits. Returns 1.
    int PicSned(const PicPackInfo& picPackInfo, bool unused = false);

    // Heartbeat listener of the manager discovery.
    void InitListenReciveProxy(int udpPort);
    void CloseListenReciveProxy();
    int DetectProxy();

    // Timings (tests shorten them).
    void setLinkTimings(const sLinkTimings& timings);
    void setLoginLinkWaitMs(int waitMs);
    CTcpclient* tcpClient() const { return m_pTcp; }

    // Bodies carrying passwords are never written to the log.
    static bool bodyMayBeLogged(int requestCode);

    static constexpr int kReplyTimeoutMs = 2000;
    static constexpr int kLoginLinkWaitMs = 2000;

    CSender(const CSender&) = delete;
    CSender& operator=(const CSender&) = delete;

private:
    CSender();
    ~CSender();

    enum EWait { e_no_wait, e_wait };

    // The common procedure of every request: hand `frame` to the link and,
    // with e_wait, wait up to `timeoutMs` for the reply (request + 10000).
    // The wait is armed before the hand-over so a fast reply is not missed.
    // Returns the hand-over result (0 / -1) without waiting, otherwise the
    // reply's result or -1.
    int sendRequest(int requestCode, const QByteArray& frame, EWait wait, int timeoutMs = kReplyTimeoutMs);

    CTcpclient* m_pTcp = nullptr;
    FileClient* _fileClient = nullptr;
    COtherCtrlDataGen* m_pOtherCtrlDataGen = nullptr;
    std::atomic<int> m_loginLinkWaitMs{kLoginLinkWaitMs};
};
