#pragma once
// A signal dropped on a wall the account may only look at: the canvas is
// disabled then, and Qt hands no drag event to a disabled widget, so the
// operator would see only a forbidden cursor and never learn why. This
// filter answers the drag for the canvas on the widget that holds it (the
// scroll area's viewport): over the canvas a signal drag is accepted, and on
// release it shows the view-only tip and refuses the drop, so no window is
// made and nothing is sent. Anywhere else, with any other payload, or while
// the wall may be edited, it leaves the events alone.
//
// GUI thread.

#include <QObject>
#include <QPointer>

class QDropEvent;
class QWidget;

class CViewOnlyDropTip : public QObject
{
    Q_OBJECT
public:
    // host: the canvas's parent, which receives the drag the disabled canvas
    // cannot; both outlive this filter or are watched by it.
    CViewOnlyDropTip(QWidget* host, QWidget* canvas, QObject* parent = nullptr);

    // On while the shown wall is view-only; the host accepts drops only then.
    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool concernsCanvas(const QDropEvent& event) const;

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_canvas;
    bool m_active = false;
};
