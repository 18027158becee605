#pragma once
// The mouse handling the painted buttons share: normal, hover and down as the
// pointer enters, presses, drags out and back in and releases; clicked() only
// for a release inside the button. Subclasses paint by pressState() and add
// what is their own (colours, icons, a long press) around these handlers.

#include <QPushButton>

#include "commonDefine.h"

class CPressStateButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CPressStateButton(QWidget* parent = nullptr);

    EToolState pressState() const { return m_pressState; }

protected:
    // Sets the state and repaints when it changed.
    void setPressState(EToolState state);
    bool isHeld() const { return m_held; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // A left release of a press that started here: back to normal, then
    // released() and, inside the button, clicked(false).
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    EToolState m_pressState = e_toolNormal;
    bool m_held = false;
};
