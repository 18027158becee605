/*
 * Draws one account row of the user table and supplies the icon rectangles that the table also
 * uses for clicks. Column positions come from m_fit, so painting and hit-testing share one
 * geometry as long as the row width is kept up to date. Roles are compared as numbers, a smaller
 * number ranking higher, and that comparison together with _bHandleRight picks the enabled or
 * disabled form of an icon. editorEvent only remembers the last mouse position and event type;
 * paint reads both later to draw the square behind the edit and delete icons.
 */
#include "dialog/systemsetting/rightmanage/righttabledelegate.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "ui/svgicon.h"

// The list view becomes the QObject parent and so deletes the delegate with itself.
RightTableDelegate::RightTableDelegate(QListView* parent)
    : QStyledItemDelegate(parent)
{
}

// The natural widths add up to 1192; two margins of 24 and seven gaps of 10 bring that to the 1310
// px named in the header. The last column is fixed at 52, which is two 16 px icons and the 20 px
// between them, so a change in GetDeleteRect must be matched here.
ColumnFit RightTableDelegate::columnFit()
{
    // Least widths: the check box and a three-digit number; the role badge
    // (80 px and 10 before it); a creation time; the toggle with its text.
    return ColumnFit({{120, 64}, {200, 96}, {150, 92}, {150, 96}, {250, 110}, {150, 140}, {120, 86}, {52, 52}},
                     24, 24, 10, false);
}

// Centred vertically: with the default row height of 44 the box starts at (44 - 16) / 2 = 14 and
// covers x 24 to 39. The result is relative to the row, so callers must translate it by the row's
// top-left corner.
QRect RightTableDelegate::GetCheckRect() const
{
    return QRect(MARGIN_L_R, (_rowHeight - IMG_WID_HEI) / 2, IMG_WID_HEI, IMG_WID_HEI);
}

// The x position follows the fitted state column and therefore moves when setRowWidth changes the
// fit.
QRect RightTableDelegate::GetEnableRect() const
{
    return QRect(m_fit.left(e_stateColumn), (_rowHeight - IMG_ENABLE_HEI) / 2, IMG_ENABLE_WID, IMG_ENABLE_HEI);
}

QRect RightTableDelegate::GetEditRect() const
{
    return QRect(m_fit.left(e_actionColumn), (_rowHeight - IMG_WID_HEI) / 2, IMG_WID_HEI, IMG_WID_HEI);
}

// Derived from the edit icon so that both move together: it starts 16 + 20 = 36 px to the right of
// the edit icon's left edge.
QRect RightTableDelegate::GetDeleteRect() const
{
    const QRect edit = GetEditRect();
    return QRect(edit.x() + edit.width() + 20, edit.y(), IMG_WID_HEI, IMG_WID_HEI);
}

QString RightTableDelegate::GetCheckIconPath(bool ischeck, int role) const
{
    // Only accounts ranked strictly below the logged-in one are enabled; equal roles are not. The
    // initial _curRole of 99 keeps the box disabled for roles up to 99 until SetCurRole is called.
    if (_bHandleRight && _curRole < role) {
        return ischeck ? QStringLiteral(":/res/res/image/common/select_checked.svg")
                       : QStringLiteral(":/res/res/image/common/select_normal.svg");
    }
    return ischeck ? QStringLiteral(":/res/res/image/common/select_check_disabled.svg")
                   : QStringLiteral(":/res/res/image/common/select_disabled.svg");
}

QString RightTableDelegate::GetEnableIconPath(EUserState type, int role) const
{
    if (_bHandleRight && _curRole < role) {
        return type != e_user_disable ? QStringLiteral(":/res/res/image/scrntool/enable.svg")
                                      : QStringLiteral(":/res/res/image/scrntool/unenable.svg");
    }
    return type != e_user_disable ? QStringLiteral(":/res/res/image/scrntool/enable_Disabled.svg")
                                  : QStringLiteral(":/res/res/image/scrntool/unenable_Disabled.svg");
}

