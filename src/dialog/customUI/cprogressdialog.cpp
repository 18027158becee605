/*
 * Drives a frameless spinner from one 100 ms timer, which both turns the picture and counts
 * towards the time-out. A wait runs through initData(), then startProgress(), and ends in
 * EndProgress(), called by StopProgress() or by the tick that finds the limit reached. An event
 * filter on the parent's window keeps the spinner centred.
 */
#include "dialog/customUI/cprogressdialog.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

CProgressDialog::CProgressDialog(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(80, 80);
    m_pGifLabel = new QLabel(this);
    m_pGifLabel->setFixedSize(80, 80);
    m_pGifLabel->setStyleSheet(QStringLiteral(
        "QLabel{ width:80px; height:80px; image: none; border-image:url(:/res/res/image/wait/wait0.svg); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pGifLabel, 0, Qt::AlignCenter);
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(100);
    connect(m_pTimer, &QTimer::timeout, this, &CProgressDialog::timeCount);
    // Watches the top-level window, because a child widget gets no move event when its window is
    // moved.
    if (parent)
        parent->window()->installEventFilter(this);
}

// The base class may place the dialog itself when it is shown, so centring comes after it.
void CProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnParent();
}

bool CProgressDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        if (isVisible())
            centreOnParent();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void CProgressDialog::centreOnParent()
{
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    if (!over)
        return;
    move(over->mapToGlobal(over->rect().center()) - QPoint(width() / 2, height() / 2));
}

// Without this reset, old ticks would count towards the new time-out, and a stop flag left set
// would end the wait once the count is 20 or more.
void CProgressDialog::initData(int type)
{
    m_pCount = 0;
    _isStop = false;
    _type = type;
}

void CProgressDialog::startProgress(double sec)
{
    m_pMaxTimeOut = sec;
    m_pTimer->start();
}

void CProgressDialog::StopProgress()
{
    _isStop = true;
    EndProgress();
}

void CProgressDialog::EndProgress()
{
    m_pTimer->stop();
    reject();
}

void CProgressDialog::timeCount()
{
    // Ten ticks make a second, so a limit of 10 seconds is reached at count 100. The dialog is
    // closed before the signal goes out, so a directly connected slot finds the spinner already
    // down.
    if (m_pCount >= 10 * m_pMaxTimeOut) {
        EndProgress();
        emit SigTimeOut(_type);
    } else if (_isStop && m_pCount >= m_pTimerSec * 10) {
        EndProgress();
    }
    ++m_pCount;
    // Cycles through wait0 to wait5, one turn in about 0.6 seconds.
    m_pGifLabel->setStyleSheet(
        QStringLiteral("QLabel{ width:80px; height:80px; image: none; border-image:url(:/res/res/image/wait/wait%1.svg);}")
            .arg(m_pCount % 6));
}
