/*
 * Has the widget's style undo its setup, then polish afresh and repaint; null is ignored.
 */
#include "ui/stylerepolish.h"

#include <QStyle>
#include <QWidget>

void repolish(QWidget* widget)
{
    if (widget == nullptr) {
        return;
    }
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
