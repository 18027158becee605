/*
 * Shows nodes as full-width rows painted by a CNodeTableDelegate, which also holds the current
 * device id. Pressing a row stores its id there, and an event filter on the vertical scroll bar
 * turns its show and hide events into sigShowScrollBar.
 */
#include "dialog/systemsetting/ui/cnodetableview.h"

#include <QEvent>
#include <QScrollBar>

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "dialog/systemsetting/ui/cnodetabledelegate.h"

CNodeTableView::CNodeTableView(QWidget* parent)
    : QListView(parent)
{
    m_pListDelegate = new CNodeTableDelegate(this);
    setItemDelegate(m_pListDelegate);
    // Lays the rows out again on every resize, so their width follows the view.
    setResizeMode(QListView::Adjust);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    // Reacts to the press itself, without waiting for the release.
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            setCurGroupId(index.data(ItemIdRole).value<sDeviceNodeInfo>().deviceID);
        }
    });
}

void CNodeTableView::setCurGroupId(qint64 deviceID)
{
    m_pListDelegate->setCurGroupId(deviceID);
    viewport()->update();
}

void CNodeTableView::setLayoutParam(int margin, int space, int numWidth, int stateWidth)
{
    m_pListDelegate->setLayoutParam(margin, space, numWidth, stateWidth);
}

bool CNodeTableView::eventFilter(QObject* watched, QEvent* event)
{
    // The bar's visible flag has already changed when these events arrive. Returning true stops
    // them here, so the scroll bar's own handlers do not see them.
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        emit sigShowScrollBar(verticalScrollBar()->isVisible());
        return true;
    }
    return QListView::eventFilter(watched, event);
}
