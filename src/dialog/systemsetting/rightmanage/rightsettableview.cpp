/*
 * Turns mouse clicks in the rights list into signals that carry the row's id and, for radios, the
 * chosen right. The mouse handlers store the event position before Qt's own handling emits clicked
 * or doubleClicked, and OnClicked then tests that position against areas computed from the
 * delegate's icon rectangles. The right type set on the view decides whether a row is tested as a
 * toggle or as radios. The model is not written here, so the receiver of the signals has to do
 * that.
 */
#include "dialog/systemsetting/rightmanage/rightsettableview.h"

#include <QMouseEvent>

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "dialog/systemsetting/rightmanage/rightsetdelegate.h"

RightSetTableview::RightSetTableview(QWidget* parent)
    : QListView(parent)
    , _rightDelegate(new RightSetDelegate(this))
{
    // The view does not take ownership of a delegate set this way; it is deleted as a child of the
    // view.
    setItemDelegate(_rightDelegate);
    setObjectName(QStringLiteral("rightSetTableview"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    auto handle = [this](const QModelIndex& index) {
        OnClicked(index, false);
        viewport()->update();
    };
    // The second press of a quick pair arrives as doubleClicked, so both signals take the same
    // path.
    connect(this, &QListView::clicked, this, handle);
    connect(this, &QListView::doubleClicked, this, handle);
}

void RightSetTableview::SetModifyRight(bool enable)
{
    _modifyRight = enable;
    _rightDelegate->SetModifyRight(enable);
    viewport()->update();
}

void RightSetTableview::SetCurUserID(qint64 userID)
{
    _rightDelegate->SetCurUserID(userID);
}

void RightSetTableview::SetRowHeight(int height)
{
    _rightDelegate->SetRowHeight(height);
}

void RightSetTableview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        _isLeftMouse = true;
    else if (event->button() == Qt::RightButton)
        _isLeftMouse = false;
    _eventPos = event->pos();
    QListView::mousePressEvent(event);
}

void RightSetTableview::mouseReleaseEvent(QMouseEvent* event)
{
    // Stored before the base call, because that call emits clicked and OnClicked reads the
    // position at once.
    _eventPos = event->pos();
    QListView::mouseReleaseEvent(event);
}

void RightSetTableview::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The button flag is still that of the preceding press, so a double click with the right
    // button is ignored in OnClicked.
    _eventPos = event->pos();
    QListView::mouseDoubleClickEvent(event);
}

QRectF RightSetTableview::GetClickedRect(ERights type) const
{
    QRectF icon;
    QString label;
    switch (type) {
    case e_hide:
        icon = _rightDelegate->GetHiddenRect();
        label = RightSetDelegate::tr("隐藏");
        break;
    case e_read_only:
        icon = _rightDelegate->GetVisibleRect();
        label = RightSetDelegate::tr("查看");
        break;
    case e_all_right:
        icon = _rightDelegate->GetControlRect();
        label = RightSetDelegate::tr("控制");
        break;
    default:
        return QRectF();
    }
    const int textWidth = fontMetrics().horizontalAdvance(label);
    // With a label 28 wide and an icon gap of 6, the area grows by 4 on the left, top and bottom
    // and by 4 + 6 + 28 = 38 on the right.
    return icon.adjusted(-SPACE_4PX, -SPACE_4PX, SPACE_4PX + _rightDelegate->GetTextIconSpace() + textWidth,
                         SPACE_4PX);
}

QRectF RightSetTableview::enableClickRect(bool isEnable) const
{
    // The two state texts can differ in width, so the area must be computed for the state the row
    // has now.
    const QString text = isEnable ? RightSetDelegate::tr("登录") : RightSetDelegate::tr("不可登录");
    const int textWidth = fontMetrics().horizontalAdvance(text);
    return _rightDelegate->GetEnableRect().adjusted(
        -SPACE_4PX, -SPACE_4PX, SPACE_4PX + _rightDelegate->GetTextIconSpace() + textWidth, SPACE_4PX);
}

void RightSetTableview::OnClicked(const QModelIndex& index, bool isDoubleClick)
{
    Q_UNUSED(isDoubleClick);
    if (!index.isValid() || !_modifyRight || !_isLeftMouse)
        return;
    const sItemRight item = index.data(ItemIdRole).value<sItemRight>();
    // The click areas are relative to the row: a click at y 95 in a row that starts at y 80 gives
    // 15.
    const QPoint point = _eventPos - visualRect(index).topLeft();
    switch (_rightType) {
    case e_korvane_right:
        if (item.itemID == e_login_right)
            HandleEnableClicked(point, item.itemID, item.right == 1);
        else
            HandleRadioClicked(point, item.itemID);
        break;
    case e_korvKvm_right:
    case e_seat_right:
        HandleEnableClicked(point, item.itemID, item.right == 1);
        break;
    case e_signal_right:
    case e_scrn_right:
        HandleRadioClicked(point, item.itemID);
        break;
    }
    viewport()->update();
}

void RightSetTableview::HandleEnableClicked(const QPoint& point, qint64 itemID, bool isEnable)
{
    if (enableClickRect(isEnable).contains(point))
        emit SigItemClickEnable(itemID);
}

void RightSetTableview::HandleRadioClicked(const QPoint& point, qint64 itemID)
{
    for (ERights type : {e_hide, e_read_only, e_all_right}) {
        if (GetClickedRect(type).contains(point)) {
            emit SigItemClicked(type, itemID);
            return;
        }
    }
}
