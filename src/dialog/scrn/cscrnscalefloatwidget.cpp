/*
 * Keeps a zoom percentage and turns wheel steps and button clicks into a new scale for the current
 * wall. A step changes m_pCurScale, updateScaleValue writes the resulting scale to the model and
 * refreshes label and buttons, and SigScaleChanged goes out last, so listeners find the model up
 * to date. Showing the control reads the percentage back from the model first. A single-shot timer
 * hides it again, held off while the pointer is inside.
 */
#include "dialog/scrn/cscrnscalefloatwidget.h"

#include "core/cscrnwidgetdata.h"
#include "ui/ctoolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace {
constexpr int kButtonPx = 20;
constexpr int kFloatMarginRightPx = 12;
constexpr int kFloatTopPx = 30;
constexpr int kSmallStep = 10; // at or below 100 %
constexpr int kLargeStep = 25; // above 100 %

CToolButton* makeButton(const QString& icon, QWidget* parent)
{
    auto* button = new CToolButton(parent);
    button->setFixedSize(kButtonPx, kButtonPx);
    button->setIconPath(icon);
    button->setImageStyle();
    return button;
}
} // namespace

CScrnScaleFloatWidget::CScrnScaleFloatWidget(CScrnWidgetData* pScrnData, QWidget* parent)
    : QFrame(parent)
    , m_pScrnData(pScrnData)
{
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setObjectName(QStringLiteral("scrnScaleFloat"));
    setStyleSheet(QStringLiteral("QFrame#scrnScaleFloat{ background-color: rgba(33, 35, 38, 0.7); color:#ffffff; "
                                 "border-radius: 4px ; border: 1px solid rgba(153, 153, 153, 1);}"));

    m_pDecrease = makeButton(QStringLiteral(":/res/res/image/scale/scale_decrease.svg"), this);
    m_pIncrease = makeButton(QStringLiteral(":/res/res/image/scale/scale_increase.svg"), this);
    m_pReset = makeButton(QStringLiteral(":/res/res/image/scale/scale_reset.svg"), this);
    m_pPercent = new QLabel(this);
    m_pPercent->setFixedWidth(32);
    m_pPercent->setAlignment(Qt::AlignCenter);
    m_pPercent->setTextFormat(Qt::PlainText);
    m_pPercent->setText(QStringLiteral("100%"));

    auto* layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignVCenter);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(4);
    layout->addWidget(m_pDecrease);
    layout->addWidget(m_pPercent);
    layout->addWidget(m_pIncrease);
    layout->addStretch();
    layout->addWidget(m_pReset);

    m_pHiddenTimer = new QTimer(this);
    m_pHiddenTimer->setSingleShot(true);
    m_pHiddenTimer->setInterval(kHideDelayMs);
    connect(m_pHiddenTimer, &QTimer::timeout, this, &CScrnScaleFloatWidget::hiddenWidget);
    connect(m_pDecrease, &CToolButton::clicked, this, &CScrnScaleFloatWidget::decreaseScale);
    connect(m_pIncrease, &CToolButton::clicked, this, &CScrnScaleFloatWidget::increaseScale);
    connect(m_pReset, &CToolButton::clicked, this, &CScrnScaleFloatWidget::resetScale);
    // Matches the starting 100 %, where there is nothing to reset; updateScaleValue keeps this
    // rule later.
    m_pReset->setEnabled(false);
    hide();
}

void CScrnScaleFloatWidget::setHideDelayMs(int delayMs)
{
    m_pHiddenTimer->setInterval(delayMs);
}

void CScrnScaleFloatWidget::showWidget()
{
    // With the pointer inside, the control is already in view: returning here keeps it from moving
    // and leaves the hide timer stopped.
    if (m_bMouseHold)
        return;
    QWidget* frame = parentWidget();
    if (frame)
        move(frame->width() - width() - kFloatMarginRightPx, kFloatTopPx);
    show();
    raise();
    ShowCurScaleValue();
    endTimer();
    startTimer();
}

