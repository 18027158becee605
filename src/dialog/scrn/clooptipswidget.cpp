/*
 * Builds a small bar of a text label and a stop button that starts hidden and appears through
 * showWidget(). It stops nothing itself: a click on the button is passed on as sigStopCurLoop, and
 * hiding the bar again is left to its user.
 */
#include "dialog/scrn/clooptipswidget.h"

#include "ui/ctoolbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

CLoopTipsWidget::CLoopTipsWidget(QWidget* parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setObjectName(QStringLiteral("scrnScaleFloat"));
    // The selector is tied to the object name, so the label, itself a QFrame, does not inherit the
    // border and background.
    setStyleSheet(QStringLiteral("QFrame#scrnScaleFloat{ background-color: rgb(28, 29, 32); color:#ffffff; "
                                 "border-radius: 4px ; border: 1px solid rgb(44, 46, 51);}"));
    auto* layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignVCenter);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(4);
    m_pTips = new QLabel(this);
    // The loop's name is the operators' text: never markup.
    m_pTips->setTextFormat(Qt::PlainText);
    m_pTips->setFixedHeight(32);
    m_pTips->setMaximumWidth(186);
    m_pTips->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_pTips);
    layout->addStretch();
    m_pStopLoop = new CToolButton(this);
    m_pStopLoop->setFixedSize(28, 28);
    m_pStopLoop->setImageStyle();
    m_pStopLoop->setIconPath(QStringLiteral(":/res/res/image/signal/stop.svg"));
    layout->addWidget(m_pStopLoop);
    connect(m_pStopLoop, &CToolButton::clicked, this, &CLoopTipsWidget::sigStopCurLoop);
    hide();
}

// Only the button is affected; the note stays readable when the loop may not be stopped.
void CLoopTipsWidget::SetEnableCtl(bool enable)
{
    m_pStopLoop->setEnabled(enable);
}

void CLoopTipsWidget::showWidget(QString name)
{
    // The prefix becomes part of the label, so text() returns it together with the name.
    m_pTips->setText(tr("正在轮巡") + QStringLiteral(": ") + name);
    setVisible(true);
    show();
}

QString CLoopTipsWidget::text() const
{
    return m_pTips->text();
}

void CLoopTipsWidget::mousePressEvent(QMouseEvent* event)
{
    // QWidget's default handler ignores a press, which would hand it to the parent widget.
    event->accept();
}

void CLoopTipsWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void CLoopTipsWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
