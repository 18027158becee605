/*
 * Turns the wheel delta straight into scroll bar units: a delta of 120 lowers the bar's value by
 * 120, and the bar keeps the result within its range.
 */
#include "ui/cscrollarea.h"

#include <QScrollBar>
#include <QWheelEvent>

CScrollArea::CScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
}

void CScrollArea::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (event->modifiers() == Qt::ShiftModifier) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta);
    } else if (event->modifiers() == Qt::ControlModifier) {
        event->ignore();
        return;
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta);
    }
    update();
}
