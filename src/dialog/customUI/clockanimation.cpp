/*
 * Plays numbered images by timer in a frameless dialog. A start call sets the first frame,
 * direction and pace, and the caller's exec() then runs the event loop that delivers the ticks
 * until the frames run out.
 */
#include "dialog/customUI/clockanimation.h"

#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

CLockAnimation::CLockAnimation(QWidget* parent)
    : QDialog(parent)
    , m_target(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(84, 84);
    m_pAnimation = new QLabel(this);
    m_pAnimation->setFixedSize(84, 84);
    m_pAnimation->setStyleSheet(QStringLiteral("QLabel{ image:url(:/res/res/image/wndtitle/unlock0.svg); }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pAnimation);
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(50);
    connect(m_pTimer, &QTimer::timeout, this, &CLockAnimation::timeCount);
}

void CLockAnimation::startAnimation(int ms)
{
    start(ms, 0, false);
}

void CLockAnimation::reverseAnimation(int ms)
{
    start(ms, 5, true);
}

void CLockAnimation::start(int ms, int firstFrame, bool reverse)
{
    m_pCount = firstFrame;
    m_bReverse = reverse;
    m_pTimer->setInterval(ms);
    m_pTimer->start();
    if (m_target) {
        // The dialog is a window of its own, so it is placed in global coordinates: over a 200x100
        // item at (300,200) it lands at (358,208).
        const QRect area(m_target->mapToGlobal(QPoint(0, 0)), m_target->size());
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), area).topLeft());
    }
}

void CLockAnimation::endAnimation()
{
    m_pTimer->stop();
    reject();
}

void CLockAnimation::timeCount()
{
    // Forwards ends at 6, reverse at -1. The last frame thus stays for a full interval, and the
    // seventh tick closes the dialog.
    if (m_pCount >= 6 || m_pCount < 0) {
        endAnimation();
        return;
    }
    m_pAnimation->setStyleSheet(
        QStringLiteral("QLabel{ image:url(:/res/res/image/wndtitle/unlock%1.svg);}").arg(m_pCount));
    m_pCount += m_bReverse ? -1 : 1;
}
