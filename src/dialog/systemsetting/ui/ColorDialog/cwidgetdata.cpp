/*
 * Lets the user move and resize a top-level widget by mouse, working from events handed to
 * HandleWidgetEvent. A press records the edge hit and the cursor's offset, moves then resize or
 * drag from that record, and the release clears it. Without a button held, moves only update the
 * cursor shape. The options are read from d_ptr at each step, and a rubber band can stand in for
 * the widget until the release applies its geometry.
 */
#include "cwidgetdata.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>

#include "cframelesshelperprivate.h"

CWidgetData::CWidgetData(CFramelessHelperPrivate* d, QWidget* topLevelWidget)
    : d_ptr(d)
    , m_pWidget(topLevelWidget)
    , m_windowFlags(topLevelWidget->windowFlags())
{
    // Without tracking, moves arrive only while a button is held, and the cursor shape could not
    // follow the edges.
    m_pWidget->setMouseTracking(true);
    // Hover moves reach the filter only with this attribute.
    m_pWidget->setAttribute(Qt::WA_Hover, true);
    // Reads the options through d_ptr, which therefore has to be valid already.
    UpdateRubberBandStatus();
}

CWidgetData::~CWidgetData()
{
    if (m_pWidget) {
        m_pWidget->setMouseTracking(false);
        // Setting equal flags again would still re-create the native window.
        if (m_pWidget->windowFlags() != m_windowFlags) {
            m_pWidget->setWindowFlags(m_windowFlags);
        }
        m_pWidget->setAttribute(Qt::WA_Hover, false);
    }
    // The band is created without a parent, so nothing else deletes it.
    delete m_pRubberBand;
}

bool CWidgetData::IsMax() const
{
    return m_pWidget && (m_pWidget->isFullScreen() || m_pWidget->isMaximized());
}

// Has to run again after either rubber band option changes: the band exists while at least one of
// them is on.
void CWidgetData::UpdateRubberBandStatus()
{
    if (d_ptr->m_bRubberOnMove || d_ptr->m_bRubberOnResize) {
        if (!m_pRubberBand) {
            m_pRubberBand = new QRubberBand(QRubberBand::Rectangle);
        }
    } else {
        delete m_pRubberBand;
        m_pRubberBand = nullptr;
    }
}

void CWidgetData::HandleWidgetEvent(QEvent* event)
{
    // A maximised or full-screen widget is neither moved nor resized from here.
    if (!m_pWidget || IsMax()) {
        return;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        HandleMousePressEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        HandleMouseReleaseEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        HandleMouseMoveEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Leave:
        HandleLeaveEvent(event);
        break;
    case QEvent::HoverMove:
        HandleHoverMoveEvent(static_cast<QHoverEvent*>(event));
        break;
    default:
        break;
    }
}

void CWidgetData::UpdateCursorShape(const QPoint& globalPos)
{
    if (IsMax()) {
        if (m_bCursorShapeChanged) {
            m_pWidget->unsetCursor();
        }
        return;
    }
    // Recomputed from the frame rectangle on each move, in global coordinates like the cursor
    // position.
    m_moveMousePos.ReCalculate(globalPos, m_pWidget->frameGeometry());
    const CCursorCalculator& c = m_moveMousePos;
    // Corners are tested before edges, so a position that answers to both gets the diagonal shape.
    if (c.has(CCursorCalculator::e_top_left) || c.has(CCursorCalculator::e_bottom_right)) {
        m_pWidget->setCursor(Qt::SizeFDiagCursor);
    } else if (c.has(CCursorCalculator::e_top_right) || c.has(CCursorCalculator::e_bottom_left)) {
        m_pWidget->setCursor(Qt::SizeBDiagCursor);
    } else if (c.has(CCursorCalculator::e_left) || c.has(CCursorCalculator::e_right)) {
        m_pWidget->setCursor(Qt::SizeHorCursor);
    } else if (c.has(CCursorCalculator::e_top) || c.has(CCursorCalculator::e_bottom)) {
        m_pWidget->setCursor(Qt::SizeVerCursor);
    } else {
        // The flag limits the reset to a shape set here, so plain moves over the interior do not
        // keep clearing the widget's cursor.
        if (m_bCursorShapeChanged) {
            m_pWidget->unsetCursor();
            m_bCursorShapeChanged = false;
        }
        return;
    }
    m_bCursorShapeChanged = true;
}

