#pragma once
// Checkable push button that latches: a press checks it (a checked button
// ignores presses), dragging out and back unchecks and re-checks it, and only
// a release inside emits clicked(). The title bar's module buttons and the
// screen-group switch bar build on it.

#include <QPushButton>

class CLatchButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CLatchButton(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Called when a press ends outside the button (it is unchecked again).
    virtual void releasedOutside() {}

private:
    bool _isPressed = false;
};
