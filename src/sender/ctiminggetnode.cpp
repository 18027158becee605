#include "ctiminggetnode.h"

#include "sender/csender.h"

#include <QTimer>

CTimingGetNode::CTimingGetNode(int intervalMs)
    : m_pTimer(new QTimer)
{
    // Queued: a tick still pending when the poller is deleted is dropped with it.
    connect(m_pTimer, &QTimer::timeout, this, &CTimingGetNode::timingSend, Qt::QueuedConnection);
    m_pTimer->start(intervalMs);
    CSender::getInstance().addSendTimer(m_pTimer); // the shutdown road stops it first
    timingSend();
}

CTimingGetNode::~CTimingGetNode()
{
    CSender::getInstance().removeSendTimer(m_pTimer);
    m_pTimer->stop();
    delete m_pTimer;
}

void CTimingGetNode::timingSend()
{
    // A poll without a link fails in the sender; the next tick tries again.
    (void)CSender::getInstance().getDeviceNodeInfo(false); // not waited for: the observer carries on
}
