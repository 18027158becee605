/*
 * Paints the checked background by hand, then lets the push button draw itself on top. The two
 * text setters also fix the width from the text they are given, so a later text has to go through
 * one of them again to fit.
 */
#include "ui/ctabbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/stylerepolish.h"

CTabButton::CTabButton(QWidget* parent)
    : CLatchButton(parent)
{
    setCheckable(true);
    setObjectName(QStringLiteral("tabButton"));
}

void CTabButton::setBtnType(EBtnType type)
{
    m_type = type;
    update();
}

void CTabButton::setBtn14PxText(const QString& text)
{
    setObjectName(QStringLiteral("tabButton14px"));
    repolish(this);
    // Measured in the 14-px font the rule just applied.
    setFixedWidth(fontMetrics().horizontalAdvance(text) + 2 * 32);
    setText(text);
}

void CTabButton::setBtnText(const QString& text)
{
    // Adds 10 px on each side: a text 60 px wide gives a button of 80.
    setFixedWidth(fontMetrics().horizontalAdvance(text) + 2 * s_space);
    setText(text);
}

void CTabButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The base goes first, since its own handling may accept the event and undo an earlier ignore.
    CLatchButton::mouseReleaseEvent(event);
    // The parent sees the release too.
    event->ignore();
}

void CTabButton::paintEvent(QPaintEvent* event)
{
    if (isChecked()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        switch (m_type) {
        case e_listTitle:
            painter.fillRect(rect(), QColor(54, 58, 64));
            break;
        case e_blackBack: {
            const QColor colour(22, 23, 26);
            painter.setPen(colour);
            painter.setBrush(colour);
            painter.drawRoundedRect(rect(), 8, 8);
            // Covers the two lower round corners, so in a button at least 24 px high only the
            // upper ones stay round.
            painter.drawRect(rect().adjusted(0, 16, 0, 0));
            break;
        }
        case e_blueBorder: {
            const QRect inner = rect().adjusted(1, 1, -1, -1);
            // Half the height makes the ends full half circles: a 32 px button has an inner height
            // of 30 and a radius of 15.
            const int radius = inner.height() / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(9, 119, 229, 51));
            painter.drawRoundedRect(inner, radius, radius);
            painter.setPen(QColor(9, 119, 229));
            painter.drawRoundedRect(inner, radius, radius);
            break;
        }
        }
    }
    // Comes last, so that the text lies over the background.
    QPushButton::paintEvent(event);
}
