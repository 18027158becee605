/*
 * Reports clicks on list rows as SigListItemClicked, with the row's id and the part that was hit.
 * The mouse handlers record the press position and button, the clicked and doubleClicked signals
 * then lead to SlotClicked, and that compares the recorded position with the areas the delegate
 * gives. The delegate also holds the columns, row height and row width; when the viewport is
 * resized, the new width is passed to it and announced through rowWidthChanged.
 */
#include "listcontentview.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "core/itemroles.h"
#include "listcontentdelegate.h"

ListContentView::ListContentView(QWidget* parent)
    : QListView(parent)
    , _listDelegate(new ListContentDelegate)
{
    setMouseTracking(true);
    setItemDelegate(_listDelegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Below the last row the list shows the rows' own background.
    setFrameShape(QFrame::NoFrame);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(17, 17, 17));
    setPalette(pal);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click follows a press of the same button, so the flag set by mousePressEvent
        // still tells which button it was.
        if (_isLeftMouse) {
            SlotClicked(index, true);
        }
        viewport()->update();
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        SlotClicked(index, false);
        viewport()->update();
    });
}

ListContentView::~ListContentView()
{
    // setItemDelegate leaves ownership with the caller and the delegate has no parent, so it is
    // deleted here.
    delete _listDelegate;
}

void ListContentView::SetContentLayout(const std::vector<StrIntInfo>& columns)
{
    _contentLen.clear();
    for (const StrIntInfo& column : columns) {
        _contentLen.push_back(column.length);
    }
    _listDelegate->SetContentLayout(columns);
    ReSizeWidget();
}

void ListContentView::SetShowSendBtn(bool show)
{
    _listDelegate->SetShowSendBtn(show);
    viewport()->update();
}

void ListContentView::SetRowHeight(int height)
{
    _listDelegate->SetRowHeight(height);
}

void ListContentView::SetCurGroupId(int64_t id)
{
    _listDelegate->SetCurGroupId(id);
    viewport()->update();
}

void ListContentView::SetEnabled(bool enabled)
{
    // The flag gates not only right clicks but also the check, send and delete areas in
    // SlotClicked.
    _bHandleRight = enabled;
    _listDelegate->SetEnabled(enabled);
    viewport()->update();
}

void ListContentView::ReSizeWidget()
{
    // The rows are as wide as the viewport, which also narrows when the
    // vertical scroll bar appears.
    _listDelegate->setRowWidth(viewport()->width());
    emit rowWidthChanged(viewport()->width());
    viewport()->update();
}

bool ListContentView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        ReSizeWidget();
    }
    return QListView::viewportEvent(event);
}

QRect ListContentView::GetClickedRect(ClickType type, int num) const
{
    // SlotClicked passes the 1-based row number as num for the check area and leaves it 0 for the
    // others.
    return _listDelegate->clickedRect(type, fontMetrics(), num);
}

void ListContentView::SlotClicked(const QModelIndex& index, bool isDoubleClick)
{
    if (!index.isValid()) {
        return;
    }
    const int64_t id = index.data(ItemIdRole).toLongLong();
    if (_bHandleRight && !_isLeftMouse) {
        emit SigListItemClicked(E_RIGHT_CLICK, id);
        return;
    }
    // The delegate's areas are relative to the row's top-left corner: a press at (130, 95) on a
    // row starting at (0, 80) is tested as (130, 15).
    const QPoint pos = _pressPos - visualRect(index).topLeft();
    ClickType type = E_CLICK_NONE;
    // The edit area is tested before the double click, so a double click there counts as an edit.
    // Both are still reported when the list is disabled; check, send and delete are not.
    if (GetClickedRect(E_EDIT).contains(pos)) {
        type = E_EDIT;
    } else if (isDoubleClick) {
        type = E_DOUBLE_CLICK;
    } else if (!_bHandleRight) {
        return;
    } else if (GetClickedRect(E_CHECK, index.row() + 1).contains(pos)) {
        type = E_CHECK;
    } else if (GetClickedRect(E_SEND).contains(pos)) {
        type = E_SEND;
    } else if (GetClickedRect(E_DELETE).contains(pos)) {
        type = E_DELETE;
    } else {
        return;
    }
    emit SigListItemClicked(type, id);
}

bool ListContentView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        emit SigShowScrollBar(verticalScrollBar()->isVisible());
        return true;
    }
    return QListView::eventFilter(watched, event);
}

void ListContentView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        _isLeftMouse = true;
    } else if (event->button() == Qt::RightButton) {
        _isLeftMouse = false;
    }
    _pressPos = event->pos();
    QListView::mousePressEvent(event);
}

void ListContentView::mouseDoubleClickEvent(QMouseEvent* event)
{
    _pressPos = event->pos();
    QListView::mouseDoubleClickEvent(event);
}

void ListContentView::resizeEvent(QResizeEvent* event)
{
    ReSizeWidget();
    QListView::resizeEvent(event);
}
