/*
 * Turns mouse events into a press state and emits the button signals itself. The press, move and
 * release handlers do not call QPushButton's, so its own check toggling does not run for the
 * mouse. m_held, set by a left press and cleared by its release, ties the handlers together.
 */
#include "ui/cpressstatebutton.h"

#include <QMouseEvent>

CPressStateButton::CPressStateButton(QWidget* parent)
    : QPushButton(parent)
{
}

void CPressStateButton::setPressState(EToolState state)
{
    if (m_pressState != state) {
        m_pressState = state;
        update();
    }
}

void CPressStateButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || event->button() != Qt::LeftButton) {
        return;
    }
    setPressState(e_toolDown);
    m_held = true;
    emit pressed();
}

void CPressStateButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || !m_held) {
        return;
    }
    setPressState(rect().contains(event->pos()) ? e_toolDown : e_toolHover);
}

void CPressStateButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!isEnabled() || !m_held || event->button() != Qt::LeftButton) {
        return;
    }
    // Cleared before the signals go out, so a slot that reads pressState() already sees the button
    // at rest.
    m_held = false;
    setPressState(e_toolNormal);
    emit released();
    if (rect().contains(event->pos())) {
        emit clicked(false);
    }
}

void CPressStateButton::enterEvent(QEvent* event)
{
    event->accept();
    if (isEnabled() && !isChecked()) {
        setPressState(m_held ? e_toolDown : e_toolHover);
    }
}

void CPressStateButton::leaveEvent(QEvent* event)
{
    event->accept();
    if (isEnabled() && !isChecked()) {
        setPressState(m_held ? e_toolHover : e_toolNormal);
    }
}
