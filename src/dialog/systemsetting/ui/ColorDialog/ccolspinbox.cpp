/*
 * Limits a spin box to 0 to 255 and mutes its signals during setValue().
 */
#include "dialog/systemsetting/ui/ColorDialog/ccolspinbox.h"

#include <QSignalBlocker>

CColSpinBox::CColSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    setRange(0, 255);
}

void CColSpinBox::setValue(int value)
{
    const QSignalBlocker blocker(this);
    QSpinBox::setValue(value);
}
