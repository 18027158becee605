/*
 * Pushes an override cursor only when none is set, so a single restore undoes repeated calls.
 */
#include "ui/overridecursor.h"

#include <QApplication>
#include <QCursor>

void setOverrideCursorShape(Qt::CursorShape shape)
{
    if (QApplication::overrideCursor() != nullptr) {
        QApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QApplication::setOverrideCursor(QCursor(shape));
    }
}
