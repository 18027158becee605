#include "listcontentdelegate.h"

#include "ui/columnfit.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include "core/itemroles.h"

namespace {

const int kCheckRole = Qt::UserRole + 2; // bool: the row is checked

void renderSvg(QPainter* painter, const QString& path, const QRectF& box)
{
    QSvgRenderer renderer(path);
    renderer.render(painter, box);
}

} // namespace

ListContentDelegate::ListContentDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void ListContentDelegate::SetContentLayout(const std::vector<StrIntInfo>& columns)
{
    _contentLen.clear();
    for (const StrIntInfo& column : columns) {
        _contentLen.push_back(column.length);
    }
    _fitLen = _contentLen;
}

ListContentDelegate::RowFit ListContentDelegate::fitRow(const std::vector<int>& lengths, int rowWidth)
{
    RowFit fit;
    fit.widths = lengths;
    const int n = int(lengths.size());
    int sum = 0;
    for (int len : lengths) {
        sum += len;
    }
    const double space = rowWidth - 2.0 * MARGIN_L_R - sum;
    if (space >= 10) {
        fit.gap = n > 1 ? space / double(n - 1) : space;
        return fit;
    }
    // Too narrow: the first column keeps its check box and a number, the
    // last its icons; the text columns give up width.
    QVector<ColumnFit::Column> columns;
    for (int i = 0; i < n; ++i) {
        const int least = i == n - 1 ? lengths[i] : i == 0 ? std::min(lengths[i], 64) : std::min(lengths[i], std::max(48, lengths[i] / 2));
        columns.push_back({lengths[i], least});
    }
    ColumnFit columnFit(columns, MARGIN_L_R, MARGIN_L_R, 10, false);
    columnFit.setRowWidth(rowWidth);
    for (int i = 0; i < n; ++i) {
        fit.widths[size_t(i)] = columnFit.width(i);
    }
    return fit;
}

int ListContentDelegate::RowFit::left(int n) const
{
    double left = MARGIN_L_R;
    for (int k = 1; k < n && k - 1 < int(widths.size()); ++k) {
        left = int(left + widths[size_t(k - 1)] + gap);
    }
    return int(left);
}

void ListContentDelegate::setRowWidth(int rowWidth)
{
    const RowFit fit = fitRow(_contentLen, rowWidth);
    _space = fit.gap;
    _fitLen = fit.widths;
}

int ListContentDelegate::columnLeft(int n) const
{
    RowFit fit;
    fit.gap = _space;
    fit.widths = _fitLen;
    return fit.left(n);
}

QRect ListContentDelegate::iconBox(int left, int top) const
{
    return QRect(left, top, IMG_WID_HEI, IMG_WID_HEI).adjusted(-SPACE_PX, -SPACE_PX, SPACE_PX, SPACE_PX);
}

QRect ListContentDelegate::clickedRect(ClickType type, const QFontMetrics& metrics, int num) const
{
    const int top = 1 + (_rowHeight - IMG_WID_HEI) / 2;
    const int columns = int(_contentLen.size());
    const int lastLeft = columnLeft(columns);
    const int sendLeft = lastLeft;
    const int editLeft = _showSnedBtn ? lastLeft + IMG_WID_HEI + ICON_ICON_SPACE : lastLeft;
    const int deleteLeft = editLeft + IMG_WID_HEI + ICON_ICON_SPACE;
    switch (type) {
    case E_CHECK:
        return iconBox(MARGIN_L_R, top)
            .adjusted(0, 0, TEXT_ICON_SPACE + metrics.horizontalAdvance(QString::number(num)), 0);
    case E_SEND:
        return _showSnedBtn ? iconBox(sendLeft, top) : QRect();
    case E_EDIT:
        return columns > 1 ? iconBox(editLeft, top) : QRect();
    case E_DELETE:
        return columns > 1 ? iconBox(deleteLeft, top) : QRect();
    default:
        return QRect();
    }
}

void ListContentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid()) {
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRect row = option.rect;
    painter->setPen(QColor(17, 17, 17));
    painter->setBrush(QColor(17, 17, 17));
    painter->drawRect(row);

    const bool hovered = option.state & QStyle::State_MouseOver;
    if (hovered || index.data(ItemIdRole).toLongLong() == _curDeviceId) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(53, 58, 66));
        painter->drawRoundedRect(row.adjusted(1, 1, -1, -1), BORDER_RADIUS, BORDER_RADIUS);
    }
    painter->setPen(QColor(44, 46, 51));
    painter->drawLine(row.bottomLeft(), row.bottomRight());

    painter->setPen(_bHandleRight ? QColor(Qt::white) : QColor(153, 153, 153));
    painter->setBrush(Qt::NoBrush);
    painter->setFont(option.font);
    const int y0 = row.top() + 1;
    const int iconTop = y0 + (_rowHeight - IMG_WID_HEI) / 2;
    const int columns = int(_contentLen.size());

    if (columns >= 1) {
        const bool checked = index.data(kCheckRole).toBool();
        QString icon;
        if (_bHandleRight) {
            icon = checked ? QStringLiteral(":/res/res/image/common/select_checked.svg")
                           : QStringLiteral(":/res/res/image/common/select_normal.svg");
        } else {
            icon = checked ? QStringLiteral(":/res/res/image/common/select_check_disabled.svg")
                           : QStringLiteral(":/res/res/image/common/select_disabled.svg");
        }
        renderSvg(painter, icon, QRectF(row.left() + MARGIN_L_R, iconTop, IMG_WID_HEI, IMG_WID_HEI));
        const QRect numberBox(row.left() + MARGIN_L_R + IMG_WID_HEI + TEXT_ICON_SPACE, y0,
                              _fitLen[0] - (TEXT_ICON_SPACE + IMG_WID_HEI), _rowHeight - 2);
        painter->drawText(numberBox, Qt::AlignLeft | Qt::AlignVCenter, QString::number(index.row() + 1));
    }
    for (int n = 2; n <= columns - 1; ++n) {
        const QRect box(row.left() + columnLeft(n), y0, _fitLen[size_t(n - 1)], _rowHeight);
        QString text = index.data(Qt::UserRole + 1 + n).toString();
        if (text.isEmpty()) {
            text = QStringLiteral("--");
        }
        text = option.fontMetrics.elidedText(text, Qt::ElideRight, box.width());
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (columns > 1) {
        const QFontMetrics metrics(option.font);
        const QPoint origin(row.left(), row.top());
        struct Icon {
            ClickType type;
            QString normal;
            QString disabled;
        };
        std::vector<Icon> icons;
        if (_showSnedBtn) {
            icons.push_back({E_SEND, QStringLiteral(":/res/res/image/syssetting/send_cmd_normal.svg"),
                             QStringLiteral(":/res/res/image/syssetting/send_cmd_disabled.svg")});
        }
        icons.push_back({E_EDIT, QStringLiteral(":/res/res/image/syssetting/item_edit.svg"),
                         QStringLiteral(":/res/res/image/syssetting/item_edit.svg")});
        icons.push_back({E_DELETE, QStringLiteral(":/res/res/image/syssetting/item_delete.svg"),
                         QStringLiteral(":/res/res/image/syssetting/item_delete_Disabled.svg")});
        bool highlighted = false;
        for (const Icon& icon : icons) {
            const QRect box = clickedRect(icon.type, metrics, 0).translated(origin);
            if (_bHandleRight && !highlighted && box.contains(_hoverPoint)) {
                highlighted = true;
                QColor fill = Qt::transparent;
                if (_type == QEvent::MouseButtonPress) {
                    fill = QColor(255, 17, 17);
                } else if (hovered) {
                    fill = QColor(125, 17, 17);
                }
                painter->setPen(Qt::NoPen);
                painter->setBrush(fill);
                painter->drawRoundedRect(box, 2, 2);
            }
            renderSvg(painter, _bHandleRight ? icon.normal : icon.disabled,
                      box.adjusted(SPACE_PX, SPACE_PX, -SPACE_PX, -SPACE_PX));
        }
    }
    painter->restore();
}

QSize ListContentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), _rowHeight);
}

bool ListContentDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                      const QModelIndex&)
{
    _type = event->type();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        _hoverPoint = static_cast<QMouseEvent*>(event)->pos();
        break;
    default:
        break;
    }
    return true;
}
