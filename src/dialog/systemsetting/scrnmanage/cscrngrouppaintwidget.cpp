/*
 * Lays out and paints a grid of cards and turns mouse input on it into signals. The layout is
 * computed during paintEvent: it fetches the walls, initPosition fills vRectCell and vRectScrn,
 * and the drawing passes use both with the same index. Index 0 is the create card, so card i shows
 * walls[i - 1]. The mouse handlers test positions against the rectangles of the last repaint and
 * store hover, selection and delete state, which the next repaint turns into colours. While
 * m_bHandleRight is false, creating, deleting and hovering stop responding, but a double click
 * still opens a wall.
 */
#include "dialog/systemsetting/scrnmanage/cscrngrouppaintwidget.h"

#include "core/csplicesettingswidgetdata.h"
#include "dialog/systemsetting/common/wallcanvasparts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// 16/9 as a single-precision value: a wall of exactly 16:9 takes the
// "as high as the area" branch and fills it all the same.
const double kWideRatio = double(16.0f / 9.0f);

QRect truncated(const QRectF& r)
{
    return QRect(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
}

} // namespace

CScrnGroupPaintWidget::CScrnGroupPaintWidget(CSpliceSettingsWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // neither highlight a card nor bring up its delete button.
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setDirection(QBoxLayout::TopToBottom);
    // The left margin equals m_nLeftSpace, which lines the texts up with the first card column.
    // Title and hint end at 22 + 20 + 8 + 16 = 66 pixels and must stay above m_nTopSpace, 100,
    // where the cards begin.
    layout->setContentsMargins(48, 22, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(tr("屏组管理"), this);
    title->setAlignment(Qt::AlignVCenter);
    title->setFixedHeight(20);
    title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); font-weight: bold; font-size: 16px;"));
    auto* hint = new QLabel(tr("请在下方新增或选择屏组进行配置"), this);
    hint->setFixedHeight(16);
    hint->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(hint);
    layout->addStretch();
}

// The repaint fetches the walls and lays them out anew, so this is enough after a change to them.
// update() merely schedules it: hit tests and cardRect() keep the old rectangles until it has run.
void CScrnGroupPaintWidget::updateWidget()
{
    update();
}

void CScrnGroupPaintWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

// The index counts cards, not walls. The create card at 0 and positions outside the last layout
// emit nothing.
void CScrnGroupPaintWidget::setSingleScrnGroup(int index)
{
    if (index >= 1 && index < vRectCell.size() && vRectCell[index].scrnID > 0)
        emit sigSwitchSetSingleScrn(vRectCell[index].scrnID);
}

// Fits as many columns as the minimum card width allows, then stretches the cards to fill the
// width. At width 1000 that is (1000 - 216 - 96) / 256 + 1 = 3 columns and a card width of (1000 -
// 96 - 80) / 3 = 274, both in integer division; the picture area becomes 250 by 140.625 and the
// card 192.625 high. The count includes the create card.
void CScrnGroupPaintWidget::initColumnAndRow(int count)
{
    // For a very narrow widget the quotient drops to -1 or below; the lower bound of 1 keeps the
    // divisions by m_nColumns here and in initPosition valid.
    m_nColumns = std::max(1, (width() - m_nCellRectMinWid - 2 * m_nLeftSpace) / (m_nCellRectMinWid + m_nHorSpace) + 1);
    m_nCellRectWid = (width() - 2 * m_nLeftSpace - (m_nColumns - 1) * m_nHorSpace) / m_nColumns;
    _scrnWidMax = m_nCellRectWid - 2 * INNER_SPACE;
    _scrnHeiMax = _scrnWidMax / 16 * 9;
    m_nCellRectHei = INNER_SPACE + _scrnHeiMax + 2 * INNER_SPACE + m_nScrnNameHeight;
    const int rows = int(std::ceil(float(count) / float(m_nColumns)));
    // With the sizes above, 7 cards need 3 rows: 192.625 + 100 + 50 + 2 * 248.625 = 839.875, cut
    // to 839. A taller parent then raises the value, so the dark background fills it.
    int height = int(m_nCellRectHei + m_nTopSpace + m_nBottomSpace + (rows - 1) * (m_nCellRectHei + m_nVerSpace));
    if (parentWidget() && height < parentWidget()->height())
        height = parentWidget()->height();
    // This runs inside a repaint, and a changed height leads through resizeEvent to another one.
    // The comparison ends that cycle once the height has settled.
    if (height != this->height())
        setFixedHeight(height);
}

