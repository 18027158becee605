/*
 * Filters the events of the canvas's parent and decides from the current reason whether a drag,
 * drop or press deserves a tip. setReason() drives it: the reason switches the host's drop
 * acceptance, without which no drag event would come, and eventFilter() reads the same reason.
 * Positions arrive in host coordinates, which are also those of the canvas's geometry().
 */
#include "dialog/scrn/ccanvasrefusaltip.h"

#include <QDropEvent>
#include <QMouseEvent>
#include <QWidget>

#include "core/dragpayload.h"
#include "dialog/scrn/cawaitedwalltip.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "dialog/scrn/cviewonlytip.h"

CCanvasRefusalTip::CCanvasRefusalTip(QWidget* host, QWidget* canvas, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_canvas(canvas)
{
    m_host->installEventFilter(this);
}

void CCanvasRefusalTip::setReason(EReason reason)
{
    m_reason = reason;
    if (m_host)
        m_host->setAcceptDrops(reason != EReason::none);
}

void CCanvasRefusalTip::show(EReason reason)
{
    if (reason == EReason::awaited)
        CAwaitedWallTip::show();
    else if (reason == EReason::viewOnly)
        CViewOnlyTip::show();
}

bool CCanvasRefusalTip::concernsCanvas(const QDropEvent& event) const
{
    qint64 signalID = 0;
    // The canvas's own rule: only the text form of a signal id is a drop.
    return m_reason != EReason::none && m_canvas && !m_canvas->isEnabled() && m_canvas->isVisible()
           && m_canvas->geometry().contains(event.pos()) && event.mimeData()
           && DragPayload::readSignalText(*event.mimeData(), signalID) && signalID > 0;
}

bool CCanvasRefusalTip::onWindow(const QPoint& pos) const
{
    if (!m_canvas || m_canvas->isEnabled() || !m_canvas->isVisible() || !m_canvas->geometry().contains(pos))
        return false;
    // childAt() gives the innermost child, perhaps a button inside a window, so the search climbs
    // the parents until it meets a window or arrives back at the canvas.
    for (QWidget* hit = m_canvas->childAt(m_canvas->mapFrom(m_host, pos)); hit && hit != m_canvas;
         hit = hit->parentWidget()) {
        if (qobject_cast<CScrnWndWidget*>(hit))
            return true;
    }
    return false;
}

bool CCanvasRefusalTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_host || m_reason == EReason::none)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Accepted over the canvas so that the release reaches us; the drop
        // itself is refused below.
        if (concernsCanvas(*drag))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true keeps the host's own handler from changing the answer just given.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (concernsCanvas(*drop))
            show(m_reason);
        // The move was accepted earlier, so the action is reset here for the drag's source to see
        // that nothing was taken.
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    case QEvent::MouseButtonPress:
        // Passed on by the disabled window and canvas.
        if (m_reason == EReason::awaited && onWindow(static_cast<QMouseEvent*>(event)->pos()))
            CAwaitedWallTip::show();
        return false;
    default:
        return false;
    }
}