void CScrnScaleFloatWidget::wheelUpdateScale(bool add)
{
    // Comes before the step because it reloads the percentage from the model; otherwise the step
    // could start from an outdated value.
    showWidget();
    if (add)
        increaseScale();
    else
        decreaseScale();
}

// At 100 the small step applies downwards (100 to 90) but the large one upwards (100 to 125), so
// both directions pass through the same values. At the limit nothing is written or emitted.
void CScrnScaleFloatWidget::decreaseScale()
{
    if (m_pCurScale <= kMinPercent)
        return;
    m_pCurScale -= m_pCurScale <= 100 ? kSmallStep : kLargeStep;
    m_pCurScale = std::max(m_pCurScale, kMinPercent);
    updateScaleValue();
    emit SigScaleChanged(false);
}

void CScrnScaleFloatWidget::increaseScale()
{
    if (m_pCurScale >= kMaxPercent)
        return;
    m_pCurScale += m_pCurScale < 100 ? kSmallStep : kLargeStep;
    m_pCurScale = std::min(m_pCurScale, kMaxPercent);
    updateScaleValue();
    emit SigScaleChanged(false);
}

void CScrnScaleFloatWidget::resetScale()
{
    m_pCurScale = 100;
    updateScaleValue();
    // True marks a return to the fit scale, where the step methods send false.
    emit SigScaleChanged(true);
}

void CScrnScaleFloatWidget::updateScaleValue()
{
    if (m_pScrnData) {
        const double fit = m_pScrnData->getScrnInitScale(m_pScrnData->getCurScrnID());
        // The model holds an absolute scale, not a percentage: with a fit of 0.25, 150 % is stored
        // as 0.375.
        m_pScrnData->setCurScrnScale(m_pCurScale * fit / 100.0);
    }
    m_pPercent->setText(QString::number(m_pCurScale) + QLatin1Char('%'));
    m_pDecrease->setEnabled(m_pCurScale != kMinPercent);
    m_pIncrease->setEnabled(m_pCurScale != kMaxPercent);
    m_pReset->setEnabled(m_pCurScale != 100);
}

// The reverse of updateScaleValue: 0.375 over a fit of 0.25 gives 150. It sets only the number,
// not the label or buttons.
void CScrnScaleFloatWidget::ShowCurScaleValue()
{
    if (!m_pScrnData)
        return;
    const double fit = m_pScrnData->getScrnInitScale(m_pScrnData->getCurScrnID());
    // No fit scale is known, and dividing by it would be meaningless; the percentage stays.
    if (std::abs(fit) < 0.00001)
        return;
    const int multiple = int(std::trunc(m_pScrnData->getCurScrnScale() / fit * 100.0));
    m_pCurScale = 100;
    for (int step : scaleList) {
        // The tolerance absorbs truncation, such as 149 for 150. A scale near no step counts as
        // 100: 137 is 12 away from 125 and 13 from 150.
        if (std::abs(step - multiple) < 5) {
            m_pCurScale = step;
            break;
        }
    }
}

void CScrnScaleFloatWidget::startTimer()
{
    m_pHiddenTimer->start();
}

void CScrnScaleFloatWidget::endTimer()
{
    m_pHiddenTimer->stop();
}

void CScrnScaleFloatWidget::hiddenWidget()
{
    hide();
}

void CScrnScaleFloatWidget::enterEvent(QEvent* event)
{
    QFrame::enterEvent(event);
    m_bMouseHold = true;
    endTimer();
}

// Starts the full delay anew, however long the pointer was inside.
void CScrnScaleFloatWidget::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    m_bMouseHold = false;
    startTimer();
}

// QWidget's own handler ignores the event, which passes it to the parent; this and the next two
// accept it without calling the base. Clicks on the label, which does not handle them, end here
// too.
void CScrnScaleFloatWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CScrnScaleFloatWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void CScrnScaleFloatWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