void CScrnGroupPaintWidget::initPosition(const std::vector<sScrnLayoutInfo>& walls)
{
    initColumnAndRow(int(walls.size()) + 1);
    // The two lists stay parallel: each card appends one entry to both, an empty rectangle
    // standing for no thumbnail.
    vRectCell.clear();
    vRectScrn.clear();
    vRectCell.append(sScrnCell{0, QRectF(m_nLeftSpace, m_nTopSpace, m_nCellRectWid, m_nCellRectHei)});
    vRectScrn.append(QRectF(0, 0, 0, 0));
    for (int i = 1; i <= int(walls.size()); ++i) {
        const sScrnLayoutInfo& wall = walls[size_t(i - 1)];
        // Cards fill row by row. With 3 columns, card 4 goes to row 1, column 1, and with a card
        // width of 274 its left edge is at 314 + 48 = 362.
        const int row = i / m_nColumns;
        const int column = i % m_nColumns;
        const qreal left = column * (m_nCellRectWid + m_nHorSpace) + m_nLeftSpace;
        const qreal top = row * (m_nCellRectHei + m_nVerSpace) + m_nTopSpace;
        vRectCell.append(sScrnCell{wall.scrnID, QRectF(left, top, m_nCellRectWid, m_nCellRectHei)});
        const qreal w = wall.scrnWidth;
        const qreal h = wall.scrnHeight;
        const qreal areaTop = top + 2 * INNER_SPACE + m_nScrnNameHeight;
        if (w <= 0 || h <= 0) {
            // A wall without a size from the manager gets no thumbnail.
            vRectScrn.append(QRectF());
        } else if (w / h >= kWideRatio) {
            // Wider than the area: full width, centred vertically. A wall of 3840 by 1080 in an
            // area of 250 by 140.625 gets a height of 70.3 and starts 35.2 below the top of the
            // area.
            const qreal thumbH = _scrnWidMax * h / w;
            vRectScrn.append(QRectF(left + INNER_SPACE, areaTop + (_scrnHeiMax - thumbH) / 2, _scrnWidMax, thumbH));
        } else {
            // Narrower than the area: full height, centred horizontally. A wall of 1080 by 1920
            // becomes 79.1 wide in the same area, with 85.4 free on either side.
            const qreal thumbW = _scrnHeiMax * w / h;
            vRectScrn.append(QRectF(left + INNER_SPACE + (_scrnWidMax - thumbW) / 2, areaTop, thumbW, _scrnHeiMax));
        }
    }
}

