/*
 * Draws a whole row by hand from the node stored under ItemIdRole, without calling the base class
 * to paint. The background goes first, then the hover fill and the separator, and the texts last,
 * since later steps cover earlier ones. Column positions come from the values given to
 * setLayoutParam, which must match the header's own margins and widths or titles and cells will
 * not line up.
 */
#include "dialog/systemsetting/ui/cnodetabledelegate.h"

#include <QPainter>

#include "core/itemroles.h"
#include "cprotocoldata.h"

CNodeTableDelegate::CNodeTableDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void CNodeTableDelegate::setLayoutParam(int margin, int space, int numWidth, int stateWidth)
{
    m_nMarginLAndR = margin;
    m_nSpace = space;
    m_nNumWidth = numWidth;
    m_nStateWidth = stateWidth;
}

QSize CNodeTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), 44);
}

QString CNodeTableDelegate::typeText(int type)
{
    return type == e_decoderNode ? tr("解码节点") : tr("编码节点");
}

QString CNodeTableDelegate::modeText(int type, int devMode)
{
    // The mode is looked at for decoder nodes alone; a decoder with a value outside 0 to 2 gets an
    // empty cell.
    if (type != e_decoderNode) {
        return tr("无");
    }
    switch (devMode) {
    case 0:
        return tr("大屏");
    case 1:
        return tr("坐席");
    case 2:
        return tr("矩阵");
    default:
        return QString();
    }
}

void CNodeTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid()) {
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // A variant holding some other type yields a default-constructed node here rather than an
    // error.
    const sDeviceNodeInfo node = index.data(ItemIdRole).value<sDeviceNodeInfo>();
    const QRect row = option.rect;
    const QRect r = row.adjusted(1, 1, -1, -1);
    painter->setPen(QColor(17, 17, 17));
    painter->setBrush(QColor(17, 17, 17));
    painter->drawRect(row);
    if (option.state & QStyle::State_MouseOver) {
        painter->setPen(QColor(65, 69, 80));
        painter->setBrush(QColor(65, 69, 80));
        painter->drawRoundedRect(r, m_nBorderRadius, m_nBorderRadius);
    }
    painter->setPen(QColor(44, 46, 51));
    painter->drawLine(row.bottomRight(), row.bottomLeft());

    // Width of one of the four middle columns, its gap included. A 1000 pixel row leaves r 998
    // wide, so with the default parameters w = (998 - 72 - 130 - 10 - 130) / 4 = 164.
    const double w = (r.width() - 2 * m_nMarginLAndR - m_nNumWidth - m_nSpace - m_nStateWidth) / 4.0;
    const double top = r.top();
    const double height = r.height();
    QVector<QRectF> cells;
    cells.append(QRectF(m_nMarginLAndR, top, m_nNumWidth, height));
    double x = m_nMarginLAndR + m_nNumWidth + m_nSpace;
    // With those numbers the cells start at 176, 340, 504 and 668, each 154 wide.
    for (int k = 0; k < 4; ++k) {
        cells.append(QRectF(x, top, w - m_nSpace, height));
        x += w - m_nSpace + m_nSpace;
    }
    // Placed from the right edge: it starts at 832 in the same example, 10 pixels after the last
    // middle cell ends.
    const QRectF stateCell(r.width() - m_nStateWidth - m_nMarginLAndR, top, m_nStateWidth, height);

    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    painter->setPen(Qt::white);
    painter->drawText(cells[0], flags, QString::number(index.row() + 1));
    painter->drawText(cells[1], flags, QString::fromStdString(node.name));
    painter->drawText(cells[2], flags, QString::fromStdString(node.deviceIP));
    painter->drawText(cells[3], flags, typeText(node.type));
    painter->drawText(cells[4], flags, modeText(node.type, node.devMode));
    if (node.isOnline) {
        painter->setPen(QColor(42, 192, 75));
        painter->drawText(stateCell, flags, tr("在线"));
    } else {
        // Drawn with the white pen still set from the other cells.
        painter->drawText(stateCell, flags, tr("离线"));
    }
    painter->restore();
}
