/*
 * Paints a preset row in layers: background, highlight under the pointer, check icon, then the
 * name. The row height set from outside drives both sizeHint and GetCheckRect, so the area offered
 * for clicks follows the height asked for the row.
 */
#include "dialog/scrn/scrndialog/loopscenedelegate.h"

#include <QListView>
#include <QPainter>
#include <QSvgRenderer>

#include "cprotocoldata.h"

LoopSceneDelegate::LoopSceneDelegate(QListView* parent)
    : QStyledItemDelegate(parent)
{
}

// Relative to the row's top left corner, for hit tests by the view. A row height of 32 gives a 16
// pixel box at (8, 8).
QRectF LoopSceneDelegate::GetCheckRect() const
{
    return QRectF(MARGIN_L_R, (_rowHeight - IMG_WID_HEI) / 2.0, IMG_WID_HEI, IMG_WID_HEI);
}

QString LoopSceneDelegate::GetCheckIconPath(bool isCheck)
{
    return isCheck ? QStringLiteral(":/res/res/image/common/select_checked.svg")
                   : QStringLiteral(":/res/res/image/common/select_normal.svg");
}

QSize LoopSceneDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), _rowHeight);
}

void LoopSceneDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    SItemData data;
    data.itemID = index.data(Qt::UserRole + 1).toLongLong();
    data.isCheck = index.data(Qt::UserRole + 2).toBool();
    data.name = index.data(Qt::DisplayRole).toString();

    painter->setPen(QColor(25, 26, 29));
    painter->setBrush(QColor(25, 26, 29));
    painter->drawRect(option.rect);
    // Inset by one pixel, so a rim of background stays around the highlight.
    const QRect inner = option.rect.adjusted(MARGIN_VERT, MARGIN_VERT, -MARGIN_VERT, -MARGIN_VERT);
    if (option.state & QStyle::State_MouseOver) {
        painter->setPen(QColor(71, 77, 89));
        painter->setBrush(QColor(71, 77, 89));
        painter->drawRoundedRect(inner, BORDER_RADIUS, BORDER_RADIUS);
    }

    // Must agree with GetCheckRect, or clicks would miss the drawn box. A 32 high row at y 0 gives
    // 1 + (30 - 16) / 2 = 8, the same top.
    const QRectF check(MARGIN_L_R, inner.top() + (inner.height() - IMG_WID_HEI) / 2.0, IMG_WID_HEI, IMG_WID_HEI);
    QSvgRenderer icon(GetCheckIconPath(data.isCheck));
    icon.render(painter, check);

    painter->setPen(QColor(204, 204, 204));
    const int textLeft = int(check.right()) + TEXT_ICON_SPACE;
    // In a row 200 wide the box ends at 24, so the text starts at 30 and gets 198 - 24 - 6 - 8 =
    // 160 pixels.
    const QRect textRect(textLeft, inner.top(), inner.width() - int(check.right()) - TEXT_ICON_SPACE - MARGIN_L_R,
                         inner.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, data.name);
    painter->restore();
}