void CScrnGroupPaintWidget::paintEvent(QPaintEvent*)
{
    // One copy serves layout and drawing, so walls[i - 1] fits card i throughout this repaint.
    // Without a data object the create card is drawn alone.
    const std::vector<sScrnLayoutInfo> walls = m_pData ? m_pData->getAllScrnGroup() : std::vector<sScrnLayoutInfo>();
    initPosition(walls);
    const int count = vRectCell.size();

    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setBrush(QColor(17, 17, 17));
    painter.drawRect(rect());

    // Card frames.
    for (int i = 0; i < count; ++i) {
        QColor pen(69, 71, 77);
        // Selection wins over hover when both fall on the same card.
        if (i == m_nCurIndex)
            pen = QColor(97, 129, 224);
        else if (i == m_nCurHoverIndex)
            pen = QColor(56, 80, 128);
        painter.setPen(QPen(pen, 1));
        painter.setBrush(QColor(44, 46, 51));
        painter.drawRoundedRect(vRectCell[i].rectCell, BORDER_RADIUS, BORDER_RADIUS);
    }

    // Card texts.
    QSvgRenderer ledIcon(QStringLiteral(":/res/res/image/syssetting/led.svg"));
    QSvgRenderer lcdIcon(QStringLiteral(":/res/res/image/syssetting/lcd.svg"));
    for (int i = 0; i < count; ++i) {
        const QRectF card = vRectCell[i].rectCell;
        if (i == 0) {
            QFont font = painter.font();
            font.setBold(true);
            font.setPixelSize(16);
            painter.setFont(font);
            painter.setPen(m_bHandleRight ? QColor(235, 237, 241) : QColor(153, 153, 153));
            // The 32 pixel high text box is centred on the lower edge of the picture height, half
            // of that height below the centre of the plus sign drawn later.
            painter.drawText(truncated(QRectF(card.left() + INNER_SPACE, card.top() + INNER_SPACE + _scrnHeiMax - 16,
                                              _scrnWidMax, 32)),
                             Qt::AlignCenter, tr("新建屏组"));
            continue;
        }
        const sScrnLayoutInfo& wall = walls[size_t(i - 1)];
        const QRectF iconRect(card.left() + INNER_SPACE,
                              card.top() + INNER_SPACE + (m_nScrnNameHeight - m_nScrnTypeHeight) / 2,
                              m_nScrnTypeWidth, m_nScrnTypeHeight);
        (wall.scrnType == 0 ? ledIcon : lcdIcon).render(&painter, iconRect);
        QFont font = painter.font();
        // The create card left the painter bold at 16 pixels, so weight and size have to be set
        // back before the name is measured and drawn.
        font.setBold(false);
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QColor(235, 237, 241));
        // What remains beside the icon and a gap of 8: for a picture width of 250 that is 250 - 26
        // - 8 = 216 pixels, and longer names are elided.
        const int nameWidth = int(_scrnWidMax) - m_nScrnTypeWidth - 8;
        const QString name = painter.fontMetrics().elidedText(QString::fromStdString(wall.scrnName), Qt::ElideRight,
                                                              nameWidth);
        painter.drawText(truncated(QRectF(iconRect.right() + 8, card.top() + INNER_SPACE, nameWidth, m_nScrnNameHeight)),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
    }

    // Delete button of the hovered wall card.
    if (m_bHandleRight && m_nCurHoverIndex > 0 && m_nCurHoverIndex < count) {
        const QRectF card = vRectCell[m_nCurHoverIndex].rectCell;
        const int side = DELETE_SIZE.width() + 4;
        const QRectF button(card.right() - INNER_SPACE - side, card.top() + INNER_SPACE, side, side);
        QColor fill(Qt::transparent);
        if (m_nDeleteState == e_DeleteHover)
            fill = QColor(218, 40, 40);
        else if (m_nDeleteState == e_DeleteDown)
            fill = QColor(173, 27, 27);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(button, 2, 2);
        QSvgRenderer(QStringLiteral(":/res/res/image/common/delete_little.svg"))
            .render(&painter, button.adjusted(2, 2, -2, -2));
    }

    // Thumbnails.
    for (int i = 0; i < count; ++i) {
        const QRectF card = vRectCell[i].rectCell;
        if (i == 0) {
            QColor blue(9, 119, 229);
            if (!m_bHandleRight)
                blue.setAlpha(100);
            painter.setPen(Qt::NoPen);
            painter.setBrush(blue);
            const qreal cx = card.left() + INNER_SPACE + _scrnWidMax / 2;
            const qreal cy = card.top() + INNER_SPACE + _scrnHeiMax / 2;
            painter.drawRoundedRect(truncated(QRectF(cx - 22, cy - 2, 44, 4)), 1, 1);
            painter.drawRoundedRect(truncated(QRectF(cx - 2, cy - 22, 4, 44)), 1, 1);
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(17, 17, 17));
        painter.drawRect(truncated(QRectF(card.left() + INNER_SPACE, card.top() + 2 * INNER_SPACE + m_nScrnNameHeight,
                                          _scrnWidMax, _scrnHeiMax)));
        const QRectF thumb = vRectScrn.value(i);
        // Skips walls without a size, which also keeps the scale divisions below from dividing by
        // zero.
        if (thumb.isEmpty())
            continue;
        const sScrnLayoutInfo& wall = walls[size_t(i - 1)];
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(31, 46, 77));
        painter.drawRect(thumb);
        painter.setPen(QPen(QColor(9, 119, 229), 1));
        if (wall.scrnType == 0) {
            // Wall units per thumbnail pixel: a wall 7680 wide on a thumbnail of 250 gives 30.72,
            // so a channel at x 3840 is drawn 125 pixels from the left edge.
            const qreal sx = wall.scrnWidth / thumb.width();
            const qreal sy = wall.scrnHeight / thumb.height();
            for (const sChannelInfo& channel : wall.vChannelInfo) {
                painter.drawRect(truncated(QRectF(thumb.x() + channel.x / sx, thumb.y() + channel.y / sy,
                                                  channel.w / sx, channel.h / sy)));
            }
        } else if (wall.scrnType == 1) {
            painter.setBrush(Qt::NoBrush);
            if (wall.rowCount > 0 && wall.colCount > 0) {
                const qreal rowH = thumb.height() / wall.rowCount;
                const qreal colW = thumb.width() / wall.colCount;
                // Inner borders only: 3 rows give 2 lines, at one and two thirds of the height.
                // The ends are drawn in slightly from the outline, which is painted last.
                for (int r = 1; r < wall.rowCount; ++r) {
                    const int y = int(thumb.y() + r * rowH);
                    painter.drawLine(int(thumb.x() + 1), y, int(thumb.right() - 2), y);
                }
                for (int c = 1; c < wall.colCount; ++c) {
                    const int x = int(thumb.x() + c * colW);
                    painter.drawLine(x, int(thumb.y() + 1), x, int(thumb.bottom() - 2));
                }
            }
            painter.drawRect(truncated(thumb));
        }
    }
}