// Moves only the sides named by the pressed edge to the cursor and keeps the others. The edge
// comes from the press, so a fast cursor that leaves the border still resizes the same side.
void CWidgetData::ResizeWidget(const QPoint& globalPos)
{
    // The band is a frameless tool window: its geometry is what was set on it.
    const QRect origRect = (d_ptr->m_bRubberOnResize && m_pRubberBand) ? m_pRubberBand->geometry()
                                                                      : m_pWidget->frameGeometry();
    int left = origRect.left();
    int top = origRect.top();
    int right = origRect.right();
    int bottom = origRect.bottom();
    const int minWidth = m_pWidget->minimumWidth();
    const int minHeight = m_pWidget->minimumHeight();
    const CCursorCalculator& p = m_pressedMousePos;
    if (p.has(CCursorCalculator::e_top_left)) {
        left = globalPos.x();
        top = globalPos.y();
    } else if (p.has(CCursorCalculator::e_bottom_left)) {
        left = globalPos.x();
        bottom = globalPos.y();
    } else if (p.has(CCursorCalculator::e_top_right)) {
        right = globalPos.x();
        top = globalPos.y();
    } else if (p.has(CCursorCalculator::e_bottom_right)) {
        right = globalPos.x();
        bottom = globalPos.y();
    } else if (p.has(CCursorCalculator::e_left)) {
        left = globalPos.x();
    } else if (p.has(CCursorCalculator::e_right)) {
        right = globalPos.x();
    } else if (p.has(CCursorCalculator::e_top)) {
        top = globalPos.y();
    } else if (p.has(CCursorCalculator::e_bottom)) {
        bottom = globalPos.y();
    }

    QRect newRect(QPoint(left, top), QPoint(right, bottom));
    // Dragging a side past the opposite one gives an invalid rectangle, which is dropped.
    if (newRect == origRect || !newRect.isValid()) {
        return;
    }
    // Below the minimum the previous extent is kept rather than clamped.
    if (newRect.width() < minWidth) {
        if (left != origRect.left()) {
            newRect.setLeft(origRect.left());
        } else {
            newRect.setRight(origRect.right());
        }
    }
    if (newRect.height() < minHeight) {
        if (top != origRect.top()) {
            newRect.setTop(origRect.top());
        } else {
            newRect.setBottom(origRect.bottom());
        }
    }
    if (d_ptr->m_bRubberOnResize && m_pRubberBand) {
        m_pRubberBand->setGeometry(newRect);
    } else {
        m_pWidget->setGeometry(newRect);
    }
}

void CWidgetData::MoveWidget(const QPoint& globalPos)
{
    // A press at (260, 110) on a window at (200, 100) stores (60, 10); with the cursor at (300,
    // 150) the window goes to (240, 140).
    const QPoint topLeft = globalPos - m_ptDragPos;
    if (d_ptr->m_bRubberOnMove && m_pRubberBand) {
        m_pRubberBand->move(topLeft);
    } else {
        m_pWidget->move(topLeft);
    }
}

void CWidgetData::HandleMousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_bLeftButtonPressed = true;
    const int border = CCursorCalculator::m_nBorderWidth;
    const int y = event->pos().y();
    // The title band starts below the top border, so a press on that border can still resize.
    // Within the band the press means a move, even at the left or right edge.
    m_bLeftButtonTitlePressed = y > border && y < CCursorCalculator::m_nTitleHeight;
    const QRect frameRect = m_pWidget->frameGeometry();
    m_pressedMousePos.ReCalculate(event->globalPos(), frameRect);
    m_ptDragPos = event->globalPos() - frameRect.topLeft();
    if (m_pRubberBand) {
        const bool onEdge = m_pressedMousePos.OnEdge();
        // The band starts out on the window's frame, and only for the kind of action it is enabled
        // for; otherwise the widget itself follows the mouse.
        if ((onEdge && d_ptr->m_bRubberOnResize) || (!onEdge && d_ptr->m_bRubberOnMove)) {
            m_pRubberBand->setGeometry(frameRect);
            m_pRubberBand->show();
        }
    }
}

void CWidgetData::HandleMouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_bLeftButtonPressed = false;
    m_bLeftButtonTitlePressed = false;
    m_pressedMousePos.Reset();
    // A visible band means the widget has not followed the drag yet, so it takes over the final
    // geometry here.
    if (m_pRubberBand && m_pRubberBand->isVisible()) {
        m_pRubberBand->hide();
        m_pWidget->setGeometry(m_pRubberBand->geometry());
    }
}

void CWidgetData::HandleMouseMoveEvent(QMouseEvent* event)
{
    // A held button leaves the cursor shape alone, so it does not flicker while the window is
    // dragged.
    if (m_bLeftButtonPressed) {
        if (d_ptr->m_bWidgetResizable && m_pressedMousePos.OnEdge() && !m_bLeftButtonTitlePressed) {
            ResizeWidget(event->globalPos());
        } else if (d_ptr->m_bWidgetMovable && m_bLeftButtonTitlePressed) {
            MoveWidget(event->globalPos());
        }
    } else if (d_ptr->m_bWidgetResizable) {
        UpdateCursorShape(event->globalPos());
    }
}

void CWidgetData::HandleLeaveEvent(QEvent*)
{
    // During a drag the cursor can leave the widget for a moment, and the resize shape has to
    // stay.
    if (!m_bLeftButtonPressed) {
        m_pWidget->unsetCursor();
    }
}

void CWidgetData::HandleHoverMoveEvent(QHoverEvent* event)
{
    if (d_ptr->m_bWidgetResizable) {
        // Hover positions are relative to the widget, while UpdateCursorShape compares global
        // ones.
        UpdateCursorShape(m_pWidget->mapToGlobal(event->pos()));
    }
}
