/*
 * Draws the text with a pen whose brush is the gradient. The geometry comes from SetLinearGradient
 * and the colours from SetLinearColor; neither asks for a repaint.
 */
#include "ui/gradienttextlabel.h"

#include <QPainter>

GradientTextLabel::GradientTextLabel(QWidget* parent)
    : QLabel(parent)
{
}

void GradientTextLabel::SetLinearColor(QColor start, QColor end)
{
    _startColor = start;
    _endColor = end;
}

void GradientTextLabel::SetLinearGradient(const QLinearGradient& gradient)
{
    _linearGradient = gradient;
}

void GradientTextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Replaces the given gradient's stops at 0 and 1; stops in between are kept.
    _linearGradient.setColorAt(0, _startColor);
    _linearGradient.setColorAt(1, _endColor);
    painter.setPen(QPen(QBrush(_linearGradient), 1));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
