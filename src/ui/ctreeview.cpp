/*
 * Handles the mouse for a tree with three jobs: opening groups, showing a tip for the row under
 * the pointer, and starting a drag. _curIndex holds the row last handled by the move handler, so
 * that moves within it do not place the tip again. A press stores its position in m_curPos, and
 * startDrag finds its row from there, so the press has to be recorded before a drag can begin.
 */
#include "ui/ctreeview.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include "core/dragpayload.h"
#include "core/itemroles.h"
#include "ui/ctooltips.h"
#include "ui/mainwindowlookup.h"
#include "ui/citemdelegate.h"

CTreeView::CTreeView(QWidget* parent)
    : QTreeView(parent)
{
    m_pItemDelegate = new CItemDelegate(this);
    setItemDelegate(m_pItemDelegate);
    setHeaderHidden(true);
    // Rows of all levels start at the same left edge, and the fixed arrow zones count from there.
    setIndentation(0);
    setAnimated(true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    setDragEnabled(true);
    // Without tracking, moves arrive only while a button is held, and the tip would not follow the
    // bare pointer.
    setMouseTracking(true);
    // If no main window is found, _ipTips stays null, which is why the handlers test it.
    if (QWidget* mainWindow = findMainWindow()) {
        _ipTips = new CToolTips(mainWindow);
        _ipTips->setAglinType(Qt::AlignCenter);
        _ipTips->setFixedWidth(130);
        _ipTips->hide();
        // A tip hidden by a menu or dialog shows again on the same row.
        connect(_ipTips, &CToolTips::autoHidden, this, [this] { _curIndex = QModelIndex(); });
    }
}

int CTreeView::getParentNodeIndex(QRect rowRect, QPoint p)
{
    // With the row at x 0, x 16 passes both tests and the first one wins: 0 to 16 give 1, and 17
    // to 32 give 2.
    const bool inHeight = p.y() >= 0 && p.y() <= rowRect.height();
    if (p.x() >= rowRect.x() && p.x() <= rowRect.x() + 16 && inHeight) {
        return 1;
    }
    if (p.x() > rowRect.x() + 15 && p.x() <= rowRect.x() + 32 && inHeight) {
        return 2;
    }
    return 0;
}

void CTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row(option);
    // Leaves 2 px between the contents of neighbouring rows. Only the drawing shrinks; visualRect
    // and indexAt still work with the full row.
    row.rect.adjust(0, 1, 0, -1);
    QTreeView::drawRow(painter, row, index);
}

void CTreeView::mousePressEvent(QMouseEvent* event)
{
    m_curPos = event->pos();
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        const QRect row = visualRect(index);
        const int zone = getParentNodeIndex(row, event->pos() - row.topLeft());
        const bool topLevel = !index.parent().isValid();
        // The level decides which zone toggles: the first for a top-level row, the second for its
        // children. Deeper rows do not toggle here.
        const bool secondLevel = !topLevel && !index.parent().parent().isValid();
        if ((topLevel && zone == 1) || (secondLevel && zone == 2)) {
            setExpanded(index, !isExpanded(index));
        }
    }
    QTreeView::mousePressEvent(event);
}

void CTreeView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (_ipTips != nullptr) {
        const QModelIndex index = indexAt(event->pos());
        if (!index.isValid() || !index.parent().isValid()) {
            // Only rows below the top level get a tip. Storing the index here makes a return to
            // the former row count as a change, so its tip shows again.
            _curIndex = index;
            _ipTips->hide();
        } else if (index != _curIndex) {
            _curIndex = index;
            const QString ip = index.data(ItemIpRole).toString();
            if (ip.isEmpty()) {
                return;
            }
            _ipTips->showBesideRow(viewport(), visualRect(index), ip, false, 4);
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void CTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    // Handled or not, the release also goes on to the parent.
    event->ignore();
}

void CTreeView::leaveEvent(QEvent* event)
{
    event->accept();
    if (_ipTips != nullptr && _ipTips->isVisible()) {
        _ipTips->hide();
        // Forgotten, so that coming back to the same row shows the tip again.
        _curIndex = QModelIndex();
    }
    QTreeView::leaveEvent(event);
}

QMimeData* CTreeView::dragDataFor(const QModelIndex& index) const
{
    // The caller owns the result; startDrag hands it to the QDrag, which takes it over.
    auto* mime = new QMimeData;
    bool numeric = false;
    const qint64 id = index.data(ItemIdRole).toLongLong(&numeric);
    // An id that is missing or not a number goes out as 0.
    DragPayload::setSignalText(*mime, numeric ? id : 0);
    DragPayload::setSize(*mime, visualRect(index).width());
    return mime;
}

void CTreeView::startDrag(Qt::DropActions)
{
    if (_ipTips != nullptr && _ipTips->isVisible()) {
        _ipTips->hide();
    }
    // By the time a drag starts the pointer has moved on, perhaps to another row, so the row is
    // looked up at the press position.
    const QModelIndex index = indexAt(m_curPos);
    if (!index.isValid()) {
        return;
    }
    auto* drag = new QDrag(this);
    const QRect row = visualRect(index);
    drag->setPixmap(viewport()->grab(row));
    drag->setHotSpot(QPoint(0, 0));
    drag->setMimeData(dragDataFor(index));
    // Returns only after the drop or a cancel; Qt then deletes the drag object itself.
    drag->exec(Qt::MoveAction);
}
