/*
 * Skips the direct base's handler; QWidget's own ignores the event, overriding the accept() before
 * it.
 */
#include "ui/stackedwidget.h"

#include <QMouseEvent>

StackedWidget::StackedWidget(QWidget* parent)
    : QStackedWidget(parent)
{
}

void StackedWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    QWidget::mouseReleaseEvent(event);
}
