/*
 * Draws a rights row from the sItemRight stored under ItemIdRole and supplies the rectangles of
 * its icons. These derive from GetIconStartX and the row height and are relative to the row, so
 * paint() shifts them by the cell's corner. paint() picks the name layout and the separator by
 * item id, the toggle or the radios by item type, and the bright or dimmed look by _modifyRight.
 */
#include "dialog/systemsetting/rightmanage/rightsetdelegate.h"

#include <QListView>
#include <QPainter>

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "ui/svgicon.h"

// The list is the delegate's QObject parent and therefore deletes it.
RightSetDelegate::RightSetDelegate(QListView* parent)
    : QStyledItemDelegate(parent)
{
}

// Columns are 70 + 26 = 96 apart and start at x = 24 + 186 + 26 = 236, so the radios sit at x =
// 236, 332 and 428. In a row 44 high the icon starts at y = (44 - 14) / 2 = 15; the integer
// division drops a half pixel.
QRectF RightSetDelegate::radioRect(int column) const
{
    const int x = GetIconStartX() + column * (LONG_70 + SPACE);
    return QRectF(x, (_rowHeight - IMG_WID_HEI) / 2, IMG_WID_HEI, IMG_WID_HEI);
}

// Shares its left edge, x = 236, with the first radio; in a row 44 high it starts at y = (44 - 16)
// / 2 = 14.
QRectF RightSetDelegate::GetEnableRect() const
{
    return QRectF(GetIconStartX(), (_rowHeight - IMG_ENABLE_HEI) / 2, IMG_ENABLE_WID, IMG_ENABLE_HEI);
}

QRectF RightSetDelegate::GetHiddenRect() const
{
    return radioRect(0);
}

QRectF RightSetDelegate::GetVisibleRect() const
{
    return radioRect(1);
}

QRectF RightSetDelegate::GetControlRect() const
{
    return radioRect(2);
}

// A right that equals none of the three radio values leaves all of them unchecked.
QString RightSetDelegate::GetRadioIconPath(int curRight, ERights type) const
{
    if (curRight == type) {
        return _modifyRight ? QStringLiteral(":/res/res/image/common/radiobtn_checked.svg")
                            : QStringLiteral(":/res/res/image/common/radiobtn_checked_disabled.svg");
    }
    return _modifyRight ? QStringLiteral(":/res/res/image/common/radiobtn_normal.svg")
                        : QStringLiteral(":/res/res/image/common/radiobtn_disabled.svg");
}

QString RightSetDelegate::GetEnableIconPath(EUserState state) const
{
    // Any state but e_user_disable is drawn as on.
    if (state != e_user_disable) {
        return _modifyRight ? QStringLiteral(":/res/res/image/scrntool/enable.svg")
                            : QStringLiteral(":/res/res/image/scrntool/enable_Disabled.svg");
    }
    return _modifyRight ? QStringLiteral(":/res/res/image/scrntool/unenable.svg")
                        : QStringLiteral(":/res/res/image/scrntool/unenable_Disabled.svg");
}

QString RightSetDelegate::enableText(qint64 itemID, int right)
{
    const bool seat = itemID > e_sys_seat_set;
    if (right == 0)
        return seat ? tr("不可登录") : tr("禁用");
    if (right == 1)
        return seat ? tr("登录") : tr("开启");
    return QString();
}

void RightSetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const sItemRight item = index.data(ItemIdRole).value<sItemRight>();
    // The early return for an invalid index comes before save(), which keeps it paired with the
    // restore() at the end.
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const QColor textColor = _modifyRight ? QColor(255, 255, 255, 255) : QColor(255, 255, 255, 89);
    const QRect cell = option.rect;
    painter->fillRect(cell, QColor(22, 23, 26));
    if (option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(53, 58, 66));
        painter->drawRoundedRect(cell.adjusted(1, 1, -1, -1), BORDER_RADIUS, BORDER_RADIUS);
    }

    const QRect inner = cell.adjusted(1, 1, -1, -1);
    QFont bigFont = option.font;
    bigFont.setPixelSize(14);
    QFont smallFont = option.font;
    smallFont.setPixelSize(12);
    const QRect textRect(cell.left() + MARGIN_L_R, inner.top(), LONG_186, inner.height());
    const QColor greyText(153, 153, 153);
    const qint64 id = item.itemID;
    // The id decides the name layout. Ids 3 and 5 hold two names split at the first slash: "A/B"
    // puts A large on the left and B small and grey on the right. Ids 4 and 6 to 10 draw their
    // whole name the way B is drawn, and the other ids draw it the way A is.
    if (id > 10 || id <= 2) {
        painter->setFont(bigFont);
        painter->setPen(textColor);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, item.name);
    } else if (id == 3 || id == 5) {
        const int slash = item.name.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            painter->setFont(bigFont);
            painter->setPen(textColor);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, item.name.left(slash));
            painter->setFont(smallFont);
            painter->setPen(greyText);
            painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, item.name.mid(slash + 1));
        }
    } else {
        painter->setFont(smallFont);
        painter->setPen(greyText);
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, item.name);
    }

    // Rows inside a group start their separator at the icon columns.
    const bool inGroup = id == 3 || (id >= 5 && id <= 9);
    // Ids 4 and 10 end their groups, so they get a line across the full row, while ids 3 and 5 to
    // 9 start theirs at x = 236.
    painter->setPen(QColor(44, 46, 51));
    painter->drawLine(QPointF(cell.left() + (inGroup ? GetIconStartX() : 0), cell.bottom()),
                      QPointF(cell.right(), cell.bottom()));

    painter->setFont(bigFont);
    painter->setPen(textColor);
    const QPointF origin = cell.topLeft();
    if (item.type == e_enable_check) {
        const QRectF icon = GetEnableRect().translated(origin);
        SvgIcon::paint(painter, GetEnableIconPath(item.right == 0 ? e_user_disable : e_user_enable), icon);
        const QRectF text(icon.right() + TEXT_ICON_SPACE, inner.top(), LONG_70 + SPACE, inner.height());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, enableText(id, item.right));
    } else {
        const struct {
            QRectF rect;
            ERights value;
            QString label;
        } radios[] = {{GetHiddenRect(), e_hide, tr("隐藏")},
                      {GetVisibleRect(), e_read_only, tr("查看")},
                      {GetControlRect(), e_all_right, tr("控制")}};
        // A label starts 6 after its icon and is 70 wide: the first runs from x = 236 + 14 + 6 =
        // 256 to 326, short of the next icon at 332.
        for (const auto& radio : radios) {
            const QRectF icon = radio.rect.translated(origin);
            SvgIcon::paint(painter, GetRadioIconPath(item.right, radio.value), icon);
            const QRectF text(icon.right() + TEXT_ICON_SPACE, inner.top(), LONG_70, inner.height());
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, radio.label);
        }
    }
    painter->restore();
}

QSize RightSetDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    // The same _rowHeight centres the icons, so the row size and the icon positions change
    // together.
    return QSize(option.rect.width(), _rowHeight);
}
