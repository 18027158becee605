/*
 * Paints the cells of one KVM source and turns mouse and drop events into edits of the shared
 * CKvmBindWidgetData. Each paint rebuilds the cell rectangles and the hit tests read that cache,
 * so a new size counts for the mouse only after the next paint. Row and column counts are cached
 * too, and updateCurGroupId must be called when another source is selected. Bindings and names, by
 * contrast, are looked up afresh. A cell is known by its row-major index, with -1 for no cell.
 */
#include "dialog/systemsetting/inputgroup/cgridpaintwidget.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "core/ckvmbindwidgetdata.h"
#include "core/dragpayload.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "logger/clogger.h"
#include "ui/svgicon.h"
#include "ui/windowfill.h"

namespace {

const QColor kBackground(17, 17, 17);
const QColor kCellFill(54, 58, 64);
const QColor kGridLine(87, 92, 102);
const QColor kHighlight(97, 130, 224);
const QColor kSelectedFill(30, 41, 62);
const QColor kText(235, 248, 255);

QString deleteIconPath(eDeleteState state)
{
    switch (state) {
    case e_DeleteNormal:
        return QStringLiteral(":/res/res/image/syssetting/delete_normal.svg");
    case e_DeleteHover:
        return QStringLiteral(":/res/res/image/syssetting/delete_hover.svg");
    case e_DeleteDown:
        return QStringLiteral(":/res/res/image/syssetting/delete_down.svg");
    case e_DeleteNone:
        break;
    }
    // Reached for e_DeleteNone. The switch has no default, so a compiler can warn when a new state
    // is left out.
    return QString();
}

// A drop counts only with a whole node record naming a signal or camera.
bool readNodeId(const QMimeData* mime, qint64& id)
{
    sDragInfo info;
    if (!mime || !DragPayload::readNodeInfo(*mime, info) || info.itemId <= 0)
        return false;
    // Written only on success, so callers must test the result before using id.
    id = info.itemId;
    return true;
}

} // namespace

