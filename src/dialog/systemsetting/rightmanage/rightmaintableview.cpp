/*
 * Turns clicks on delegate-painted user rows into SigItemClicked signals. The mouse handlers store
 * the position, the base class emits clicked(), and OnClicked() compares that position with the
 * delegate's icon rectangles and the row's role with the current one. Role, login, enabled state
 * and row width are passed on to the delegate, so the setters here keep painting and hit testing
 * on the same values.
 */
#include "dialog/systemsetting/rightmanage/rightmaintableview.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "core/cconfig.h"
#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "dialog/systemsetting/rightmanage/righttabledelegate.h"

RightMainTableView::RightMainTableView(QWidget* parent)
    : QListView(parent)
    , _curLoginUserID(CConfig::getInstance()->getUserID())
{
    setMouseTracking(true);
    // setItemDelegate() does not take ownership; the parent given here frees the delegate.
    _rightDelegate = new RightTableDelegate(this);
    _rightDelegate->SetCurLoginUserID(_curLoginUserID);
    setItemDelegate(_rightDelegate);
    setObjectName(QStringLiteral("rightMainTableView"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        OnClicked(index, false);
        viewport()->update();
    });
}

void RightMainTableView::SetCurRole(int role)
{
    _curRole = role;
    _rightDelegate->SetCurRole(role);
    // The login may have changed since the view was built (a new session).
    _curLoginUserID = CConfig::getInstance()->getUserID();
    _rightDelegate->SetCurLoginUserID(_curLoginUserID);
    viewport()->update();
}

void RightMainTableView::SetCurUserID(qint64 userID)
{
    _rightDelegate->SetCurUserID(userID);
    viewport()->update();
}

void RightMainTableView::SetEnabled(bool enable)
{
    // The widget itself stays enabled and can still scroll; OnClicked() ignores its clicks while
    // this is false.
    _bHandleRight = enable;
    _rightDelegate->SetEnabled(enable);
    viewport()->update();
}

void RightMainTableView::SetRowHeight(int height)
{
    _rightDelegate->SetRowHeight(height);
}

bool RightMainTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar()) {
        if (event->type() == QEvent::Show)
            emit SigShowScrollBar(true);
        else if (event->type() == QEvent::Hide)
            emit SigShowScrollBar(false);
    }
    return QListView::eventFilter(watched, event);
}

bool RightMainTableView::viewportEvent(QEvent* event)
{
    // The rows are as wide as the viewport, which also narrows when the
    // vertical scroll bar appears.
    if (event->type() == QEvent::Resize) {
        // The delegate gets the new width first, so it is up to date when listeners and the base
        // class react to the resize.
        _rightDelegate->setRowWidth(viewport()->width());
        emit rowWidthChanged(viewport()->width());
    }
    return QListView::viewportEvent(event);
}

void RightMainTableView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        _isLeftMouse = true;
    else if (event->button() == Qt::RightButton)
        _isLeftMouse = false;
    _eventPos = event->pos();
    QListView::mousePressEvent(event);
}

void RightMainTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // Has to precede the base call, which emits clicked() from inside and so runs OnClicked() with
    // this position.
    _eventPos = event->pos();
    QListView::mouseReleaseEvent(event);
}

// The result is relative to the row's top left corner. Number and state text widen it to the
// right, so the text can be clicked as well as the icon; for the same icon, row number 12 gives a
// wider target than 9.
QRect RightMainTableView::GetClickedRect(ClickType type, int state, int num) const
{
    const int space = _rightDelegate->GetTextIconSpace();
    QRect rect;
    int textWidth = 0;
    switch (type) {
    case E_CHECK:
        rect = _rightDelegate->GetCheckRect();
        textWidth = space + fontMetrics().horizontalAdvance(QString::number(num));
        break;
    case E_ENABLE:
        rect = _rightDelegate->GetEnableRect();
        textWidth = space + fontMetrics().horizontalAdvance(RightTableDelegate::stateText(state));
        break;
    case E_EDIT:
        rect = _rightDelegate->GetEditRect();
        break;
    case E_DELETE:
        rect = _rightDelegate->GetDeleteRect();
        break;
    default:
        return QRect();
    }
    return rect.adjusted(-SPACE_4PX, -SPACE_4PX, SPACE_4PX + textWidth, SPACE_4PX);
}

void RightMainTableView::OnClicked(const QModelIndex& index, bool isDoubleClick)
{
    Q_UNUSED(isDoubleClick);
    if (!index.isValid() || !_isLeftMouse || !_bHandleRight)
        return;
    const sUserInfo user = index.data(ItemIdRole).value<sUserInfo>();
    // From viewport to row coordinates: a click at (300, 130) in a row starting at (0, 96) becomes
    // (300, 34).
    const QPoint point = _eventPos - visualRect(index).topLeft();
    const int r = user.role;
    const int R = _curRole;
    // With _curRole 2, a user of role 3 can be edited, a user of role 2 only if it is the login
    // itself, and a user of role 1 not at all.
    if (r >= R && (r != R || user.userID == _curLoginUserID) && GetClickedRect(E_EDIT, 0, 0).contains(point)) {
        SetCurUserID(user.userID);
        emit SigItemClicked(E_EDIT, user.userID);
    }
    // The other actions need a strictly larger role number, so a row of equal role offers editing
    // at most.
    if (R < r) {
        if (GetClickedRect(E_ENABLE, user.state, 0).contains(point)) {
            emit SigItemClicked(E_ENABLE, user.userID);
        } else if (GetClickedRect(E_CHECK, 0, index.row() + 1).contains(point)) {
            emit SigItemClicked(E_CHECK, user.userID);
        } else if (GetClickedRect(E_DELETE, 0, 0).contains(point)) {
            // The delegate learns the chosen user before the signal goes out, as for editing;
            // enabling and checking leave its current user alone.
            SetCurUserID(user.userID);
            emit SigItemClicked(E_DELETE, user.userID);
        }
    }
}