// Returns the first card that contains the point, or -1 in the gaps and margins. Before the first
// repaint there are no cards to hit.
int CScrnGroupPaintWidget::calPositionIndex(qreal x, qreal y) const
{
    for (int i = 0; i < vRectCell.size(); ++i) {
        if (wallcanvas::containsClosed(vRectCell[i].rectCell, QPointF(x, y)))
            return i;
    }
    return -1;
}

// The button accepts a square of DELETE_SIZE in the upper right corner, INNER_SPACE away from both
// edges. For a card at left 48 with width 274 that is x from 297 to 310, both ends included.
bool CScrnGroupPaintWidget::lookDeletePosition(int index, qreal x, qreal y) const
{
    if (index < 0 || index >= vRectCell.size())
        return false;
    const QRectF card = vRectCell[index].rectCell;
    const qreal right = card.left() + card.width();
    return x >= right - DELETE_SIZE.width() - INNER_SPACE && x <= right - INNER_SPACE && y >= card.top() + INNER_SPACE
           && y <= card.top() + INNER_SPACE + DELETE_SIZE.height();
}

void CScrnGroupPaintWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_bHandleRight) {
        // An ignored press is passed on by Qt to the parent widget.
        event->ignore();
        return;
    }
    const QPointF pos = event->localPos();
    const int index = calPositionIndex(pos.x(), pos.y());
    if (event->button() == Qt::LeftButton && index > 0 && lookDeletePosition(index, pos.x(), pos.y())) {
        // The press changes nothing but the button's colour; the deletion is requested on release.
        m_nDeleteState = e_DeleteDown;
        update();
    }
    QWidget::mousePressEvent(event);
}

void CScrnGroupPaintWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF pos = event->localPos();
    const int index = calPositionIndex(pos.x(), pos.y());
    if (!m_bHandleRight || index < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Any left click on a card selects it, including one on the create card or a delete
        // button.
        m_nCurIndex = index;
        if (index == 0) {
            emit sigCreateScrn();
        } else if (lookDeletePosition(index, pos.x(), pos.y())) {
            // Reset before the signal, so a repaint while the receiver is at work no longer shows
            // the button pressed.
            m_nDeleteState = e_DeleteNormal;
            emit sigDeleteScrn(vRectCell[index].scrnID);
        }
        update();
    }
    if (event->button() == Qt::RightButton && m_nCurHoverIndex > 0)
        dispalyMenu(index);
    QWidget::mouseReleaseEvent(event);
}

// Opens the wall under the pointer. m_bHandleRight is not asked, so a wall can be opened even when
// changes are disabled.
void CScrnGroupPaintWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const int index = calPositionIndex(event->localPos().x(), event->localPos().y());
    if (index >= 1)
        setSingleScrnGroup(index);
}

void CScrnGroupPaintWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bHandleRight) {
        const QPointF pos = event->localPos();
        const int index = calPositionIndex(pos.x(), pos.y());
        // Repaints happen on a change alone, since each one fetches all walls again. Entering
        // another card just records it; whether the pointer is on its delete button is decided
        // from the next move on that card.
        if (index != m_nCurHoverIndex) {
            m_nCurHoverIndex = index;
            update();
        } else if (m_nCurHoverIndex > 0) {
            const eDeleteState state = lookDeletePosition(index, pos.x(), pos.y()) ? e_DeleteHover : e_DeleteNormal;
            if (state != m_nDeleteState) {
                m_nDeleteState = state;
                update();
            }
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CScrnGroupPaintWidget::dispalyMenu(int index)
{
    if (index <= 0 || index >= vRectCell.size())
        return;
    // Taken before the menu runs: exec() spins its own event loop, and a repaint meanwhile
    // rebuilds vRectCell. Rename and delete thus keep to the wall that was clicked.
    const int64_t scrnID = vRectCell[index].scrnID;
    QMenu menu;
    menu.setWindowFlags(menu.windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu.setAttribute(Qt::WA_TranslucentBackground);
    menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_set.svg")), tr("设置"), this,
                   [this, index] { setSingleScrnGroup(index); });
    if (m_bHandleRight) {
        menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_rename.svg")), tr("重命名"), this,
                       [this, scrnID] {
                           if (scrnID > 0)
                               emit sigRenameScrnScrn(scrnID);
                       });
        menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_delete.svg")), tr("删除"), this,
                       [this, scrnID] {
                           if (scrnID > 0) {
                               // Both marks are card positions, not ids. Left in place, a mark on
                               // card 3 would pass to the former card 4 once the wall is gone.
                               clearCurSelect();
                               clearCurHover();
                               emit sigDeleteScrn(scrnID);
                           }
                       });
    }
    menu.exec(QCursor::pos());
}
