/*
 * Turns mouse clicks on painted rows into signals that carry a camera id. The mouse handlers store
 * the button and position before QListView sees the event, because its clicked and doubleClicked
 * signals carry only the index; slotClicked then compares the stored position with the delegate's
 * rectangles. The view also passes the row width, the right to change cameras and the current
 * camera on to the delegate, which needs them for drawing.
 */
#include "dialog/systemsetting/ipcmanege/cipctableview.h"

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "dialog/systemsetting/ipcmanege/cipctabledelegate.h"

#include <QMouseEvent>
#include <QScrollBar>

CIpcTableView::CIpcTableView(QWidget* parent)
    : QListView(parent)
    , m_pListDelegate(new CIpcTableDelegate(this))
{
    // Without tracking, move events arrive only while a button is held, and the delegate's icon
    // hover would not follow the pointer.
    setMouseTracking(true);
    setItemDelegate(m_pListDelegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    // Rows below the last one keep the page's colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(17, 17, 17));
    setPalette(pal);
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_bIsLeftMouse)
            slotClicked(index, true);
        viewport()->update();
    });
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        slotClicked(index, false);
        viewport()->update();
    });
}

// The right is kept in two places: here it decides which clicks count, in the delegate how the
// icons are drawn.
void CIpcTableView::SetEnabled(bool enabled)
{
    _bHandleRight = enabled;
    m_pListDelegate->SetEnabled(enabled);
    viewport()->update();
}

void CIpcTableView::SetCurGroupId(int64_t id)
{
    m_pListDelegate->SetCurGroupId(id);
    viewport()->update();
}

void CIpcTableView::SetRowHeight(int height)
{
    m_pListDelegate->SetRowHeight(height);
}

// The edit icon is tested first, so a double click on it asks for an edit and not for the general
// double-click signal. Both of these work without the right to change cameras; marking and
// deleting need it and react to single clicks.
void CIpcTableView::slotClicked(const QModelIndex& index, bool isDoubleClick)
{
    if (!index.isValid())
        return;
    const sIPCInfo camera = index.data(ItemIdRole).value<sIPCInfo>();
    const int64_t id = camera.signalID;
    if (!m_bIsLeftMouse) {
        emit sigRightBtnclicked(id);
        return;
    }
    // visualRect includes the scroll offset. With rows of 44 scrolled by 10 px, the row with index
    // 3 starts at y = 122; a click at y = 140 gives 18, which lies within the icons' range of 10
    // to 33.
    const QPoint p = m_lastClickPos - visualRect(index).topLeft();
    if (GetClickedRect(E_EDIT).contains(p)) {
        // The highlight is set before the signal, because a receiver may open a dialog and clear
        // the highlight when that closes; set afterwards, it would stay on.
        SetCurGroupId(id);
        emit SigItemEdit(id);
    } else if (isDoubleClick) {
        SetCurGroupId(id);
        emit sigDoubleClickItem(id);
    } else if (_bHandleRight) {
        if (GetClickedRect(E_CHECK, index.row() + 1).contains(p)) {
            emit sigItemCheck(id);
        } else if (GetClickedRect(E_DELETE).contains(p)) {
            SetCurGroupId(id);
            emit SigItemDelete(id);
        }
    }
}

// Gives the area in row coordinates, 4 px larger on each side than the drawn icon. Edit and delete
// are drawn 20 px apart, so 12 px between them belong to neither.
QRect CIpcTableView::GetClickedRect(ClickType type, int num) const
{
    const int m = SPACE_4PX;
    switch (type) {
    case E_EDIT:
        return m_pListDelegate->GetEditRect().adjusted(-m, -m, m, m);
    case E_DELETE:
        return m_pListDelegate->GetDeleteRect().adjusted(-m, -m, m, m);
    case E_CHECK: {
        // The row number belongs to the check area.
        const int numberWidth = fontMetrics().horizontalAdvance(QString::number(num));
        // For a number 21 px wide the area runs from x = 20 to 40 + 4 + 6 + 21 = 71, which is 4 px
        // past the end of the number painted from 46.
        return m_pListDelegate->GetCheckRect().adjusted(
            -m, -m, m + m_pListDelegate->GetTextIconSpace() + numberWidth, m);
    }
    default:
        return QRect();
    }
}

bool CIpcTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        emit SigShowScrollBar(event->type() == QEvent::Show);
    return QListView::eventFilter(watched, event);
}

bool CIpcTableView::viewportEvent(QEvent* event)
{
    // The rows are as wide as the viewport, which also narrows when the
    // vertical scroll bar appears.
    if (event->type() == QEvent::Resize) {
        // The delegate gets the width before the signal goes out, so rows and header work from the
        // same value.
        m_pListDelegate->setRowWidth(viewport()->width());
        emit rowWidthChanged(viewport()->width());
    }
    return QListView::viewportEvent(event);
}

void CIpcTableView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons leave the flag as the last left or right press set it.
    if (event->button() == Qt::LeftButton)
        m_bIsLeftMouse = true;
    else if (event->button() == Qt::RightButton)
        m_bIsLeftMouse = false;
    m_lastClickPos = event->pos();
    QListView::mousePressEvent(event);
}

void CIpcTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class emits clicked from inside this call, so the position must be stored first;
    // the point of release decides what was hit.
    m_lastClickPos = event->pos();
    QListView::mouseReleaseEvent(event);
}

void CIpcTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // As with the release, doubleClicked is emitted from within the base call and needs the
    // position beforehand.
    m_lastClickPos = event->pos();
    QListView::mouseDoubleClickEvent(event);
}
