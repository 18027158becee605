/*
 * Draws a camera row from the sIPCInfo stored in its item and supplies the icon rectangles that
 * the table view tests clicks against. Column positions come from m_fit, which follows the row
 * width set by the view. One delegate serves all rows, so the highlighted camera, the last mouse
 * point and the last mouse event type are shared state: editorEvent records the mouse and the next
 * paint shows it.
 */
#include "dialog/systemsetting/ipcmanege/cipctabledelegate.h"

#include "core/itemroles.h"
#include "cprotocoldata.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace {
const QColor kRowColor(17, 17, 17);
const QColor kHoverColor(53, 58, 66);
const QColor kLineColor(44, 46, 51);
const QColor kIconPressColor(255, 17, 17);
const QColor kIconHoverColor(125, 17, 17);

// Parses the image anew on each call and scales it to the rectangle; an image that cannot be
// loaded draws nothing.
void drawSvg(QPainter* painter, const QString& path, const QRectF& rect)
{
    QSvgRenderer renderer(path);
    renderer.render(painter, rect);
}
} // namespace

CIpcTableDelegate::CIpcTableDelegate(QListView* parent)
    : QStyledItemDelegate(parent)
{
}

// The natural widths add up to 1162; with 24 at both ends and six gaps of 10 that makes the 1270
// px of a full-width row. The action column has 52 for both values and so keeps its width: two
// icons of 16 and the 20 between them.
ColumnFit CIpcTableDelegate::columnFit()
{
    // Least widths: the check box and a three-digit number; a full IPv4
    // address; short protocol, manufacturer and model names.
    return ColumnFit({{150, 64}, {220, 100}, {220, 112}, {150, 72}, {220, 90}, {150, 80}, {52, 52}}, 24, 24, 10,
                     false);
}

// In row coordinates, with y counted from the row's top: a row of 44 puts the 16 px box at y = (44
// - 16) / 2 = 14. The edit and delete rectangles work the same way, so callers must add the row's
// position.
QRect CIpcTableDelegate::GetCheckRect() const
{
    return QRect(MARGIN_L_R, (_rowHeight - IMG_WID_HEI) / 2, IMG_WID_HEI, IMG_WID_HEI);
}

QRect CIpcTableDelegate::GetEditRect() const
{
    // The x follows the action column, so it moves when setRowWidth changes the fit.
    return QRect(m_fit.left(e_actionColumn), (_rowHeight - IMG_WID_HEI) / 2, IMG_WID_HEI, IMG_WID_HEI);
}

QRect CIpcTableDelegate::GetDeleteRect() const
{
    const QRect edit = GetEditRect();
    return QRect(edit.x() + edit.width() + 20, edit.y(), IMG_WID_HEI, IMG_WID_HEI);
}

QString CIpcTableDelegate::GetCheckIconPath(bool checked) const
{
    if (_bHandleRight)
        return checked ? QStringLiteral(":/res/res/image/common/select_checked.svg")
                       : QStringLiteral(":/res/res/image/common/select_normal.svg");
    return checked ? QStringLiteral(":/res/res/image/common/select_check_disabled.svg")
                   : QStringLiteral(":/res/res/image/common/select_disabled.svg");
}

