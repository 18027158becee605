#pragma once
// Says why the wall canvas refuses an edit while it is disabled: on a wall
// the account may only look at (view-only), or on a wall whose description
// is still awaited from the manager. Qt hands no drag or mouse event to a
// disabled widget, so the operator would see a forbidden cursor or nothing
// at all and never learn why. This filter watches the widget that holds the
// canvas (the scroll area's viewport), which receives what the canvas
// cannot:
// - a signal dragged over the canvas is accepted, so that the release
//   reaches the filter; the drop then shows the tip of the reason and is
//   refused, so no window is made and nothing is sent. One tip per drag.
// - while awaited, a press on one of the wall's windows (to move or resize
//   it, its close or lock button, its menu) shows the awaited tip once; the
//   press goes on as before and changes nothing.
// Anywhere else, with any other payload, or while the wall may be edited,
// it leaves the events alone.
//
// GUI thread.

#include <QObject>
#include <QPointer>

class QDropEvent;
class QWidget;

class CCanvasRefusalTip : public QObject
{
    Q_OBJECT
public:
    // Why the canvas is refused; an awaited wall says so whatever the rights.
    enum class EReason
    {
        none = 0,
        viewOnly,
        awaited
    };

    // host: the canvas's parent, which receives the drag and the presses the
    // disabled canvas cannot; both outlive this filter or are watched by it.
    CCanvasRefusalTip(QWidget* host, QWidget* canvas, QObject* parent = nullptr);

    // The host accepts drops only while there is a reason.
    void setReason(EReason reason);
    EReason reason() const { return m_reason; }
    // The tip of a reason (none: nothing).
    static void show(EReason reason);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool concernsCanvas(const QDropEvent& event) const;
    // pos in the host; true on a window of the disabled canvas.
    bool onWindow(const QPoint& pos) const;

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_canvas;
    EReason m_reason = EReason::none;
};
