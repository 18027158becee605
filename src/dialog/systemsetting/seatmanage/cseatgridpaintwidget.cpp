/*
 * Draws the current seat as a grid of screens and lets the operator bind and unbind output nodes
 * with the mouse. updateCurGroupId copies the seat into m_seatInfo; drops and deletions edit that
 * copy, while the data object is told of each bound or released node at once. Every paint
 * recomputes vRectPosition, and the mouse and drag handlers hit-test against it, so they work with
 * the rectangles of the last paint. One index, counted from 0 row by row, links rectangles,
 * selection, hover and the seat's entries.
 */
#include "dialog/systemsetting/seatmanage/cseatgridpaintwidget.h"

#include "core/cseatsettingwidgetdata.h"
#include "core/dragpayload.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/systemsetting/common/wallcanvasparts.h"
#include "ui/windowfill.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
const QColor kFrameColor(33, 35, 38);
const QColor kLineColor(87, 92, 102);
const QColor kScreenColor(54, 58, 64);
const QColor kSelectPen(97, 130, 224);
const QColor kSelectBrush(30, 41, 62);
const QColor kUnboundColor(255, 170, 92);
const QColor kGrey(153, 153, 153);

// Looked up at use: the translator is installed after static start-up.
QString notSet()
{
    return CSeatGridPaintWidget::tr("未设置");
}

} // namespace

CSeatGridPaintWidget::CSeatGridPaintWidget(CSeatSettingWidgetData* data, QWidget* parent)
    : QWidget(parent)
    , m_pData(data)
{
    setAcceptDrops(true);
    // Without tracking, move events come only while a button is held, and neither hover frame nor
    // delete icon would follow the cursor.
    setMouseTracking(true);
    fillWindow(this, QColor(17, 17, 17));
}

void CSeatGridPaintWidget::setEnableCtl(bool enable)
{
    m_bEnable = enable;
    // The delete icon is painted only while enabled, so disabling needs a repaint to remove it.
    // Hovering is still tracked when read-only.
    if (!enable) {
        m_nDeleteState = e_DeleteNormal;
        update();
    }
}

void CSeatGridPaintWidget::updateCurGroupId()
{
    // A seat the data object no longer holds must not leave its old copy here.
    m_seatInfo = sSeatAllInfo();
    // An id of 0 marks the copy as empty; only a lookup that fills in a positive id makes the grid
    // take rows and columns from it. Bindings edited but not saved are lost with the old copy.
    m_seatInfo.seatID = 0;
    const qint64 seatID = m_pData ? m_pData->getCurSeatID() : 0;
    if (seatID > 0)
        m_pData->getDefSeatInfo(seatID, m_seatInfo);
    if (m_seatInfo.seatID > 0) {
        m_nRow = m_seatInfo.rowCount;
        m_nColumn = m_seatInfo.colCount;
    } else {
        m_nRow = 0;
        m_nColumn = 0;
    }
    // Selection and hover are indices into the old grid and mean nothing in the new one.
    clearCurSelect();
    update();
}

// Entries stay in the list with id 0, so setDecoder can reuse them for the same screen. Unlike a
// drop, this emits no sigNodeStateChanged.
void CSeatGridPaintWidget::clearCurGroupDecoderAndUpdate()
{
    for (sSeatDecoderInfo& entry : m_seatInfo.vSeatDecoderInfo) {
        if (entry.decoderID > 0) {
            if (m_pData)
                m_pData->deleteSingleUsedDecoderBind(entry.decoderID);
            entry.decoderID = 0;
        }
    }
    update();
}

// Does not repaint by itself; the callers follow it with update().
void CSeatGridPaintWidget::clearCurSelect()
{
    m_nCurScrnIndex = -1;
    m_nCurHoverIndex = -1;
}

// True when screen 0 has a node or when no screen has one, which includes an empty list. With
// screen 0 at id 0 and screen 1 at id 7, both tests fail and the result is false.
bool CSeatGridPaintWidget::seatConfigStatus() const
{
    const auto& entries = m_seatInfo.vSeatDecoderInfo;
    if (std::any_of(entries.begin(), entries.end(),
                    [](const sSeatDecoderInfo& e) { return e.index == 0 && e.decoderID != 0; }))
        return true;
    return std::none_of(entries.begin(), entries.end(), [](const sSeatDecoderInfo& e) { return e.decoderID != 0; });
}

