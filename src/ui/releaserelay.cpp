/*
 * Queues a made-up mouse release that the target receives later, from the event loop; a null
 * target is ignored.
 */
#include "ui/releaserelay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

void postMouseRelease(QWidget* target)
{
    if (target == nullptr)
        return;
    // The event queue takes ownership, hence the heap allocation.
    QApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::NoButton,
                                                    Qt::NoButton, Qt::NoModifier));
}