CGridPaintWidget::CGridPaintWidget(CKvmBindWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
{
    // Without tracking, moves arrive only while a button is held and there would be no hover.
    setMouseTracking(true);
    setAcceptDrops(true);
    fillWindow(this, kBackground);
}

void CGridPaintWidget::setEnableCtl(bool enable)
{
    m_bEditable = enable;
    // Also cancels a delete press in progress: the release looks for e_DeleteDown and no longer
    // finds it.
    m_nDeleteState = e_DeleteNormal;
    update();
}

void CGridPaintWidget::updateCurGroupId()
{
    // Starts from an empty grid, which is what remains when no source is selected or the lookup
    // does not find it.
    m_nRow = 0;
    m_nColumn = 0;
    const qint64 kvmID = m_pData->getCurKvmID();
    if (kvmID > 0) {
        sKvmInfo kvm;
        // The ID is preset to 0 and compared after the lookup, so a record that was not filled in
        // is never taken for the source.
        kvm.kvmID = 0;
        m_pData->getDefKvmInfo(kvmID, kvm);
        if (kvm.kvmID == kvmID) {
            m_nRow = std::max(kvm.row, 0);
            m_nColumn = std::max(kvm.column, 0);
        }
    }
    // The old indices refer to the previous grid and may not exist in the new one.
    clearCurSelect();
    m_nCurHoverIndex = -1;
    update();
}

void CGridPaintWidget::clearCurSelect()
{
    m_nCurScrnIndex = -1;
}

void CGridPaintWidget::calControlPos()
{
    // Cleared before the early return, so a grid that cannot be drawn leaves no stale cells for
    // the hit tests.
    vRectPosition.clear();
    // Both directions are divided by the larger count. An n x n block of 16:9 cells is itself
    // 16:9, so comparing the usable area with that ratio tells which side is the limit.
    const int n = std::max(m_nRow, m_nColumn);
    const float usableWidth = 0.8f * float(width());
    const float usableHeight = float(height() - 2 * m_topMargin);
    // A grid of no rows or columns, or a widget squeezed to nothing, has no cells.
    if (m_nRow <= 0 || m_nColumn <= 0 || usableWidth <= 0 || usableHeight <= 0)
        return;
    qreal cellWidth = 0;
    qreal cellHeight = 0;
    if (usableWidth / usableHeight <= 16.0f / 9.0f) {
        // Width is the limit. A 1000 x 620 widget has 800 x 600 usable, a ratio of 1.33; with 2
        // rows and 4 columns, n is 4, cells are 200 x 112.5, and the grid starts at left 100, top
        // 197.5.
        cellWidth = usableWidth / n;
        cellHeight = cellWidth * 9 / 16;
    } else {
        // Height is the limit. At 1000 x 320 the usable area is 800 x 300, a ratio of 2.67; with n
        // = 4, cells are 75 high and about 133 wide.
        cellHeight = usableHeight / n;
        cellWidth = cellHeight * 16 / 9;
    }
    const qreal left = (width() - m_nColumn * cellWidth) / 2;
    const qreal top = (height() - m_nRow * cellHeight) / 2;
    vRectPosition.reserve(size_t(m_nRow) * size_t(m_nColumn));
    // Row-major order gives index r * m_nColumn + c: with 4 columns, row 1 and column 2 is index
    // 6. The data object is addressed by this same index.
    for (int r = 0; r < m_nRow; ++r) {
        for (int c = 0; c < m_nColumn; ++c)
            vRectPosition.emplace_back(left + c * cellWidth, top + r * cellHeight, cellWidth, cellHeight);
    }
}

int CGridPaintWidget::calPositionIndex(int x, int y) const
{
    // Neighbouring cells share an edge, and the first match wins: a point on the edge belongs to
    // the cell with the lower index.
    for (size_t i = 0; i < vRectPosition.size(); ++i) {
        const QRectF& rect = vRectPosition[i];
        // Edges included.
        if (x >= rect.left() && x <= rect.right() && y >= rect.top() && y <= rect.bottom())
            return int(i);
    }
    return -1;
}

QRectF CGridPaintWidget::deleteRect(int index) const
{
    // No range check here; lookDeletePosition tests the index before it calls this.
    const QRectF& cell = vRectPosition[size_t(index)];
    return QRectF(cell.right() - m_nDelImgW, cell.top(), m_nDelImgW, m_nDelImgH);
}

bool CGridPaintWidget::deleteDecoderFlg(int index) const
{
    return getNodeID(index) != 0;
}

bool CGridPaintWidget::lookDeletePosition(int index, int x, int y) const
{
    // The binding is tested on the hovered cell but the area is taken from index, so the two
    // should be the same cell. The move and press handlers set m_nCurHoverIndex first for that
    // reason.
    if (m_nCurHoverIndex < 0 || index < 0 || size_t(index) >= vRectPosition.size()
        || !deleteDecoderFlg(m_nCurHoverIndex))
        return false;
    const QRectF area = deleteRect(index);
    return x >= area.left() && x <= area.right() && y >= area.top() && y <= area.bottom();
}

qint64 CGridPaintWidget::getNodeID(int index) const
{
    const qint64 kvmID = m_pData->getCurKvmID();
    if (kvmID < 1)
        return 0;
    sKvmBindInfo cell;
    cell.signalID = 0;
    // An index of -1 marks the record as unfilled. Only a record that carries the requested index
    // counts; otherwise the result is 0, which stands for an unbound cell.
    cell.index = -1;
    m_pData->getDefKvmBindInfo(kvmID, index, cell);
    return cell.index == index ? cell.signalID : 0;
}

void CGridPaintWidget::setDeleteState(eDeleteState state)
{
    if (m_nDeleteState != state) {
        m_nDeleteState = state;
        update();
    }
}

void CGridPaintWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const int index = calPositionIndex(pos.x(), pos.y());
    if (index != m_nCurHoverIndex) {
        m_nCurHoverIndex = index;
        // Entering another cell works the icon state out anew, which also drops e_DeleteDown: a
        // press dragged to another cell no longer deletes.
        m_nDeleteState = lookDeletePosition(index, pos.x(), pos.y()) ? e_DeleteHover : e_DeleteNormal;
        update();
    } else if (index >= 0 && m_nDeleteState != e_DeleteDown) {
        // Not reached while the icon is held down, so small moves within the cell keep the press
        // alive until the release decides.
        setDeleteState(lookDeletePosition(index, pos.x(), pos.y()) ? e_DeleteHover : e_DeleteNormal);
    }
    QWidget::mouseMoveEvent(event);
}

void CGridPaintWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_bEditable || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->pos();
    const int index = calPositionIndex(pos.x(), pos.y());
    if (index < 0)
        return;
    // The pointer is where it presses, also when no move came first (after a dialog).
    m_nCurHoverIndex = index;
    // A press on the icon leaves the selection alone; anywhere else in the cell it selects.
    if (lookDeletePosition(index, pos.x(), pos.y())) {
        setDeleteState(e_DeleteDown);
    } else if (index != m_nCurScrnIndex) {
        m_nCurScrnIndex = index;
        update();
    }
}

void CGridPaintWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bEditable || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->pos();
    const int index = calPositionIndex(pos.x(), pos.y());
    // Only a click on the icon (press and release on it) removes the binding.
    const bool onIcon = m_nDeleteState == e_DeleteDown && lookDeletePosition(index, pos.x(), pos.y());
    // Settled before the dialog opens, so the icon does not stay drawn as pressed behind it.
    m_nDeleteState = onIcon ? e_DeleteHover : e_DeleteNormal;
    update();
    if (!onIcon)
        return;
    CDeleteConfirmDlg confirm(tr("删除绑定节点"), tr("是否删除所选绑定节点?"), this);
    // exec() runs its own event loop, and the page may turn read-only while the question is open,
    // hence the second look at m_bEditable.
    if (confirm.exec() != QDialog::Accepted || !m_bEditable)
        return;
    // Read before the deletion, since the log line needs the ID that was bound.
    const qint64 signalID = getNodeID(index);
    m_pData->deleteCurBindNode(index);
    LOG_OUTPUT(2, "Kvm_UnbindNode: index = %d, signalID = %lld", index, qlonglong(signalID));
    update();
}