// The tighter of width and height sets the screen size. For a widget of 1000 x 600 with 2 rows and
// 3 columns, 764 x 516 is available, a ratio of about 1.48, so the width decides: n is 3, a screen
// is about 254.7 x 143.25, and the grid starts at 118, 156.75. An early return leaves the list
// empty, which paintEvent takes as nothing to draw.
void CSeatGridPaintWidget::calControlPos()
{
    vRectPosition.clear();
    // Rows or columns of 0 from the manager draw nothing and divide by nothing.
    if (m_nRow <= 0 || m_nColumn <= 0)
        return;
    const qreal availW = 0.8 * width() - 2 * HORI_SPACE;
    const qreal availH = height() - 2 * m_topMargin - 2 * VERT_SPACE;
    if (availW <= 0 || availH <= 0)
        return;
    const int n = std::max(m_nRow, m_nColumn);
    qreal screenW = 0;
    qreal screenH = 0;
    // Screens are always 16:9, sized as if the grid were n x n.
    if (availW / availH <= 16.0 / 9.0) {
        screenW = availW / n;
        screenH = 9.0 * screenW / 16.0;
    } else {
        screenH = availH / n;
        screenW = 16.0 * screenH / 9.0;
    }
    const qreal left = (width() - m_nColumn * screenW) / 2.0;
    const qreal top = (height() - m_nRow * screenH) / 2.0;
    vRectPosition.reserve(size_t(m_nRow) * size_t(m_nColumn));
    // Row by row order gives index r * m_nColumn + c: with 3 columns, row 1 and column 2 make
    // index 5. paintEvent and the screen numbers rely on it.
    for (int r = 0; r < m_nRow; ++r) {
        for (int c = 0; c < m_nColumn; ++c)
            vRectPosition.emplace_back(left + c * screenW, top + r * screenH, screenW, screenH);
    }
}

// The first match wins, so a point that two neighbours both accept on their shared edge goes to
// the lower index. Outside the grid, or before the first paint, the result is -1.
int CSeatGridPaintWidget::calPositionIndex(qreal x, qreal y) const
{
    for (size_t k = 0; k < vRectPosition.size(); ++k) {
        if (wallcanvas::containsClosed(vRectPosition[k], QPointF(x, y)))
            return int(k);
    }
    return -1;
}

// The pointer leads into the vector and is valid only until entries are added; setDecoder may
// append and so move them.
const sSeatDecoderInfo* CSeatGridPaintWidget::entryOf(int index) const
{
    const auto& entries = m_seatInfo.vSeatDecoderInfo;
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [index](const sSeatDecoderInfo& e) { return e.index == index; });
    return it == entries.end() ? nullptr : &*it;
}

// An empty result is what PaintText and the delete icon take to mean unbound.
QString CSeatGridPaintWidget::ipOf(int index) const
{
    const sSeatDecoderInfo* entry = entryOf(index);
    if (!entry || !m_pData)
        return QString();
    return QString::fromStdString(m_pData->getDecoderIp(entry->decoderID));
}

