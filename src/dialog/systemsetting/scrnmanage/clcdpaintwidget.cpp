/*
 * Shows an LCD wall as a grid of 16:9 cells and changes the node bindings of the layout it refers
 * to. updateLcdPaint takes over the grid size and gaps, paintEvent turns them into cell
 * rectangles, and the mouse and drag handlers look up cells in the rectangles of the last paint.
 * Cells count from 0 row by row, while channels are asked for by number, which is the cell plus 1.
 * Binding by drop and unbinding through the delete spot write directly into the layout and then
 * emit sigUpdateDecoderList.
 */
#include "dialog/systemsetting/scrnmanage/clcdpaintwidget.h"

#include "core/csplicesettingswidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "ui/ctooltips.h"
#include "dialog/systemsetting/common/wallcanvasparts.h"
#include "ui/cimagebutton.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Format 'g' with six significant digits drops trailing zeros, so whole sizes read as 1920*1080
// and a fraction appears only where there is one.
QString sizeText(const sChannelInfo& channel)
{
    return QStringLiteral("%1*%2").arg(channel.w, 0, 'g', 6).arg(channel.h, 0, 'g', 6);
}

} // namespace

// The layout is held by reference and must outlive the widget.
CLcdPaintWidget::CLcdPaintWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_scrnData(scrnData)
    , m_pData(pData)
{
    // Has to run before the connect: the button, name label and tip are null until this call sets
    // them up.
    wallcanvas::setUpCanvas(this, parent, _returnBtn, _curScrnGroupName, m_pTips);
    connect(_returnBtn, &CImageButton::clicked, this, &CLcdPaintWidget::sigReturn);
}

// Returns an empty rectangle for a cell outside the grid, and also for every cell before the first
// paint has filled vRectPosition.
QRectF CLcdPaintWidget::cellRect(int cell) const
{
    return cell >= 0 && cell < int(vRectPosition.size()) ? vRectPosition[size_t(cell)] : QRectF();
}


void CLcdPaintWidget::updateLcdPaint()
{
    // The old index could name a different screen in the new grid, so the highlight is dropped
    // until the mouse moves again.
    m_nCurHoverIndex = -1;
    // Rows, columns and gaps are copies. After they change in the layout this slot must run again,
    // or painting goes on with the old grid.
    m_nRow = m_scrnData.rowCount;
    m_nColumn = m_scrnData.colCount;
    m_pSpacePosiData.horSpace = m_scrnData.horiSpace;
    m_pSpacePosiData.verSpace = m_scrnData.vertSpace;
    _curScrnGroupName->setText(QString::fromStdString(m_scrnData.scrnName));
    update();
}

void CLcdPaintWidget::calControlPos()
{
    // Cleared before the early returns, so that a wall that cannot be drawn also has no cells to
    // hit.
    vRectPosition.clear();
    // Rows or columns of 0 from the manager: nothing to draw, nothing to divide.
    if (m_nRow <= 0 || m_nColumn <= 0) {
        m_pFrameRect = QRectF();
        return;
    }
    const qreal availW = width() - 2 * m_nHorSpace;
    const qreal availH = height() - 2 * m_nVerSpace;
    if (availW <= 0 || availH <= 0) {
        m_pFrameRect = QRectF();
        return;
    }
    // Screens are drawn 16:9 whatever their resolution.
    qreal screenW = 0;
    qreal screenH = 0;
    qreal wallW = 0;
    qreal wallH = 0;
    // Compares the shape of the free area with that of the wall to find the limiting side. For 2 x
    // 2 screens in a free area of 1200 x 540, 2.22 exceeds 1.78, so the height limits: each screen
    // is 480 x 270 and the wall 960 x 540.
    if (availW / availH >= (16.0 * m_nColumn) / (9.0 * m_nRow)) {
        screenH = availH / m_nRow;
        screenW = 16 * screenH / 9;
        wallW = m_nColumn * screenW;
        wallH = availH;
    } else {
        screenW = availW / m_nColumn;
        screenH = 9 * screenW / 16;
        wallW = availW;
        wallH = m_nRow * screenH;
    }
    // Centres the wall in the free area. In the same case x is (1200 - 960) / 2 + 70 = 190 and y
    // is 0 + 55 = 55.
    const qreal x = (availW - wallW) / 2 + m_nHorSpace;
    const qreal y = (availH - wallH) / 2 + m_nVerSpace;
    m_pFrameRect = QRectF(x, y, wallW, wallH);
    // The row-by-row order is what ties a cell to its channel. With 3 columns, the first screen of
    // the second row is cell 3 and shows channel 4.
    for (int i = 0; i < m_nRow; ++i) {
        for (int j = 0; j < m_nColumn; ++j) {
            vRectPosition.emplace_back(x + j * screenW, y + i * screenH, screenW, screenH);
        }
    }
}

