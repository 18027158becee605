#include "ctiminggetsingal.h"

#include "core/cconfig.h"
#include "sender/csender.h"

#include <QTimer>

CTimingGetSingal::CTimingGetSingal(int intervalMs)
    : m_pTimer(new QTimer)
{
    // Queued: a tick still pending when the poller is deleted is dropped with it.
    connect(m_pTimer, &QTimer::timeout, this, &CTimingGetSingal::timingSend, Qt::QueuedConnection);
    m_pTimer->start(intervalMs);
    CSender::getInstance().addSendTimer(m_pTimer); // the shutdown road stops it first
    // The first round leaves on the event loop's next turn, right after the
    // construction that made the poller has finished. At start-up that is
    // once the main window has entered its first page: the entry waits for
    // the screen groups' reply, which would otherwise come only after the
    // socket thread has read the whole signal list (several MB at a large
    // site), while the GUI thread could answer nothing.
    QTimer::singleShot(0, this, &CTimingGetSingal::timingSend);
}

CTimingGetSingal::~CTimingGetSingal()
{
    CSender::getInstance().removeSendTimer(m_pTimer);
    m_pTimer->stop();
    delete m_pTimer;
}

void CTimingGetSingal::timingSend()
{
    // A poll without a link fails in the sender; the next tick tries again.
    const qint64 userID = CConfig::getInstance()->getUserID();
    (void)CSender::getInstance().getSignalGroupInfo(userID, false); // not waited for
    CSender::getInstance().getIPCList(userID);
}
