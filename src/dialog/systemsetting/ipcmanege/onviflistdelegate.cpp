/*
 * Draws list rows straight from the sIPCInfo held by the index, apart from the header's number,
 * which comes from _checkCount and must be set by the owner. Selection and hover are not drawn, as
 * the option's state is not read.
 */
#include "dialog/systemsetting/ipcmanege/onviflistdelegate.h"

#include "core/itemroles.h"
#include "cprotocoldata.h"

#include <QPainter>
#include <QSvgRenderer>

OnvifListDelegate::OnvifListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

// A state without a case of its own reads as not added.
QString OnvifListDelegate::stateText(int state)
{
    switch (state) {
    case e_add:
        return tr("已添加");
    case e_psw_error:
        return tr("账号或密码错误");
    case e_other_error:
        return tr("其他错误");
    default:
        return tr("未添加");
    }
}

void OnvifListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const sIPCInfo row = index.data(ItemIdRole).value<sIPCInfo>();
    const bool header = row.signalID == -1;
    const QRect rect = option.rect;
    const int w = rect.width();
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(header ? QColor(44, 46, 51) : QColor(22, 23, 25));
    painter->drawRect(rect);

    QSvgRenderer check(row.check ? QStringLiteral(":/res/res/image/common/select_checked.svg")
                                 : QStringLiteral(":/res/res/image/common/select_normal.svg"));
    check.render(painter, QRectF(rect.left() + MARGIN_L_R, rect.top() + (rect.height() - IMG_WID_HEI) / 2,
                                 IMG_WID_HEI, IMG_WID_HEI));

    // Columns are measured from the right edge, so only the number column stretches. For a row 800
    // wide at x 0, the dividers are at 434 and 593, and the texts start 16 px after them, at 450
    // and 609. The 40 on the left is margin 16, box 16 and gap 8.
    const QRect numberRect(rect.left() + 40, rect.top(), w - 366 - 40, rect.height());
    const QRect ipRect(rect.left() + w - 350, rect.top(), IP_W - 32, rect.height());
    const QRect stateRect(rect.left() + w - 191, rect.top(), STATE_W - 32, rect.height());
    painter->setPen(Qt::black);
    painter->drawLine(rect.left() + w - 366, rect.top(), rect.left() + w - 366, rect.bottom());
    painter->drawLine(rect.left() + w - 207, rect.top(), rect.left() + w - 207, rect.bottom());

    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    painter->setPen(Qt::white);
    if (header) {
        painter->drawText(numberRect, align, tr("序号") + QStringLiteral("(%1)").arg(_checkCount));
        painter->drawText(ipRect, align, tr("IP地址"));
        painter->drawText(stateRect, align, tr("状态"));
    } else {
        painter->drawText(numberRect, align, QString::number(row.signalID));
        painter->drawText(ipRect, align, QString::fromStdString(row.ip));
        const bool failed = row.state == e_psw_error || row.state == e_other_error;
        painter->setPen(failed ? QColor(218, 40, 40) : Qt::white);
        painter->drawText(stateRect, align, stateText(row.state));
    }
    // Gives back the pen, brush and render hints, as the view uses the same painter for the next
    // row.
    painter->restore();
}

// The fixed 28 must agree with TABLE_ROW_H in OnvifIpcDectectDlg, which works out the page size
// from it.
QSize OnvifListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), _rowHeight);
}
