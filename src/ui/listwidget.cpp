/*
 * Passes the release to QWidget directly, skipping QListWidget's own handling.
 */
#include "ui/listwidget.h"

#include <QMouseEvent>

ListWidget::ListWidget(QWidget* parent)
    : QListWidget(parent)
{
}

void ListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    QWidget::mouseReleaseEvent(event);
}
