/*
 * Records the button and position of a mouse event before QListView handles it. The order matters
 * because the base handlers emit the item signals, and slots running then already read the current
 * values.
 */
#include "ui/cclicklistview.h"

#include <QMouseEvent>

CClickListView::CClickListView(QWidget* parent)
    : QListView(parent)
{
}

void CClickListView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons leave the flag as it was.
    if (event->button() == Qt::LeftButton)
        _isLeftMouse = true;
    else if (event->button() == Qt::RightButton)
        _isLeftMouse = false;
    _clickPos = event->pos();
    QListView::mousePressEvent(event);
}

void CClickListView::mouseReleaseEvent(QMouseEvent* event)
{
    _clickPos = event->pos();
    QListView::mouseReleaseEvent(event);
}

void CClickListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    _clickPos = event->pos();
    QListView::mouseDoubleClickEvent(event);
}