void CGridPaintWidget::leaveEvent(QEvent* event)
{
    m_nCurHoverIndex = -1;
    m_nDeleteState = e_DeleteNormal;
    update();
    QWidget::leaveEvent(event);
}

void CGridPaintWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // The layout is computed here rather than on resize, so a change of size or of row and column
    // counts is picked up by the next paint.
    calControlPos();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (vRectPosition.empty()) {
        painter.fillRect(rect(), kBackground);
        return;
    }
    const QRectF& first = vRectPosition.front();
    const QRectF grid(first.topLeft(), QSizeF(m_nColumn * first.width(), m_nRow * first.height()));
    painter.setPen(QPen(kGridLine, 1));
    painter.setBrush(kCellFill);
    // One outer rectangle plus the inner lines, counted from 1, draws each shared edge once
    // instead of twice.
    painter.drawRect(grid);
    for (int c = 1; c < m_nColumn; ++c) {
        const qreal x = grid.left() + c * first.width();
        painter.drawLine(QPointF(x, grid.top()), QPointF(x, grid.bottom()));
    }
    for (int r = 1; r < m_nRow; ++r) {
        const qreal y = grid.top() + r * first.height();
        painter.drawLine(QPointF(grid.left(), y), QPointF(grid.right(), y));
    }
    const int cells = int(vRectPosition.size());
    // The hovered cell is drawn before the selected one, so the selected frame stays whole where
    // they touch. A cell that is both is drawn as selected only.
    if (m_nCurHoverIndex >= 0 && m_nCurHoverIndex < cells && m_nCurHoverIndex != m_nCurScrnIndex) {
        painter.setPen(QPen(kHighlight, 1));
        painter.setBrush(kCellFill);
        painter.drawRect(vRectPosition[size_t(m_nCurHoverIndex)]);
    }
    if (m_nCurScrnIndex >= 0 && m_nCurScrnIndex < cells) {
        painter.setPen(QPen(kHighlight, 1));
        painter.setBrush(kSelectedFill);
        painter.drawRect(vRectPosition[size_t(m_nCurScrnIndex)]);
    }
    QFont textFont = font();
    textFont.setFamily(QStringLiteral("Microsoft YaHei"));
    textFont.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    painter.setFont(textFont);
    painter.setPen(kText);
    for (int i = 0; i < cells; ++i) {
        // An unbound cell yields ID 0; whenever no name comes back, the placeholder text is drawn
        // instead.
        QString name = CKvmBindWidgetData::getNodeName(getNodeID(i));
        if (name.isEmpty())
            name = tr("未设置");
        const QRectF& cell = vRectPosition[size_t(i)];
        painter.drawText(cell, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(name, Qt::ElideRight, int(cell.width()) - 8));
    }
    // The index is checked against the cells just laid out, because the hover may date from a
    // larger grid.
    if (m_bEditable && m_nCurHoverIndex >= 0 && m_nCurHoverIndex < cells && deleteDecoderFlg(m_nCurHoverIndex)) {
        const QString icon = deleteIconPath(m_nDeleteState);
        const QRectF& cell = vRectPosition[size_t(m_nCurHoverIndex)];
        // The icon is centred in its 40 x 28 hit area at the cell's top right.
        SvgIcon::paintCentred(&painter, icon, QRectF(cell.right() - m_nDelImgW, cell.top() + 1, m_nDelImgW, m_nDelImgH));
    }
}

void CGridPaintWidget::dragEnterEvent(QDragEnterEvent* event)
{
    qint64 id = 0;
    // The enter event has to be accepted, or Qt sends this widget neither the moves nor the drop.
    if (m_bEditable && readNodeId(event->mimeData(), id))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CGridPaintWidget::dragMoveEvent(QDragMoveEvent* event)
{
    qint64 id = 0;
    if (!m_bEditable || !readNodeId(event->mimeData(), id)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The selection marks the drop target during a drag. Between or beside the cells it becomes -1
    // and no cell is marked.
    const int index = calPositionIndex(event->pos().x(), event->pos().y());
    if (index != m_nCurScrnIndex) {
        m_nCurScrnIndex = index;
        update();
    }
}

void CGridPaintWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event);
    // The cell selected before the drag is not restored.
    clearCurSelect();
    update();
}

void CGridPaintWidget::dropEvent(QDropEvent* event)
{
    qint64 id = 0;
    if (!m_bEditable || !readNodeId(event->mimeData(), id)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The cell under the drop itself, whatever the moves before said.
    const int index = calPositionIndex(event->pos().x(), event->pos().y());
    m_nCurScrnIndex = index;
    // A drop outside the cells is accepted but binds nothing.
    if (index >= 0) {
        m_pData->transferNode(index, id);
        LOG_OUTPUT(2, "Kvm_BindNode: index = %d, signalID = %lld", index, qlonglong(id));
    }
    update();
}
