/*
 * Turns mouse input on list rows into signals that carry the item id. Press, release, double click
 * and the context menu request all lead to slotClicked(), which decides by m_bIsLeftMouse, set in
 * the press handlers, whether the row becomes current, a delete is requested or a right click is
 * reported. The current id lives in the delegate, and setCurGroupId() changes it without a signal.
 * Mouse moves are also passed to the delegate for its delete square and drive an optional tip
 * showing the row's itemIP.
 */
#include "ui/clistview.h"

#include <QMouseEvent>
#include <QStandardItemModel>

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "ui/ctooltips.h"
#include "ui/mainwindowlookup.h"
#include "ui/clistdelegate.h"

CListView::CListView(bool hasDeleteBtn, QWidget* parent)
    : QListView(parent)
    , m_bHasDeleteBtn(hasDeleteBtn)
{
    // Moves must arrive without a pressed button, or the delete square and the tip could not
    // follow the pointer.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    m_pListDelegate = new CListDelegate(hasDeleteBtn, this);
    setItemDelegate(m_pListDelegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Without a main window _ipTips is not created here, which is why its later uses test for
    // null.
    if (QWidget* mainWindow = findMainWindow()) {
        _ipTips = new CToolTips(mainWindow);
        _ipTips->setAglinType(Qt::AlignCenter);
        _ipTips->setFixedWidth(130);
        _ipTips->hide();
        // A tip hidden by a menu or dialog shows again on the same row.
        connect(_ipTips, &CToolTips::autoHidden, this, [this] { _curIndex = QModelIndex(); });
    }
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Any column may be hit, but the item data is read from column 0.
        const QModelIndex index = indexAt(pos).sibling(indexAt(pos).row(), 0);
        // The preceding right press has set m_bIsLeftMouse to false, so slotClicked() takes its
        // right-button path.
        if (m_bRightMouseEnable && index.isValid()) {
            slotClicked(index, pos);
            viewport()->update();
        }
    });
}

void CListView::SetRight(ERights right)
{
    _handleright = right;
    m_pListDelegate->SetRight(right);
    // Both full and read-only rights keep the list usable; any other right disables the widget.
    setEnabled(right == e_all_right || right == e_read_only);
}

void CListView::setCurGroupId(qint64 id)
{
    m_pListDelegate->setCurGroupId(id);
    viewport()->update();
}

void CListView::setLeftSpace(int space)
{
    m_pListDelegate->setLeftSpace(space);
    viewport()->update();
}

void CListView::setDeleteBtnEnable(bool enable)
{
    m_pListDelegate->setDeleteBtnEnable(enable);
}

void CListView::SetDelegateBgColor(QColor colour)
{
    m_pListDelegate->SetBgColor(colour);
}

int CListView::GetRowHeight() const
{
    return m_pListDelegate->GetRowHeight();
}

void CListView::SetShowIpTips(bool enable, bool left)
{
    _isShowIpTips = enable;
    _isShowViewLeft = left;
}

void CListView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_bIsLeftMouse = event->button() == Qt::LeftButton;
    // Kept for mouseReleaseEvent(), which accepts a click only on the row where it began.
    m_pressIndex = indexAt(event->pos());
    QListView::mousePressEvent(event);
    // Moves the highlight at press time already; sigCurGroupChanged still waits for slotClicked().
    if (_bPressedWitchItem && m_bIsLeftMouse && m_pressIndex.isValid()) {
        setCurGroupId(m_pressIndex.data(ItemIdRole).value<sListInfo>().itemId);
    }
}

void CListView::mouseReleaseEvent(QMouseEvent* event)
{
    // The row is looked up before the base handler runs, since that handler emits signals whose
    // receivers may alter the list.
    const QModelIndex index = indexAt(event->pos());
    const bool click = event->button() == Qt::LeftButton && index.isValid() && index == m_pressIndex;
    QListView::mouseReleaseEvent(event);
    // When double clicks are enabled, a left release is ignored here and mouseDoubleClickEvent()
    // does the work instead. This also skips the release that follows the double click, so the row
    // is not handled twice.
    if (click && !(m_bDoubleClickEnable && m_bIsLeftMouse)) {
        slotClicked(index, event->pos());
        viewport()->update();
    }
}

void CListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    m_bIsLeftMouse = m_bDoubleClickEnable && event->button() == Qt::LeftButton;
    const QModelIndex index = indexAt(event->pos());
    QListView::mouseDoubleClickEvent(event);
    if (m_bDoubleClickEnable && m_bIsLeftMouse && index.isValid()) {
        slotClicked(index, event->pos());
        viewport()->update();
    }
}

// Expects pos in viewport coordinates. It does nothing for an invalid index or with e_hide, while
// a read-only operator can still change the current row but gets neither delete nor right-click
// signals.
void CListView::slotClicked(const QModelIndex& index, const QPoint& pos)
{
    if (!index.isValid() || _handleright == e_hide) {
        return;
    }
    const sListInfo info = index.data(ItemIdRole).value<sListInfo>();
    const QRect row = visualRect(index);
    if (m_bIsLeftMouse) {
        setCurGroupId(info.itemId);
        // Sent on every left click that gets this far, even on the current row or the delete
        // square. A delete request therefore follows after the row has become current.
        emit sigCurGroupChanged(info.itemId);
        // Only where the square is painted: a switched-off square deletes nothing.
        const QRect square(row.width() - 28, (row.height() - 18) / 2, 18, 18);
        if (m_bHasDeleteBtn && m_pListDelegate->deleteBtnEnabled() && _handleright == e_all_right
            && square.adjusted(0, 0, 1, 1).contains(pos - row.topLeft())) {
            emit sigDeleteGroup(info.itemId);
        }
    } else if (m_bRightMouseEnable && _handleright == e_all_right) {
        emit sigRightBtnclicked(info.itemId);
    }
}

// Walks column 0 of the top level until the model returns an invalid index, and takes the first
// match. The match becomes current and is scrolled into view, without sigCurGroupChanged. If
// nothing matches, the old selection stays and the result is false.
bool CListView::selectFirst(const std::function<bool(const sListInfo&)>& match)
{
    if (model() == nullptr) {
        return false;
    }
    for (int row = 0;; ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (!index.isValid()) {
            return false;
        }
        const sListInfo info = index.data(ItemIdRole).value<sListInfo>();
        if (match(info)) {
            setCurGroupId(info.itemId);
            setCurrentIndex(index);
            scrollTo(index, QAbstractItemView::EnsureVisible);
            return true;
        }
    }
}

// The name must match exactly, including case; among equal names the topmost row wins.
bool CListView::researchItem(QString name)
{
    const std::string wanted = name.toStdString();
    return selectFirst([&wanted](const sListInfo& info) { return info.itemName == wanted; });
}

bool CListView::researchItem(qint64 id)
{
    return selectFirst([id](const sListInfo& info) { return info.itemId == id; });
}

void CListView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        // The general options carry no row rectangle, so it is filled in for the delegate to place
        // the delete square.
        QStyleOptionViewItem option = viewOptions();
        option.rect = visualRect(index);
        // Called directly so that the square follows plain hover moves; repainting is limited to
        // this row.
        if (m_pListDelegate->editorEvent(event, model(), option, index)) {
            viewport()->update(option.rect);
        }
    }
    if (_ipTips != nullptr && _isShowIpTips) {
        event->accept();
        if (!index.isValid()) {
            _curIndex = index;
            _ipTips->hide();
        } else if (index != _curIndex) {
            _curIndex = index;
            const QString ip = QString::fromStdString(index.data(ItemIdRole).value<sListInfo>().itemIP);
            if (ip.isEmpty()) {
                return;
            }
            _ipTips->showBesideRow(viewport(), visualRect(index), ip, _isShowViewLeft, _isShowViewLeft ? 4 : 6);
        }
    }
    QListView::mouseMoveEvent(event);
}

void CListView::leaveEvent(QEvent* event)
{
    if (_ipTips != nullptr && _isShowIpTips && _ipTips->isVisible()) {
        _ipTips->hide();
        // Forgetting the row lets the tip appear again when the pointer returns to it.
        _curIndex = QModelIndex();
    }
    QListView::leaveEvent(event);
}