// The first match wins, so a point accepted by two neighbours goes to the one with the lower
// index. Gives -1 outside the grid.
int CLcdPaintWidget::calPositionIndex(qreal x, qreal y) const
{
    for (size_t k = 0; k < vRectPosition.size(); ++k) {
        if (wallcanvas::containsClosed(vRectPosition[k], QPointF(x, y))) {
            return int(k);
        }
    }
    return -1;
}

void CLcdPaintWidget::paintEvent(QPaintEvent*)
{
    // Worked out on every paint because the cells depend on the widget's current size and no
    // resize handler updates them.
    calControlPos();
    if (m_pFrameRect.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QPen(QColor(33, 35, 38), 1));
    painter.setBrush(QColor(33, 35, 38));
    painter.drawRect(m_pFrameRect);
    const int count = int(vRectPosition.size());
    for (int k = 0; k < count; ++k) {
        painter.setPen(QColor(87, 92, 102));
        painter.setBrush(QColor(54, 58, 64));
        painter.drawRect(vRectPosition[size_t(k)]);
        if (const sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, k + 1)) {
            wallcanvas::paintChannelText(painter, vRectPosition[size_t(k)], *channel, k + 1, sizeText(*channel));
        }
    }
    // Gap bands between screens, scaled from wall pixels.
    if (m_scrnData.scrnWidth > 0 && m_scrnData.scrnHeight > 0) {
        const QRectF& f = m_pFrameRect;
        // The cast keeps the division from being done in integers. A gap of 40 on a wall 3840
        // wide, drawn 960 wide, becomes 960 * 40 / 3840 = 10 px, centred on the border between two
        // columns.
        const qreal hs = f.width() * (qreal(m_pSpacePosiData.horSpace) / m_scrnData.scrnWidth);
        const qreal vs = f.height() * (qreal(m_pSpacePosiData.verSpace) / m_scrnData.scrnHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 41, 62, 150));
        // Starts at 1 because bands lie only between screens, not along the outer edge.
        for (int j = 1; j < m_nColumn; ++j) {
            painter.drawRect(QRect(int(f.x() + j * f.width() / m_nColumn - hs / 2), int(f.y() + 1), int(hs),
                                   int(f.height() - 1)));
        }
        for (int i = 1; i < m_nRow; ++i) {
            painter.drawRect(QRect(int(f.x() + 1), int(f.y() + i * f.height() / m_nRow - vs / 2), int(f.width() - 1),
                                   int(vs)));
        }
    }
    // Painted last so that the highlight and text lie above the gap bands. The upper bound covers
    // a grid that has fewer cells than the stored index.
    if (m_nCurHoverIndex >= 0 && m_nCurHoverIndex < count) {
        const QRectF r = vRectPosition[size_t(m_nCurHoverIndex)];
        painter.setPen(QColor(97, 130, 224));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        if (const sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, m_nCurHoverIndex + 1)) {
            wallcanvas::paintChannelText(painter, r, *channel, m_nCurHoverIndex + 1, sizeText(*channel));
            if (!channel->decoderIP.empty()) {
                wallcanvas::paintDeleteIcon(painter, QRectF(r.right() - m_nDelImgW - 1, r.top() + 1, m_nDelImgW, m_nDelImgH),
                                            m_nDeleteState);
            }
        }
    }
}

// The point is both input and output: it comes in as the mouse position and, only on success,
// leaves as the bottom right corner of the text box, where the tip is placed.
bool CLcdPaintWidget::isTextPaintPosition(int cell, QPoint& point) const
{
    QRectF box;
    if (!wallcanvas::textBox(cellRect(cell), &box) || !box.contains(point)) {
        return false;
    }
    point = QPoint(int(box.right()), int(box.bottom()));
    return true;
}

bool CLcdPaintWidget::lookDeletePosition(int cell, qreal x, qreal y) const
{
    if (m_nCurHoverIndex < 0 || m_nCurHoverIndex >= int(m_scrnData.vChannelInfo.size())
        || m_scrnData.vChannelInfo[size_t(m_nCurHoverIndex)].decoderIP.empty()) {
        return false;
    }
    const QRectF r = cellRect(cell);
    // The spot is the 40 x 28 px area in the cell's top right corner, edges included. For a cell
    // from x 190 to 670 with its top at 55 it covers x 630 to 670 and y 55 to 83.
    return x >= r.right() - m_nDelImgW && x <= r.right() && y >= r.top() && y <= r.top() + m_nDelImgH;
}

void CLcdPaintWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bHandleRight) {
        return;
    }
    const QPointF pos = event->localPos();
    const int under = calPositionIndex(pos.x(), pos.y());
    // Entering another cell only moves the highlight; the delete icon and the tip are worked out
    // on the next move within that cell. Below this point the hovered cell and the cell under the
    // mouse are the same.
    if (under != m_nCurHoverIndex) {
        m_nCurHoverIndex = under;
        update();
        return;
    }
    if (under < 0) {
        m_pTips->hide();
        return;
    }
    const eDeleteState old = m_nDeleteState;
    m_nDeleteState = lookDeletePosition(under, pos.x(), pos.y()) ? e_DeleteHover : e_DeleteNormal;
    if (old != m_nDeleteState) {
        update();
    }
    QPoint corner = pos.toPoint();
    const sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, under + 1);
    if (channel && !channel->decoderIP.empty() && isTextPaintPosition(under, corner)) {
        m_pTips->setTipsText(QString::fromStdString(channel->decoderIP), sizeText(*channel));
        QWidget* tipParent = m_pTips->parentWidget();
        // move() expects coordinates of the tip's parent, so the corner is converted when that
        // parent is another widget. mapTo requires it to be an ancestor of this one.
        m_pTips->move(tipParent && tipParent != this ? mapTo(tipParent, corner) : corner);
        m_pTips->show();
        m_pTips->raise();
    } else {
        m_pTips->hide();
    }
}

void CLcdPaintWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepted before the rights check, so a press does not travel on to the parent widget even
    // when editing is disabled.
    event->accept();
    if (!m_bHandleRight) {
        return;
    }
    const QPointF pos = event->localPos();
    const int cell = calPositionIndex(pos.x(), pos.y());
    if (cell < 0) {
        return;
    }
    if (event->button() == Qt::LeftButton && lookDeletePosition(cell, pos.x(), pos.y())) {
        m_nDeleteState = e_DeleteDown;
        deleteDecoderFlg(cell);
        update();
    } else if (event->button() == Qt::RightButton && event->modifiers() == Qt::ControlModifier) {
        const sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, cell + 1);
        if (channel && channel->decoderID >= 1) {
            emit SigSetBlackoutParam(channel->decoderID);
        }
    }
}

void CLcdPaintWidget::deleteDecoderFlg(int cell)
{
    CDeleteConfirmDlg confirm(tr("删除绑定节点"), tr("是否删除所选绑定节点?"), this);
    sChannelInfo* channel = nullptr;
    // The channel is looked up only after the dialog has closed, since exec() runs an event loop
    // in which the layout may change and leave an earlier pointer dangling.
    if (confirm.exec() != 1 || !(channel = wallcanvas::channelNumbered(m_scrnData, cell + 1))) {
        return;
    }
    if (m_pData && channel->decoderID > 0) {
        // Must come before the ID is overwritten, as the call needs the old one.
        m_pData->transferDecoder(-1, channel->decoderID);
    }
    channel->decoderID = -1;
    channel->decoderIP.clear();
    update();
    emit sigUpdateDecoderList();
}

void CLcdPaintWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts any drag, as Qt otherwise sends no move or drop events; whether the data is a node
    // to bind is decided in dropEvent.
    event->acceptProposedAction();
}

void CLcdPaintWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_bHandleRight) {
        return;
    }
    event->accept();
    // Ordinary mouse moves do not arrive during a drag, so the highlight has to be followed here
    // as well.
    const int cell = calPositionIndex(event->posF().x(), event->posF().y());
    if (cell != m_nCurHoverIndex) {
        m_nCurHoverIndex = cell;
        update();
    }
}

void CLcdPaintWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    if (!m_bHandleRight) {
        return;
    }
    m_nCurHoverIndex = -1;
    update();
}

void CLcdPaintWidget::dropEvent(QDropEvent* event)
{
    if (!m_bHandleRight) {
        return;
    }
    event->accept();
    // A drop outside the grid gives cell -1 and thus asks for number 0, while channel numbers
    // start at 1.
    sChannelInfo* channel = wallcanvas::channelNumbered(m_scrnData, calPositionIndex(event->posF().x(), event->posF().y()) + 1);
    if (!channel || !wallcanvas::bindDroppedNode(*event->mimeData(), m_scrnData, *channel, m_pData)) {
        return;
    }
    update();
    emit sigUpdateDecoderList();
}