// The order of drawing matters: frame, grid and lines first, then the hover and selection fills,
// then the labels those fills would otherwise cover, and the delete icon on top.
void CSeatGridPaintWidget::paintEvent(QPaintEvent*)
{
    calControlPos();
    if (vRectPosition.empty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF first = vRectPosition.front();
    const QRectF grid(first.x(), first.y(), m_nColumn * first.width(), m_nRow * first.height());
    painter.setPen(kFrameColor);
    painter.setBrush(kFrameColor);
    painter.drawRect(grid.adjusted(-VERT_SPACE, -HORI_SPACE, VERT_SPACE, HORI_SPACE));
    painter.setPen(kLineColor);
    painter.setBrush(kScreenColor);
    painter.drawRect(grid);
    // Starts at 1 because the grid's rectangle already drew the outer edge. The row loop below
    // does the same, taking the first screen of each row: with 3 columns, row 1 starts at index 3.
    for (int j = 1; j < m_nColumn; ++j) {
        const QRectF& r = vRectPosition[size_t(j)];
        painter.drawLine(int(r.x()), int(r.y()), int(r.x()), int(r.y() + grid.height()));
    }
    for (int i = 1; i < m_nRow; ++i) {
        const QRectF& r = vRectPosition[size_t(i * m_nColumn)];
        painter.drawLine(int(r.x()), int(r.y()), int(r.x() + grid.width()), int(r.y()));
    }
    const int count = int(vRectPosition.size());
    // An index may stem from the rectangles of the previous paint, so it is checked against the
    // present count. The selected screen gets no hover frame, as its own fill is drawn over it.
    if (m_nCurHoverIndex >= 0 && m_nCurHoverIndex < count && m_nCurHoverIndex != m_nCurScrnIndex) {
        painter.setPen(kSelectPen);
        painter.setBrush(kScreenColor);
        painter.drawRect(vRectPosition[size_t(m_nCurHoverIndex)]);
    }
    if (m_nCurScrnIndex >= 0 && m_nCurScrnIndex < count) {
        painter.setPen(kSelectPen);
        painter.setBrush(kSelectBrush);
        painter.drawRect(vRectPosition[size_t(m_nCurScrnIndex)]);
    }
    for (int k = 0; k < count; ++k)
        PaintText(painter, k);
    // Read-only, the hot spot does nothing, so it is not offered.
    if (m_bEnable && m_nCurHoverIndex >= 0 && m_nCurHoverIndex < count && !ipOf(m_nCurHoverIndex).isEmpty()) {
        const QRectF& r = vRectPosition[size_t(m_nCurHoverIndex)];
        // The icon has the size of the hot spot in lookDeletePosition, shifted one pixel inwards
        // from the corner; change both together.
        wallcanvas::paintDeleteIcon(painter, QRectF(r.right() - m_nDelImgW - 1, r.top() + 1, m_nDelImgW, m_nDelImgH),
                                    m_nDeleteState);
    }
}

void CSeatGridPaintWidget::PaintText(QPainter& painter, int index)
{
    QString ip = ipOf(index);
    const bool unbound = ip.isEmpty();
    if (unbound)
        ip = notSet();
    const QRectF& screen = vRectPosition[size_t(index)];
    // The label is a fixed 140 x 36 whatever the screen size. The badge takes 4 + 28 pixels from
    // the left, and another 4 of gap give the 36 by which the IP text is indented.
    const QRectF box(screen.center().x() - 70, screen.center().y() - 18, 140, 36);
    const QRectF badge(box.x() + 4, box.y() + 4, 28, 28);

    painter.setPen(kGrey);
    painter.setBrush(unbound ? kUnboundColor : kGrey);
    painter.drawRoundedRect(badge, 2, 2);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(14);
    painter.setFont(font);
    painter.setPen(QColor(93, 93, 93));
    painter.drawText(badge, Qt::AlignCenter, QString::number(index + 1));

    // The font stays bold for the IP. The painter keeps this font for the next screen, which is
    // why each call sets both sizes afresh.
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(unbound ? kUnboundColor : QColor(Qt::white));
    painter.drawText(box.adjusted(36, 0, -8, 0), Qt::AlignCenter, ip);

    if (unbound) {
        // The outline comes after the text, so an unbound label is filled with a nearly
        // transparent orange that leaves number and text readable.
        const QColor faint(255, 170, 92, 50);
        painter.setPen(faint);
        painter.setBrush(faint);
    } else {
        painter.setPen(kGrey);
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 4, 4);
}

// The hovered screen must have a node, so on an unbound screen the corner behaves like the rest
// and a press selects. For a rectangle with right 400 and top 100, the hot spot covers x 360 to
// 400 and y 100 to 128.
bool CSeatGridPaintWidget::lookDeletePosition(int index, qreal x, qreal y) const
{
    if (m_nCurHoverIndex < 0 || index < 0 || index >= int(vRectPosition.size()))
        return false;
    const sSeatDecoderInfo* entry = entryOf(m_nCurHoverIndex);
    if (!entry || entry->decoderID == 0)
        return false;
    const QRectF& r = vRectPosition[size_t(index)];
    return x >= r.right() - m_nDelImgW && x <= r.right() && y >= r.top() && y <= r.top() + m_nDelImgH;
}

void CSeatGridPaintWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->localPos();
    const int k = calPositionIndex(pos.x(), pos.y());
    // Changing screens only resets the delete state; the hot spot is looked at from the next move
    // within the same screen.
    if (k != m_nCurHoverIndex) {
        m_nCurHoverIndex = k;
        m_nDeleteState = e_DeleteNormal;
        update();
        return;
    }
    const eDeleteState state = lookDeletePosition(k, pos.x(), pos.y()) ? e_DeleteHover : e_DeleteNormal;
    // The pressed look stays while the cursor moves within the screen, and ends on release or on
    // leaving the screen.
    if (state != m_nDeleteState && m_nDeleteState != e_DeleteDown) {
        m_nDeleteState = state;
        update();
    }
}

void CSeatGridPaintWidget::leaveEvent(QEvent*)
{
    m_nCurHoverIndex = -1;
    m_nDeleteState = e_DeleteNormal;
    update();
}

void CSeatGridPaintWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_bEnable || event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->localPos();
    const int k = calPositionIndex(pos.x(), pos.y());
    if (k < 0)
        return;
    // Pressing the hot spot neither selects the screen nor deletes yet; the deletion is asked for
    // on release.
    if (lookDeletePosition(k, pos.x(), pos.y())) {
        m_nDeleteState = e_DeleteDown;
        update();
        return;
    }
    if (k != m_nCurScrnIndex) {
        m_nCurScrnIndex = k;
        update();
    }
}

void CSeatGridPaintWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_bEnable || event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->localPos();
    const int k = calPositionIndex(pos.x(), pos.y());
    // The place of release decides, so moving off the hot spot before letting go cancels the
    // deletion.
    const bool onHotSpot = k >= 0 && lookDeletePosition(k, pos.x(), pos.y());
    m_nDeleteState = onHotSpot ? e_DeleteHover : e_DeleteNormal;
    if (!onHotSpot) {
        update();
        return;
    }
    CDeleteConfirmDlg confirm(tr("删除绑定节点"), tr("是否删除所选绑定节点?"), this);
    // The dialog runs its own event loop, in which hover may change, so the screen is taken from
    // k, fixed before it opened. The signal below follows either answer and is no proof of a
    // change.
    if (confirm.exec() == 1)
        unbindScreen(k);
    emit sigNodeStateChanged();
    update();
}

void CSeatGridPaintWidget::unbindScreen(int index)
{
    // The loop does not stop at the first match, so duplicate entries of one screen are all
    // unbound. The node is released before its id is overwritten.
    for (sSeatDecoderInfo& entry : m_seatInfo.vSeatDecoderInfo) {
        if (entry.index != index)
            continue;
        if (m_pData && entry.decoderID > 0)
            m_pData->deleteSingleUsedDecoderBind(entry.decoderID);
        entry.decoderID = 0;
    }
}

void CSeatGridPaintWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers no further move or drop events to a widget that has not accepted the enter
    // event.
    if (m_bEnable && event->mimeData()->hasFormat(DragPayload::kNodeDrag))
        event->acceptProposedAction();
}

void CSeatGridPaintWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_bEnable || !event->mimeData()->hasFormat(DragPayload::kNodeDrag))
        return;
    event->acceptProposedAction();
    // Between or beside screens the selection stays where it was.
    const int k = calPositionIndex(event->posF().x(), event->posF().y());
    if (k >= 0 && k != m_nCurScrnIndex) {
        m_nCurScrnIndex = k;
        update();
    }
}

void CSeatGridPaintWidget::dragLeaveEvent(QDragLeaveEvent*)
{
    // Dropping the selection means that a drag coming back beside the grid has no target until it
    // passes over a screen.
    clearCurSelect();
    update();
}

void CSeatGridPaintWidget::dropEvent(QDropEvent* event)
{
    qint64 nodeID = 0;
    if (!m_bEnable || !event->mimeData()->hasFormat(DragPayload::kNodeDrag))
        return;
    event->acceptProposedAction();
    // A payload too short for the node id is ignored.
    if (!DragPayload::readNodeId(*event->mimeData(), nodeID))
        return;
    // The target is the screen selected by dragMoveEvent, not the drop position, so a drop beside
    // the grid binds to the last screen passed.
    if (m_nCurScrnIndex < 0 || m_nCurScrnIndex >= m_nRow * m_nColumn || nodeID <= 0 || !m_pData)
        return;
    // Only a free node may be bound, and never to two screens of this seat.
    const sNodeListInfo nodes = m_pData->getNodeList();
    const bool isFree = std::any_of(nodes.vNotusedNode.begin(), nodes.vNotusedNode.end(),
                                    [nodeID](const sNodeBasicInfo& n) { return n.decoderID == nodeID; });
    const auto& entries = m_seatInfo.vSeatDecoderInfo;
    const bool boundHere = std::any_of(entries.begin(), entries.end(),
                                       [nodeID](const sSeatDecoderInfo& e) { return e.decoderID == nodeID; });
    if (!isFree || boundHere)
        return;
    const sSeatDecoderInfo* entry = entryOf(m_nCurScrnIndex);
    // The old id has to be read before setDecoder overwrites it. If the screen holds node 7 and
    // free node 9 is dropped, transferDecoder gets 9 and 7, then the entry becomes 9; with nothing
    // bound the second value is 0.
    const qint64 old = entry ? entry->decoderID : 0;
    m_pData->transferDecoder(nodeID, old > 0 ? old : 0);
    setDecoder(m_nCurScrnIndex, nodeID);
    emit sigNodeStateChanged();
    update();
}

void CSeatGridPaintWidget::setDecoder(int index, qint64 decoderID)
{
    for (sSeatDecoderInfo& entry : m_seatInfo.vSeatDecoderInfo) {
        if (entry.index == index) {
            entry.decoderID = decoderID;
            return;
        }
    }
    // A screen without an entry gets one here. The braces fill the members by position: id first,
    // then index.
    m_seatInfo.vSeatDecoderInfo.push_back(sSeatDecoderInfo{decoderID, index});
}
