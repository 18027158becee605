/*
 * Replaces the mouse handling of QPushButton completely: the base handlers are not called, so the
 * signals pressed, clicked and released are emitted here. _isPressed marks a press that began on
 * this button and gates the move and release handlers.
 */
#include "ui/clatchbutton.h"

#include <QMouseEvent>

CLatchButton::CLatchButton(QWidget* parent)
    : QPushButton(parent)
{
}

void CLatchButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || isChecked() || event->button() != Qt::LeftButton) {
        return;
    }
    // Checked before pressed() goes out, so its receivers already see the new state.
    setChecked(true);
    _isPressed = true;
    emit pressed();
}

void CLatchButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || !_isPressed) {
        return;
    }
    const bool inside = rect().contains(event->pos());
    if (!isChecked() && inside) {
        setChecked(true);
    } else if (isChecked() && !inside) {
        setChecked(false);
    }
}

void CLatchButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || !_isPressed || event->button() != Qt::LeftButton) {
        return;
    }
    // Cleared before any signal, so receivers find the press finished.
    _isPressed = false;
    if (rect().contains(event->pos())) {
        setChecked(true);
        emit clicked(false);
    } else {
        setChecked(false);
        releasedOutside();
    }
    emit released();
}
