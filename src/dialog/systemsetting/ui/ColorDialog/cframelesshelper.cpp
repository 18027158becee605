/*
 * Watches registered top-level widgets through an event filter and passes their mouse events to
 * one state object per widget. The settings live in a shared private object that each state object
 * is given, while border width and title height are static and so apply to every helper.
 */
#include "cframelesshelper.h"

#include <QEvent>
#include <QWidget>

#include "ccursorcalculator.h"
#include "cframelesshelperprivate.h"
#include "cwidgetdata.h"

CFramelessHelper::CFramelessHelper(QObject* parent)
    : QObject(parent)
    , d_ptr(new CFramelessHelperPrivate)
{
}

CFramelessHelper::~CFramelessHelper()
{
    // The hash is emptied before the data is deleted, so a lookup meanwhile cannot find a dead
    // entry; d_ptr goes last because the data was built with a pointer to it.
    const QList<CWidgetData*> all = d_ptr->m_hashWidgetData.values();
    d_ptr->m_hashWidgetData.clear();
    qDeleteAll(all);
    delete d_ptr;
}

void CFramelessHelper::ActiveOn(QWidget* topLevelWidget)
{
    // A second entry for the same widget would replace the first and leak it.
    if (!topLevelWidget || d_ptr->m_hashWidgetData.contains(topLevelWidget)) {
        return;
    }
    d_ptr->m_hashWidgetData.insert(topLevelWidget, new CWidgetData(d_ptr, topLevelWidget));
    topLevelWidget->installEventFilter(this);
    // A widget that goes before the helper takes its state with it.
    connect(topLevelWidget, &QObject::destroyed, this, [this, topLevelWidget] {
        // By now the object is past its QWidget part, so the pointer serves only as a hash key.
        delete d_ptr->m_hashWidgetData.take(topLevelWidget);
    });
}

void CFramelessHelper::SetMovable(bool movable)
{
    d_ptr->m_bWidgetMovable = movable;
}

void CFramelessHelper::SetResizable(bool resizable)
{
    d_ptr->m_bWidgetResizable = resizable;
}

void CFramelessHelper::SetRubberBandOnMove(bool enable)
{
    d_ptr->m_bRubberOnMove = enable;
    for (CWidgetData* data : qAsConst(d_ptr->m_hashWidgetData)) {
        data->UpdateRubberBandStatus();
    }
}

void CFramelessHelper::SetRubberBandOnResize(bool enable)
{
    d_ptr->m_bRubberOnResize = enable;
    for (CWidgetData* data : qAsConst(d_ptr->m_hashWidgetData)) {
        data->UpdateRubberBandStatus();
    }
}

void CFramelessHelper::SetBorderWidth(int width)
{
    if (width > 0) {
        CCursorCalculator::m_nBorderWidth = width;
    }
}

void CFramelessHelper::SetTitleHeight(int height)
{
    if (height > 0) {
        CCursorCalculator::m_nTitleHeight = height;
    }
}

bool CFramelessHelper::isMovable() const
{
    return d_ptr->m_bWidgetMovable;
}

bool CFramelessHelper::isResizable() const
{
    return d_ptr->m_bWidgetResizable;
}

bool CFramelessHelper::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::HoverMove: {
        // Gives null for a widget that is not registered, and the event then goes on to it.
        CWidgetData* data = d_ptr->m_hashWidgetData.value(static_cast<QWidget*>(watched));
        if (data) {
            data->HandleWidgetEvent(event);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
