/*
 * Draws each row's background, text and, under the pointer, the delete icon. editorEvent comes
 * first in the flow: it stores the row width, pointer position and event type, which paint uses to
 * highlight the icon and GetDeleteRect to place the click area. This state is shared by all rows,
 * so it describes only the row that last received an event.
 */
#include "ui/ccustomlistviewdelegate.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/itemroles.h"
#include "ui/svgicon.h"

CCustomListViewDelegate::CCustomListViewDelegate(bool hasDelete, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_bHasDelete(hasDelete)
{
}

QRect CCustomListViewDelegate::GetDeleteRect() const
{
    // For a row 200 wide and 32 high this is x 200 - 13 - 10 = 177 and y (32 - 13) / 2 = 9. The
    // width is that of the last row passed to editorEvent.
    return QRect(_itemWidth - m_nImgWidHei - 10, (_itemHeight - m_nImgWidHei) / 2, m_nImgWidHei, m_nImgWidHei);
}

QSize CCustomListViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), _itemHeight);
}

bool CCustomListViewDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                          const QModelIndex&)
{
    _itemWidth = option.rect.width();
    if (const auto* mouse = dynamic_cast<QMouseEvent*>(event)) {
        _hoverPoint = mouse->pos();
    }
    _type = event->type();
    // Reports the event as handled; the base version, which toggles check boxes, is not called.
    return true;
}

void CCustomListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (!index.isValid()) {
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QString text = index.data(ItemIdRole).toString();
    const QRect row = option.rect;
    const QRect t(row.x() + 1, row.y() + 1, row.width() - 1, row.height() - 1);
    const QRect b(row.x() + 5, row.y() + 3, row.width() - 9, row.height() - 5);
    const bool hovered = option.state & QStyle::State_MouseOver;
    QColor background = Qt::transparent;
    // Selection takes precedence over hover.
    if (option.state & QStyle::State_Selected) {
        background = QColor(42, 81, 158);
    } else if (hovered) {
        background = QColor(63, 66, 75);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(background);
    painter->drawRoundedRect(b, m_nBorderRadius, m_nBorderRadius);
    QRect textBox(t.x() + 10 + m_nLeftSpace, t.y(), t.width() - 20 - m_nLeftSpace, t.height());
    if (m_bHasDelete && hovered) {
        // Unlike GetDeleteRect this includes the row's y, because it is compared with a pointer
        // position in viewport coordinates.
        const QRect d(t.width() - m_nImgWidHei - 10, t.y() + (t.height() - m_nImgWidHei) / 2, m_nImgWidHei,
                      m_nImgWidHei);
        const QRect grown = d.adjusted(-2, -2, 2, 2);
        // Red while the pointer moves over the icon, darker after a press. After other events the
        // icon has no backing until the next move.
        if (grown.contains(_hoverPoint) && (_type == QEvent::MouseMove || _type == QEvent::MouseButtonPress)) {
            painter->setBrush(_type == QEvent::MouseMove ? QColor(218, 40, 40) : QColor(174, 32, 32));
            painter->drawRoundedRect(grown, 1, 1);
        }
        SvgIcon::paint(painter, QStringLiteral(":/res/res/image/common/delete_little.svg"), d);
        // Keeps the text clear of the icon. In a 200 px row with left space 10 the box ends at 162
        // instead of 190, and the icon's backing starts at 174.
        textBox.setWidth(textBox.width() - 28);
    }
    painter->setPen(Qt::white);
    painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}
