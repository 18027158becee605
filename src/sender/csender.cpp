#include "csender.h"

#include "cautosync.h"
#include "cotherctrldatagen.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "net/cmanagerdetect.h"
#include "net/ctcpclient.h"
#include "net/fileclient.h"

#include <QCoreApplication>
#include <QThread>

CSender& CSender::getInstance()
{
    static CSender* instance = new CSender; // never destroyed
    return *instance;
}

CSender::CSender()
    : m_pTcp(new CTcpclient)
    , _fileClient(new FileClient)
    , m_pOtherCtrlDataGen(new COtherCtrlDataGen)
{
    // The lost-link event is handled on the link client's thread; make sure
    // that is the GUI thread even if the first call came from elsewhere.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (m_pTcp->thread() != app->thread())
            m_pTcp->moveToThread(app->thread());
    }
}

CSender::~CSender()
{
    delete m_pOtherCtrlDataGen;
    delete _fileClient;
    delete m_pTcp;
}

void CSender::setLinkTimings(const sLinkTimings& timings)
{
    m_pTcp->setTimings(timings);
}

void CSender::setLoginLinkWaitMs(int waitMs)
{
    m_loginLinkWaitMs = qMax(0, waitMs);
}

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

int CSender::sendRequest(int requestCode, const QByteArray& frame, EWait wait, int timeoutMs)
{
    if (bodyMayBeLogged(requestCode))
        LOG_OUTPUT(0, "send %d: %s", requestCode, frame.mid(18).constData());
    else
        LOG_OUTPUT(0, "send %d (%d bytes)", requestCode, int(frame.size()));

    if (wait == e_no_wait)
        return m_pTcp->SendData(frame.constData(), frame.size());

    sSyncInfo info;
    info.cmd = replyCode(requestCode);
    info.timeout = timeoutMs;
    CAutoSync& waiter = CAutoSync::getInstance();
    waiter.arm(info);
    if (m_pTcp->SendData(frame.constData(), frame.size()) != e_send_successed)
        return -1;
    return waiter.wait();
}

int CSender::managerLogin(const sUserInfo& userInfo, const QString& ip, int port)
{
    m_pTcp->ConnectTcpLink(ip, port);
    if (!m_pTcp->waitForLink(m_loginLinkWaitMs))
        return -1;
    QByteArray frame;
    m_pOtherCtrlDataGen->managerLoginDataGen(userInfo, frame);
    return sendRequest(host_manager_login, frame, e_wait);
}

int CSender::PicSned(const PicPackInfo& picPackInfo, bool unused)
{
    Q_UNUSED(unused);
    QByteArray frame;
    m_pOtherCtrlDataGen->SendPicDataGen(picPackInfo, frame);
    _fileClient->SendFileData(frame);
    return 1;
}

void CSender::InitListenReciveProxy(int udpPort)
{
    CManagerDetect::getInstance()->InitListenProxy((unsigned short)udpPort);
}

void CSender::CloseListenReciveProxy()
{
    CManagerDetect::getInstance()->CloseListenReciveProxy();
}

int CSender::DetectProxy()
{
    return CManagerDetect::getInstance()->ListenReciveProxy();
}
