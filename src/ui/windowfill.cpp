/*
 * Changes only the Window role in a copy of the palette; the widget must not be null.
 */
#include "ui/windowfill.h"

#include <QPalette>
#include <QWidget>

void fillWindow(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
