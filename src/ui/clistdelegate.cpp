/*
 * Paints list rows from the sListInfo stored in each index and tracks the mouse over the delete
 * square. paint() works from back to front: background, highlight, square, icon, name, with
 * textBox shrinking as parts claim room. editorEvent() changes _deleteState, which colours the
 * square. That state is shared by all rows, which works because just the hovered row shows a
 * square. The delegate deletes nothing itself.
 */
#include "ui/clistdelegate.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "ui/svgicon.h"

CListDelegate::CListDelegate(bool hasDelete, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_bHasDelete(hasDelete)
{
}

QSize CListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), ROW_HEIGHT);
}

// The row is first inset by 1 px, like the highlight. A row at 0,0 of 200 x 32 gives x = 1 + 198 -
// 18 - 6 = 175 and y = 1 + (30 - 18) / 2 = 7. Painting and hit testing in this class both use it,
// so they stay in step.
QRect CListDelegate::deleteRect(const QRect& row) const
{
    const QRect r = row.adjusted(1, 1, -1, -1);
    return QRect(r.x() + r.width() - IMG_WIDTH_HEIGHT - RIGHT_SPACE, r.y() + (r.height() - IMG_WIDTH_HEIGHT) / 2,
                 IMG_WIDTH_HEIGHT, IMG_WIDTH_HEIGHT);
}

void CListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid()) {
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Covers the full rectangle first, so the corners outside the rounded highlight show the
    // parent's colour.
    painter->setPen(_parentBgColor);
    painter->setBrush(_parentBgColor);
    painter->drawRect(option.rect);

    const sListInfo info = index.data(ItemIdRole).value<sListInfo>();
    const QRect r = option.rect.adjusted(1, 1, -1, -1);
    const bool hovered = option.state & QStyle::State_MouseOver;
    QColor rowColour = Qt::transparent;
    // The current row is tested first, so its colour wins over hover.
    if (info.itemId == m_nCurGroupId) {
        rowColour = QColor(87, 94, 110);
    } else if (hovered) {
        rowColour = QColor(69, 75, 87);
    }
    painter->setPen(rowColour);
    painter->setBrush(rowColour);
    painter->drawRoundedRect(r, BORDER_RADIUS, BORDER_RADIUS);

    QRect textBox(r.x() + MARGIN_SPACE + _leftSpace, r.y(), r.width() - 2 * MARGIN_SPACE - _leftSpace, r.height());
    // The square needs full rights, the delete option and the mouse over the row, all at once.
    if (_handleright == e_all_right && m_bHasDelete && hovered) {
        const QRect square = deleteRect(option.rect);
        QColor squareColour = Qt::transparent;
        switch (_deleteState) {
        case e_DeleteNormal:
            squareColour = QColor(218, 40, 40);
            break;
        case e_DeleteHover:
            squareColour = QColor(174, 32, 32);
            break;
        case e_DeleteDown:
            squareColour = QColor(225, 83, 83);
            break;
        // With e_DeleteNone the square stays transparent and only its icon shows.
        default:
            break;
        }
        painter->setPen(squareColour);
        painter->setBrush(squareColour);
        painter->drawRoundedRect(square, BORDER_RADIUS, BORDER_RADIUS);
        SvgIcon::paint(painter, QStringLiteral(":/res/res/image/common/delete_18_white.svg"), square);
        // Keeps the name clear of the square: in a 200-px row without left space the text ends at
        // 161 instead of 189, and the square starts at 175.
        textBox.setWidth(textBox.width() - (IMG_WIDTH_HEIGHT + MARGIN_SPACE));
    }
    if (!info.itemtype.empty()) {
        // Icons are dimmed to half for operators without full rights.
        painter->setOpacity(_handleright == e_all_right ? 1.0 : 0.5);
        SvgIcon::paint(painter, QString::fromStdString(info.itemtype),
                       QRectF(r.x() + MARGIN_SPACE + _leftSpace, r.y() + (r.height() - 14) / 2.0, 26, 14));
        // The icon starts where the text did and is 26 wide, so the name moves by 31 and keeps a
        // gap of 5.
        textBox.adjust(31, 0, 0, 0);
    }
    // The name is drawn at full strength even when the icon was dimmed.
    painter->setOpacity(1);
    painter->setPen(Qt::white);
    // Long names are cut at the box; restore() removes the clip again for the next row.
    painter->setClipRect(textBox);
    painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(info.itemName));
    painter->restore();
}

// Returns true when the event hit the square or the pointer has just left it, which
// CListView::mouseMoveEvent() takes as a request to repaint the row.
bool CListDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                const QModelIndex&)
{
    // Null for events that are not mouse events; these take the path below that resets the state.
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (mouse != nullptr && deleteRect(option.rect).contains(mouse->pos())) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            _deleteState = e_DeleteDown;
            break;
        case QEvent::MouseMove:
            _deleteState = e_DeleteHover;
            break;
        // Releases and double clicks end here, so the square falls back from its pressed colour.
        default:
            _deleteState = e_DeleteNormal;
            break;
        }
        return true;
    }
    // Reports the change once after leaving the square, so further moves over the row cause no
    // repaint.
    if (_deleteState == e_DeleteNone) {
        return false;
    }
    _deleteState = e_DeleteNone;
    return true;
}