QString RightTableDelegate::editIconPath(int role, qint64 userID) const
{
    // The user's own account is the exception: its edit icon stays enabled even when rights
    // handling is off or the roles are equal. Deleting has no such exception.
    if ((!_bHandleRight || _curRole >= role) && userID != _curLoginUserID)
        return QStringLiteral(":/res/res/image/syssetting/item_edit_Disabled.svg");
    return QStringLiteral(":/res/res/image/syssetting/item_edit.svg");
}

QString RightTableDelegate::deleteIconPath(int role) const
{
    if (!_bHandleRight || _curRole >= role)
        return QStringLiteral(":/res/res/image/syssetting/item_delete_Disabled.svg");
    return QStringLiteral(":/res/res/image/syssetting/item_delete.svg");
}

// Every value other than 0 counts as switched on, in line with the icon choice in paint.
QString RightTableDelegate::stateText(int state)
{
    return state != 0 ? tr("开启") : tr("禁用");
}

QString RightTableDelegate::roleText(int role)
{
    if (role == e_manager)
        return tr("管理员");
    if (role == e_super_manager)
        return tr("超级管理员");
    // Any role number that is not one of the two managers is shown as an operator, so an unknown
    // role still gets a text.
    return tr("操作员");
}

void RightTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    // The whole account record travels in ItemIdRole; if the model stores another type there,
    // value() returns a default-constructed record and the row is painted from that.
    const sUserInfo user = index.data(ItemIdRole).value<sUserInfo>();
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QRect cell = option.rect;
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->setPen(QColor(17, 17, 17));
    painter->setBrush(QColor(17, 17, 17));
    painter->drawRect(cell);
    // _curDeviceId holds the user ID given to SetCurUserID. That row keeps the hover fill even
    // without the mouse over it.
    if (hovered || user.userID == _curDeviceId) {
        painter->setPen(QColor(53, 58, 66));
        painter->setBrush(QColor(53, 58, 66));
        painter->drawRoundedRect(inner, BORDER_RADIUS, BORDER_RADIUS);
    }
    painter->setPen(QColor(44, 46, 51));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());

    const int top = inner.top();
    const int h = inner.height();
    // Turns a column number into a rectangle in view coordinates; m_fit itself counts from the
    // left edge of the row.
    auto column = [this, &cell, top, h](int c) {
        return QRect(cell.left() + m_fit.left(c), top, m_fit.width(c), h);
    };
    const QRect checkRect = GetCheckRect().translated(cell.topLeft());
    // QRect::right() is the last pixel inside, hence the + 1. The box ends at 39, so the number
    // starts at 39 + 1 + 6 = 46, and the 22 px of box and spacing are taken off the column width.
    const QRect numberRect(checkRect.right() + 1 + TEXT_ICON_SPACE, top,
                           m_fit.width(e_numberColumn) - (TEXT_ICON_SPACE + IMG_WID_HEI), h);
    const QRect accountRect = column(e_accountColumn);
    const QRect roleRect = column(e_roleColumn);
    const QRect phoneRect = column(e_phoneColumn);
    const QRect emailRect = column(e_emailColumn);
    const QRect createRect = column(e_createColumn);
    const QRect stateRect = column(e_stateColumn);

    // State toggle and its text.
    const QRect enableRect = GetEnableRect().translated(cell.topLeft());
    SvgIcon::paint(painter, GetEnableIconPath(user.state == 0 ? e_user_disable : e_user_enable, user.role),
                   enableRect);
    painter->setPen(QColor(255, 255, 255));
    // The text starts 28 + 6 = 34 px into the state column, just past the toggle and its spacing.
    painter->drawText(stateRect.adjusted(IMG_ENABLE_WID + TEXT_ICON_SPACE, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      stateText(user.state));

    // Hover square behind the action icons.
    const QRect editRect = GetEditRect().translated(cell.topLeft());
    const QRect deleteRect = GetDeleteRect().translated(cell.topLeft());
    if (_bHandleRight) {
        const bool onEdit = editRect.contains(_hoverPoint) && user.role >= _curRole;
        const bool onDelete = deleteRect.contains(_hoverPoint) && _curRole < user.role;
        if (onEdit || onDelete) {
            // Stays transparent when the mouse has left the row, because _hoverPoint keeps its
            // last value and may still lie inside an icon.
            QColor fill = Qt::transparent;
            if (_type == QEvent::MouseButtonPress)
                fill = QColor(255, 17, 17);
            else if (hovered)
                fill = QColor(125, 17, 17);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawRoundedRect(onEdit ? editRect : deleteRect, 2, 2);
        }
    }
    // The icons are painted after the square, which would otherwise cover them.
    SvgIcon::paint(painter, editIconPath(user.role, user.userID), editRect);
    SvgIcon::paint(painter, deleteIconPath(user.role), deleteRect);
    SvgIcon::paint(painter, GetCheckIconPath(user.isCheck, user.role), checkRect);

    // Role badge.
    QColor pen(204, 204, 204);
    // The badge fills are mostly transparent, which is why the text can be drawn first and still
    // show through the fill laid over it.
    QColor brush(104, 107, 109, 43);
    if (user.role == e_manager) {
        pen = QColor(16, 162, 245);
        brush = QColor(14, 133, 200, 28);
    } else if (user.role == e_super_manager) {
        pen = QColor(255, 183, 75);
        brush = QColor(211, 158, 24, 30);
    }
    const QRect badgeText(roleRect.left(), top, 80, h);
    painter->setPen(pen);
    painter->drawText(badgeText, Qt::AlignLeft | Qt::AlignVCenter, roleText(user.role));
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    // For a 44 px row this is 10. Measured from the cell inset by 1 px on each side, the badge is
    // 22 px high, and it reaches from 10 px before the text to the end of the 80 px text box.
    const int badgeMargin = (_rowHeight - 24) / 2;
    painter->drawRoundedRect(QRect(QPoint(roleRect.left() - 10, top + badgeMargin),
                                   QPoint(badgeText.right(), inner.bottom() - badgeMargin)),
                             2, 2);

    // Needed after the badge, which left the painter without a pen; drawText draws nothing with
    // Qt::NoPen.
    painter->setPen(QColor(204, 204, 204));
    const int align = Qt::AlignLeft | Qt::AlignVCenter;
    // Numbers count model rows from 1, so they follow the present order and are not tied to an
    // account.
    painter->drawText(numberRect, align, QString::number(index.row() + 1));
    // Texts end in an ellipsis where a narrowed column cuts them.
    auto elided = [&option](const QString& text, const QRect& box) {
        return option.fontMetrics.elidedText(text, Qt::ElideRight, box.width());
    };
    painter->drawText(accountRect, align, elided(QString::fromStdString(user.username), accountRect));
    const QString phone = QString::fromStdString(user.phoneNumber);
    painter->drawText(phoneRect, align, phone.isEmpty() ? QStringLiteral("--") : elided(phone, phoneRect));
    const QString email = QString::fromStdString(user.email);
    painter->drawText(emailRect, align, email.isEmpty() ? QStringLiteral("--") : elided(email, emailRect));
    painter->drawText(createRect, align, QString::fromStdString(user.createTime));
    painter->restore();
}

QSize RightTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    // Only the height is fixed here; the width is whatever the view offers.
    return QSize(option.rect.width(), _rowHeight);
}

bool RightTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    Q_UNUSED(model);
    Q_UNUSED(option);
    Q_UNUSED(index);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
        // Stored for the next paint; no repaint is requested here. Returning true marks the event
        // as handled, and the base class, with its own check box handling, is not called.
        _hoverPoint = static_cast<QMouseEvent*>(event)->pos();
        _type = event->type();
        return true;
    default:
        return false;
    }
}
