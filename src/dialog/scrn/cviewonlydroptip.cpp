/*
 * Filters the host's drag events to answer a signal dragged onto a disabled canvas: the drag is
 * accepted while it hovers, then the drop is refused and a tip shown instead. setActive switches
 * both the host's drop acceptance and the filter's handling.
 */
#include "dialog/scrn/cviewonlydroptip.h"

#include <QDropEvent>
#include <QWidget>

#include "core/dragpayload.h"
#include "dialog/scrn/cviewonlytip.h"

CViewOnlyDropTip::CViewOnlyDropTip(QWidget* host, QWidget* canvas, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_canvas(canvas)
{
    m_host->installEventFilter(this);
}

void CViewOnlyDropTip::setActive(bool active)
{
    m_active = active;
    if (m_host)
        m_host->setAcceptDrops(active);
}

// The position is in host coordinates and geometry() in those of the canvas's parent, so the test
// needs the canvas to be a direct child of the host.
bool CViewOnlyDropTip::concernsCanvas(const QDropEvent& event) const
{
    qint64 signalID = 0;
    // The canvas's own rule: only the text form of a signal id is a drop.
    return m_active && m_canvas && !m_canvas->isEnabled() && m_canvas->isVisible()
           && m_canvas->geometry().contains(event.pos()) && event.mimeData()
           && DragPayload::readSignalText(*event.mimeData(), signalID) && signalID > 0;
}

bool CViewOnlyDropTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_host)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!m_active)
            return false;
        // Accepted over the canvas so that the release reaches us; the drop
        // itself is refused below.
        if (concernsCanvas(*drag))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!m_active)
            return false;
        if (concernsCanvas(*drop))
            CViewOnlyTip::show();
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        // Returning true keeps the event from the host's own handlers.
        return true;
    }
    default:
        return false;
    }
}
