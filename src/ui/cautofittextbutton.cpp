/*
 * Button that fixes its own width to its text up to a limit, shortens longer text with an ellipsis
 * and paints a background when checked.
 */
#include "ui/cautofittextbutton.h"

#include <QApplication>
#include <QPainter>

#include "globaldef.h"

CAutoFitTextButton::CAutoFitTextButton(QWidget* parent, bool checkable)
    : CLatchButton(parent)
    , m_maxWidth(int(182 * g_dpi))
{
    setCheckable(checkable);
    if (checkable) {
        setObjectName(QStringLiteral("tabButton"));
    }
}

int CAutoFitTextButton::realWidth(const QString& text) const
{
    // With g_dpi 1, a text 100 wide gives 140, and one 160 wide gives 200, cut to 182.
    const int width = QFontMetrics(QApplication::font()).boundingRect(text).width() + int(40 * g_dpi);
    return width > m_maxWidth ? m_maxWidth : width;
}

int CAutoFitTextButton::setText(const QString& text)
{
    const int width = realWidth(text);
    setFixedWidth(width);
    QPushButton::setText(fontMetrics().elidedText(text, Qt::ElideRight, width));
    return width;
}




void CAutoFitTextButton::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class paints over the fill.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), isChecked() ? QColor(69, 71, 77) : QColor(Qt::transparent));
    }
    QPushButton::paintEvent(event);
}
