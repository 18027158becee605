/*
 * Shows a progress that is purely timed: a QTimer drives the bar, not reports from the operation.
 * setStart resets the row and starts the ticks, onTimer advances the bar, and after the last tick
 * showResult turns the result flag into a text and, through opertateResult, into colours. The
 * percent label follows the bar by its valueChanged signal. A press on the retry button only emits
 * the signal id; the row runs again when setStart is called.
 */
#include "cprogresslistitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/ctoolbutton.h"
#include "ui/stylerepolish.h"

namespace {
constexpr int kTickMs = 100;
// kLastTick times kPercentPerTick has to be 100. QProgressBar ignores values above its range, so
// with 6 percent per tick the bar would stop at 96.
constexpr int kLastTick = 20;
constexpr int kPercentPerTick = 5;
// 43,200,000 ms, which fits an int; the tip in effect stays as long as the pointer does.
constexpr int kRetryTipMs = 12 * 60 * 60 * 1000;
}

CProgressListItem::CProgressListItem(const QString& text, int64_t signalID, QWidget* parent)
    : QWidget(parent)
    , m_pTimer(new QTimer(this))
    , m_pProgress(new QProgressBar(this))
    , m_pResend(new CToolButton(this))
    , m_pState(new QLabel(this))
    , m_pText(new QLabel(text, this))
    , m_pPercent(new QLabel(QStringLiteral("0%"), this))
    , m_pSignalID(signalID)
{
    setFixedHeight(64);
    m_pTimer->setInterval(kTickMs);
    connect(m_pTimer, &QTimer::timeout, this, &CProgressListItem::onTimer);

    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setOrientation(Qt::Horizontal);
    m_pProgress->setTextVisible(false);
    m_pProgress->setFixedSize(480, 6);
    m_pProgress->setObjectName(QStringLiteral("normalBar"));

    m_pResend->setFixedSize(20, 20);
    m_pResend->setImageStyle();
    m_pResend->setIconPath(QStringLiteral(":/res/res/image/syssetting/retry.svg"));
    m_pResend->setToolTip(tr("重试"));
    m_pResend->setToolTipDuration(kRetryTipMs);
    m_pResend->hide();

    // Names from the manager are shown as they are, never as markup.
    m_pText->setTextFormat(Qt::PlainText);
    m_pState->setTextFormat(Qt::PlainText);
    m_pState->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {m_pState, m_pText, m_pPercent})
        label->setFixedHeight(16);

    auto* firstRow = new QHBoxLayout;
    firstRow->setContentsMargins(0, 0, 0, 0);
    firstRow->setSpacing(0);
    firstRow->addWidget(m_pText, 0, Qt::AlignVCenter);
    firstRow->addSpacing(16);
    firstRow->addStretch();
    firstRow->addWidget(m_pResend, 0, Qt::AlignVCenter);
    firstRow->addSpacing(5);
    firstRow->addWidget(m_pState, 0, Qt::AlignVCenter);

    auto* secondRow = new QHBoxLayout;
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->setSpacing(0);
    secondRow->addWidget(m_pProgress);
    secondRow->addSpacing(10);
    secondRow->addStretch();
    secondRow->addWidget(m_pPercent);

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addLayout(firstRow, 1);
    rows->addSpacing(8);
    rows->addLayout(secondRow, 1);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(26, 6, 26, 6);
    outer->setSpacing(0);
    outer->addLayout(rows);

    // Reacts when the button goes down, not when it is released.
    connect(m_pResend, &CToolButton::pressed, this, [this] { emit sigRetry(m_pSignalID); });
    connect(m_pProgress, &QProgressBar::valueChanged, this,
            [this](int value) { m_pPercent->setText(QString::number(value) + QLatin1Char('%')); });
}

// Can be called during a run: the counter returns to 0 and start() restarts an active timer.
void CProgressListItem::setStart()
{
    m_nNum = 0;
    m_bResultType = true;
    // Set by hand because reset() below emits no valueChanged; otherwise the old percentage would
    // stand until the first tick.
    m_pPercent->setText(QStringLiteral("0%"));
    m_pState->setText(tr("正在") + m_pItemType);
    m_pProgress->reset();
    // Also hides the retry button and takes back the colours of an earlier result.
    opertateResult(0);
    m_pTimer->start();
}

void CProgressListItem::onTimer()
{
    // The value is set before the counter goes up, so the first tick shows 0% and the one with
    // m_nNum at 20 shows 100%. The counter then reaches 21, which ends the run after about 2.1
    // seconds.
    m_pProgress->setValue(m_nNum * kPercentPerTick);
    ++m_nNum;
    if (m_nNum > kLastTick) {
        m_pTimer->stop();
        showResult();
    }
}

QString CProgressListItem::getNodeIP() const
{
    return m_pText->text();
}

QString CProgressListItem::stateText() const
{
    return m_pState->text();
}

QString CProgressListItem::percentText() const
{
    return m_pPercent->text();
}

// Before the first setStart the flag is false, so a call then shows a failure. The timer is left
// alone: a call during a run is followed by another at the last tick.
void CProgressListItem::showResult()
{
    if (m_bResultType) {
        m_pState->setText(m_pItemType + tr("成功"));
        opertateResult(1);
    } else {
        m_pState->setText(m_pItemType + tr("失败"));
        opertateResult(2);
    }
}

void CProgressListItem::opertateResult(int result)
{
    struct Look {
        const char* textColor;
        const char* barName;
    };
    static const Look looks[] = {
        {"rgba(255, 255, 255, 0.8)", "normalBar"},
        {"rgb(48, 209, 88)", "successBar"},
        {"rgb(236, 68, 68)", "failedBar"},
    };
    // Clamped to the table, so -1 looks like running and 5 like a failure.
    const Look& look = looks[qBound(0, result, 2)];
    m_pState->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(look.textColor)));
    m_pProgress->setObjectName(QLatin1String(look.barName));
    // Qt does not reapply style sheet rules by itself when an object name changes, so the new bar
    // name needs this to take effect.
    repolish(m_pProgress);
    m_pState->show();
    m_pResend->setVisible(result == 2);
}
