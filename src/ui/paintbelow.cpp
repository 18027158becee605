#include "ui/paintbelow.h"

#include <QRect>
#include <QWidget>

void paintBelow(QWidget* dialog)
{
    if (!dialog || !dialog->isWindow() || !dialog->parentWidget())
        return;
    QWidget* below = dialog->parentWidget()->window();
    if (!below || !below->isVisible())
        return;
    // A top-level window's geometry is in screen coordinates.
    const QRect covered(below->mapFromGlobal(dialog->geometry().topLeft()), dialog->geometry().size());
    const QRect area = covered.intersected(below->rect());
    if (!area.isEmpty())
        below->repaint(area); // painted and flushed now, not at the next turn of the event loop
}
