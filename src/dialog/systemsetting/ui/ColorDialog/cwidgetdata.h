/*
 * Keeps what must be remembered about one registered widget between events: where a drag began,
 * the last cursor calculations and which kind of press is under way. Events come in through
 * HandleWidgetEvent, and the private handlers declared for presses, moves, releases, leaving and
 * hovering share these fields.
 */
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "ccursorcalculator.h"

class QEvent;
class QMouseEvent;
class QHoverEvent;
class QRubberBand;
class CFramelessHelperPrivate;

// State of one widget registered with a frameless helper.
class CWidgetData
{
public:
    CWidgetData(CFramelessHelperPrivate* d, QWidget* topLevelWidget);
    ~CWidgetData();
    CWidgetData(const CWidgetData&) = delete;
    CWidgetData& operator=(const CWidgetData&) = delete;

    // Null once the widget has been destroyed, because QPointer clears itself, so check the result
    // before using it.
    QWidget* widget() const { return m_pWidget; }
    void HandleWidgetEvent(QEvent* event);
    void UpdateRubberBandStatus();
    bool IsMax() const;

private:
    void UpdateCursorShape(const QPoint& globalPos);
    void ResizeWidget(const QPoint& globalPos);
    void MoveWidget(const QPoint& globalPos);
    void HandleMousePressEvent(QMouseEvent* event);
    void HandleMouseReleaseEvent(QMouseEvent* event);
    void HandleMouseMoveEvent(QMouseEvent* event);
    void HandleLeaveEvent(QEvent* event);
    void HandleHoverMoveEvent(QHoverEvent* event);

    CFramelessHelperPrivate* d_ptr;
    QPointer<QWidget> m_pWidget; // cleared when the widget goes first
    // Starts null, so code that touches it must allow for having no rubber band.
    QRubberBand* m_pRubberBand = nullptr;
    QPoint m_ptDragPos;
    CCursorCalculator m_pressedMousePos;
    CCursorCalculator m_moveMousePos;
    bool m_bLeftButtonPressed = false;
    bool m_bLeftButtonTitlePressed = false;
    bool m_bCursorShapeChanged = false;
    Qt::WindowFlags m_windowFlags;
};
