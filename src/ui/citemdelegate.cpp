/*
 * Paints tree rows whose indentation, icon size and expand arrow are worked out here from the
 * row's depth and kind. paint() draws the row panel over the full width, then the arrow, and
 * finally lets the style draw icon and text in a rectangle moved right by contentInset(). The
 * static helpers hold the layout figures, so a change to one level belongs there.
 */
#include "ui/citemdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTreeView>

#include "commonDefine.h"
#include "core/itemroles.h"
#include "ui/svgicon.h"

CItemDelegate::CItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QSize CItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width stays that of the base class; only the height is fixed.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_pHeight);
    return size;
}

// Looks at two ancestors at most, so a row four levels down also counts as 2.
int CItemDelegate::level(const QModelIndex& index)
{
    if (!index.parent().isValid()) {
        return 0;
    }
    return index.parent().parent().isValid() ? 2 : 1;
}

// Rows are square or wide: at the top level just E_SIGNAL is wide, on the second level everything
// but E_SCENE is, and deeper rows are always square.
QSize CItemDelegate::iconSize(int level, int kind)
{
    if (level == 2) {
        return QSize(16, 16);
    }
    if (level == 1) {
        return kind == E_SCENE ? QSize(16, 16) : QSize(26, 14);
    }
    return kind == E_SIGNAL ? QSize(26, 14) : QSize(16, 16);
}

// Measured from the left of the item rectangle. It leaves room for the arrow, for example 32 on
// level 1, where the arrow zone covers 16 to 32.
int CItemDelegate::contentInset(int level, int kind)
{
    if (level == 2) {
        return 42;
    }
    if (level == 1) {
        return 32;
    }
    return kind == E_FOLDER ? 16 : 10;
}

void CItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const int kind = index.data(ItemKindRole).toInt();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Uses the untouched option, so hover and selection cover the whole row and not just the inset
    // content.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    // Further columns get the background panel and nothing else.
    if (index.column() != 0) {
        return;
    }
    const int depth = level(index);
    opt.decorationSize = iconSize(depth, kind);
    opt.rect.setLeft(opt.rect.left() + contentInset(depth, kind));

    // The expand arrow of a group, 4 px in from the left of its 16-px zone.
    const QRect arrowZone(16 * depth, option.rect.top(), 16, option.rect.height());
    if (index.model() != nullptr && index.model()->hasChildren(index)) {
        const auto* view = qobject_cast<const QTreeView*>(widget);
        // Without a tree view the row counts as collapsed.
        const bool open = view != nullptr && view->isExpanded(index);
        const QString arrow = open ? QStringLiteral(":/res/res/image/tree/expand.svg")
                                   : QStringLiteral(":/res/res/image/tree/shrink.svg");
        const QSizeF size = SvgIcon::naturalSize(arrow);
        // On level 1 the arrow starts at x 16 + 4 = 20; an arrow 8 high in a 36-px row sits 14
        // below the row's top.
        SvgIcon::paint(painter, arrow,
                       QRectF(arrowZone.left() + 4, arrowZone.top() + (arrowZone.height() - size.height()) / 2,
                              size.width(), size.height()));
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}