// Paints from the back to the front: row colour, highlight, separator line, icon backgrounds,
// icons, text. The outer save and restore keep pens, brushes and hints from reaching the next row.
void CIpcTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const sIPCInfo camera = index.data(ItemIdRole).value<sIPCInfo>();

    painter->setPen(kRowColor);
    painter->setBrush(kRowColor);
    painter->drawRect(option.rect);
    const QRect r = option.rect.adjusted(1, 1, -1, -1);
    const bool hovered = option.state & QStyle::State_MouseOver;
    // Id 0 means that no camera is current, so a record without an id must not match it and light
    // up.
    if (hovered || (camera.signalID != 0 && camera.signalID == _curDeviceId)) {
        painter->setPen(kHoverColor);
        painter->setBrush(kHoverColor);
        painter->drawRoundedRect(r, BORDER_RADIUS, BORDER_RADIUS);
    }
    painter->setPen(kLineColor);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    // Moved down to this row, because _hoverPoint is in viewport coordinates.
    const QRect edit = GetEditRect().translated(0, r.top());
    const QRect del = GetDeleteRect().translated(0, r.top());
    if (_bHandleRight) {
        for (const QRect& icon : {edit, del}) {
            if (!icon.contains(_hoverPoint))
                continue;
            // The last mouse point stays recorded after the pointer has left the row. The icon
            // then falls back to the row colour with a thin outline, and the stronger fill needs
            // the row to be hovered.
            QColor fill = hovered ? kIconHoverColor : kRowColor;
            // Lasts until a mouse event of another type is recorded, such as the release or a
            // move.
            if (_type == QEvent::MouseButtonPress)
                fill = kIconPressColor;
            painter->setPen(fill == kRowColor ? kLineColor : fill);
            painter->setBrush(fill);
            painter->drawRoundedRect(icon, 2, 2);
        }
    }

    // The inner rectangle starts 1 px lower and is 2 px shorter: for a row of 44 this is 1 + (42 -
    // 16) / 2 = 14 below the row's top, the same y as in GetCheckRect.
    const int iconY = r.top() + (r.height() - IMG_WID_HEI) / 2;
    drawSvg(painter, GetCheckIconPath(camera.check), QRectF(MARGIN_L_R, iconY, IMG_WID_HEI, IMG_WID_HEI));
    drawSvg(painter, QStringLiteral(":/res/res/image/syssetting/item_edit.svg"),
            QRectF(edit.x(), iconY, IMG_WID_HEI, IMG_WID_HEI));
    drawSvg(painter,
            _bHandleRight ? QStringLiteral(":/res/res/image/syssetting/item_delete.svg")
                          : QStringLiteral(":/res/res/image/syssetting/item_delete_Disabled.svg"),
            QRectF(del.x(), iconY, IMG_WID_HEI, IMG_WID_HEI));

    painter->setPen(QColor(255, 255, 255));
    const QFontMetrics metrics(painter->font());
    // Text is clipped to its cell so that it cannot run into the next column. With elideOrDash it
    // is also shortened with an ellipsis, and an empty value appears as "--".
    auto drawCell = [&](int left, int width, const QString& text, bool elideOrDash) {
        const QRect cell(option.rect.left() + left, r.top(), width, r.height());
        QString shown = text;
        if (elideOrDash)
            shown = text.isEmpty() ? QStringLiteral("--") : metrics.elidedText(text, Qt::ElideRight, width);
        painter->save();
        painter->setClipRect(cell);
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter->restore();
    };
    auto column = [this, &drawCell](int c, const QString& text, bool elideOrDash) {
        drawCell(m_fit.left(c), m_fit.width(c), text, elideOrDash);
    };
    // The number shares its column with the check box and starts after it, at 24 + 16 + 6 = 46;
    // its width is what remains up to the column's right edge.
    const int numberLeft = MARGIN_L_R + IMG_WID_HEI + TEXT_ICON_SPACE;
    drawCell(numberLeft, m_fit.right(e_numberColumn) - numberLeft, QString::number(index.row() + 1), false);
    column(e_nameColumn, QString::fromStdString(camera.name), false);
    column(e_ipColumn, QString::fromStdString(camera.ip), false);
    column(e_protocolColumn, QString::fromStdString(camera.protocolType), false);
    column(e_manufacturerColumn, QString::fromStdString(camera.manufactor), true);
    column(e_modelColumn, QString::fromStdString(camera.model), true);
    painter->restore();
}

QSize CIpcTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), _rowHeight);
}

bool CIpcTableDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                    const QModelIndex&)
{
    // Handled, so the view's own press handling (selection) never runs; its
    // clicked and doubleClicked still come, and the row repaints.
    if (const auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
        // Positions reach the delegate in viewport coordinates and replace the previous ones,
        // whichever row they belong to. Events that are not mouse events leave both values alone.
        _hoverPoint = mouse->pos();
        _type = event->type();
    }
    return true;
}
