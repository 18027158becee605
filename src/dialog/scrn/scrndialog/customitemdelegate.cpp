/*
 * Paints a list row in the standard way and adds a check icon at its left when the row's data
 * marks it.
 */
#include "dialog/scrn/scrndialog/customitemdelegate.h"

#include <QPainter>
#include <QSvgRenderer>

CustomItemDelegate::CustomItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CustomItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Painted first, because the row's background would cover an icon drawn before it.
    QStyledItemDelegate::paint(painter, option, index);
    if (index.data(Qt::UserRole).toString() != QLatin1String("selectedItemRole"))
        return;
    painter->save();
    QSvgRenderer icon(QStringLiteral(":/res/res/image/common/select.svg"));
    icon.render(painter, QRectF(option.rect.left() + 8, option.rect.top() + 10, 14, 14));
    painter->restore();
}
