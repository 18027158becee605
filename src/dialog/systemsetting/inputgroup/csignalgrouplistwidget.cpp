/*
 * Paints the input groups as a grid of tiles, with tile 0 reserved for creating a group, and
 * handles the mouse and drops on them. Each paint recomputes vRectCell from the shared data, and
 * the hit tests use those rectangles, so tile i (from 1) stands for groups[i - 1] as of the last
 * paint. Opening, adding, renaming and deleting are only emitted as signals. A drop is the
 * exception: it changes the shared data and saves the group itself, undoing the change if the save
 * fails.
 */
#include "dialog/systemsetting/inputgroup/csignalgrouplistwidget.h"

#include "core/csignalgroupwidgetdata.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/inputgroup/groupdeletesquare.h"
#include "job/csigsrcgroupwidgetjob.h"
#include "logger/clogger.h"
#include "ui/svgicon.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/dragpayload.h"

CSignalGroupListWidget::CSignalGroupListWidget(CSignalGroupWidgetData* data, QWidget* parent)
    : QWidget(parent)
    , m_pData(data)
{
    setAcceptDrops(true);
    // Without tracking, move events arrive only while a button is held, and tiles would not light
    // up under a free pointer.
    setMouseTracking(true);

    auto* title = new QLabel(tr("输入源分组"), this);
    title->setFixedHeight(20);
    title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); font-weight: bold; font-size: 16px;"));
    auto* hint = new QLabel(tr("从左侧信号源列表选择信号源拖入此绑定"), this);
    hint->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_nLeftMargin, 22, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(hint);
    layout->addStretch();
}

// The repaint is needed because the flag decides whether the delete square is drawn and how the
// new-group tile is coloured.
void CSignalGroupListWidget::setEnableCtl(bool enable)
{
    _bHandleRight = enable;
    update();
}

// A repaint is enough to take in a changed group list, since paintEvent rebuilds the tiles from
// the data. Until it runs, hit tests still see the old tiles.
void CSignalGroupListWidget::updateWidget()
{
    update();
}

void CSignalGroupListWidget::initPosition()
{
    const std::vector<sSignalGroupInfo>& groups = *m_pData->getSigSrcGroupInfo();
    const int n = int(groups.size());
    // Must come first: it sets the column count and the tile size used below. The extra one is the
    // new-group tile.
    initColumnAndRow(n + 1);

    vRectCell.clear();
    vRectCell.reserve(n + 1);
    // Tile 0 carries group id 0, which the id checks before opening, renaming or deleting from the
    // menu reject.
    vRectCell.append({0, QRectF(m_nLeftMargin, m_nTopMargin, m_nCellRectWid, m_nCellRectHei)});
    // Tiles fill row by row, with tile 0 taking the first place. With 3 columns, group tile 4
    // lands in column 4 % 3 = 1 and row 4 / 3 = 1, both counted from 0.
    for (int i = 1; i <= n; ++i) {
        const qreal x = (i % m_nColumns) * (m_nCellRectWid + m_nHorSpace) + m_nLeftMargin;
        const qreal y = (i / m_nColumns) * (m_nCellRectHei + m_nVerSpace) + m_nTopMargin;
        vRectCell.append({groups[size_t(i - 1)].groupID, QRectF(x, y, m_nCellRectWid, m_nCellRectHei)});
    }
}

// Fits as many minimum-width tiles as possible, then widens them to use up the row. Suppose a
// width of 1000, minimum tile 200, margin 24 and gap 16: (1000 - 200 - 48) / 216 + 1 gives 4
// columns, and each tile becomes (1000 - 48 - 48) / 4 = 226 wide. The widget's own height then
// follows from the number of rows.
void CSignalGroupListWidget::initColumnAndRow(int count)
{
    const int w = width();
    // A grid narrower than one tile still has one column.
    m_nColumns = std::max(1, (w - m_nCellRectMinWid - 2 * m_nLeftMargin) / (m_nCellRectMinWid + m_nHorSpace) + 1);
    const int tileWid = (w - 2 * m_nLeftMargin - (m_nColumns - 1) * m_nHorSpace) / m_nColumns;
    // Never below the tile's inner margins, so no folder has a negative size.
    m_nCellRectWid = std::max(tileWid, 2 * m_nOtherSpace);
    m_nFolderFixedWid = m_nCellRectWid - 2 * m_nOtherSpace;
    // The name ends 30 pixels short of the folder's right edge, which leaves 13 pixels between it
    // and the 17-pixel delete square.
    m_nScrnNameWidth = m_nFolderFixedWid - 30;
    // Keeps the folder area at 16:9; a width of 320 gives a height of 180.
    m_nFolderFixedHei = m_nFolderFixedWid / 16 * 9;
    m_nCellRectHei = m_nFolderFixedHei + m_nOtherSpace + m_nTopSpace;
    // The division is done in double so that a part-filled row counts: 9 tiles in 4 columns give
    // 2.25, hence 3 rows. Integer division would lose the last row.
    const int rows = int(std::ceil(double(count) / m_nColumns));
    int h = int(m_nCellRectHei + m_nTopMargin + m_nBottomSpace + (rows - 1) * (m_nCellRectHei + m_nVerSpace));
    // Never shorter than the parent, so a few tiles still leave the whole area painted and open to
    // drops.
    if (parentWidget() && h < parentWidget()->height())
        h = parentWidget()->height();
    // This runs inside paintEvent, and a new height causes a resize and another paint, so it is
    // set only when something differs. The second test covers a height that already matches by
    // chance but is not yet fixed.
    if (h != height() || minimumHeight() != maximumHeight())
        setFixedHeight(h);
}

// Returns -1 in the gaps between tiles, and everywhere before the first paint, when there are no
// rectangles yet.
int CSignalGroupListWidget::calPositionIndex(int x, int y) const
{
    const QPointF point(x, y);
    for (int i = 0; i < vRectCell.size(); ++i) {
        if (vRectCell[i].rectCell.contains(point))
            return i;
    }
    return -1;
}

bool CSignalGroupListWidget::lookDeletePosition(int index, int x, int y) const
{
    // Rejects both a miss (-1) and the new-group tile, which has no delete square. Callers can
    // therefore pass the result of calPositionIndex unchecked.
    if (index < 1 || index >= vRectCell.size())
        return false;
    const QRectF& cell = vRectCell[index].rectCell;
    const qreal right = cell.x() + cell.width();
    const qreal top = cell.y();
    return right - m_nOtherSpace - m_nDelImgW <= x && x <= right - m_nOtherSpace && top + 20 <= y
           && y <= top + 20 + m_nDelImgH;
}

void CSignalGroupListWidget::UpdateHoverState(int x, int y)
{
    const int index = calPositionIndex(x, y);
    // While the pointer stays on one tile, a repaint is requested only when it enters or leaves
    // the delete square, not on every move.
    if (index == m_nCurHoverIndex && index >= 0) {
        const eDeleteState state = lookDeletePosition(index, x, y) ? e_DeleteHover : e_DeleteNormal;
        if (state != m_nDeleteState) {
            m_nDeleteState = state;
            update();
        }
        return;
    }
    m_nCurHoverIndex = index;
    update();
}

// Opens the group of a tile by emitting its id; misses and the new-group tile are ignored.
void CSignalGroupListWidget::setSingleScrnGroup(int index)
{
    if (index < 1 || index >= vRectCell.size())
        return;
    const int64_t groupID = vRectCell[index].groupID;
    if (groupID > 0)
        emit sigCurrentItemChanged(groupID);
}

void CSignalGroupListWidget::dispalyMenu(int index, const QPoint& globalPos)
{
    if (index < 1 || index >= vRectCell.size())
        return;
    // The cells may be rebuilt while the menu runs; the group is fixed now.
    const int64_t groupID = vRectCell[index].groupID;
    QMenu menu;
    menu.setWindowFlags(menu.windowFlags() | Qt::NoDropShadowWindowHint | Qt::FramelessWindowHint);
    menu.setAttribute(Qt::WA_TranslucentBackground);
    QAction* open = menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_set.svg")), tr("设置"));
    // Both stay null for a read-only user, who gets just the entry that opens the group.
    QAction* rename = nullptr;
    QAction* remove = nullptr;
    if (_bHandleRight) {
        rename = menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_rename.svg")), tr("重命名"));
        remove = menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_delete.svg")), tr("删除"));
    }
    QAction* chosen = menu.exec(globalPos);
    // Has to come before the comparisons: in read-only mode rename is null too, so a dismissed
    // menu would otherwise match it.
    if (chosen == nullptr)
        return;
    if (chosen == open) {
        if (groupID > 0)
            emit sigCurrentItemChanged(groupID);
    } else if (chosen == rename) {
        if (groupID >= 1)
            emit sigRenameGroupName(groupID);
    } else if (chosen == remove) {
        // The highlights are stored as tile positions, not group ids. After a deletion the same
        // position would belong to the group that moved up, so the clear calls come before the
        // signal.
        if (groupID >= 1) {
            clearCurSelect();
            clearCurHover();
            emit sigDeleteItem(groupID);
        }
    }
}

void CSignalGroupListWidget::mouseMoveEvent(QMouseEvent* event)
{
    UpdateHoverState(event->pos().x(), event->pos().y());
    QWidget::mouseMoveEvent(event);
}

void CSignalGroupListWidget::mousePressEvent(QMouseEvent* event)
{
    if (!_bHandleRight)
        return;
    const int index = calPositionIndex(event->pos().x(), event->pos().y());
    // The press only shows the square as pushed and selects the tile; the deletion is requested on
    // release.
    if (event->button() == Qt::LeftButton && lookDeletePosition(index, event->pos().x(), event->pos().y())) {
        event->accept();
        m_nDeleteState = e_DeleteDown;
        m_nCurIndex = index;
        update();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CSignalGroupListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const int x = event->pos().x();
    const int y = event->pos().y();
    const int index = calPositionIndex(x, y);
    if (index < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A left release selects the tile under it. On tile 0 it also asks for a new group, and on the
    // delete square for a deletion.
    if (_bHandleRight && event->button() == Qt::LeftButton) {
        m_nCurIndex = index;
        if (index == 0) {
            emit sigAddNewGroup();
        } else if (lookDeletePosition(index, x, y)) {
            m_nDeleteState = e_DeleteNormal;
            emit sigDeleteItem(vRectCell[index].groupID);
        }
        update();
    }
    // Not tied to _bHandleRight, because the menu itself leaves out the editing entries for
    // read-only users.
    if (event->button() == Qt::RightButton && m_nCurHoverIndex >= 1)
        dispalyMenu(index, event->globalPos());
    QWidget::mouseReleaseEvent(event);
}

// Opening a group by double click works in read-only mode as well.
void CSignalGroupListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setSingleScrnGroup(calPositionIndex(event->pos().x(), event->pos().y()));
    QWidget::mouseDoubleClickEvent(event);
}

void CSignalGroupListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The repaint recomputes the columns and tile sizes for the new width.
    update();
}

void CSignalGroupListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers move and drop events only to a widget that accepted the enter event. The payload
    // is checked later.
    event->accept();
}

void CSignalGroupListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    event->accept();
    if (!event->mimeData()->hasFormat(DragPayload::kSignalDrag))
        return;
    // No mouse move events arrive during a drag, so the tile under the pointer is highlighted from
    // here.
    const int index = calPositionIndex(event->pos().x(), event->pos().y());
    if (index != m_nCurHoverIndex) {
        m_nCurHoverIndex = index;
        update();
    }
}

void CSignalGroupListWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void CSignalGroupListWidget::dropEvent(QDropEvent* event)
{
    event->accept();
    // Read-only pages take no drops (their own lists cannot start one).
    if (!_bHandleRight)
        return;
    const int index = calPositionIndex(event->pos().x(), event->pos().y());
    m_nCurHoverIndex = index;
    qint64 signalID = 0;
    // The index is tested first, so a drop on the new-group tile or in a gap is not even read. It
    // just leads to a repaint.
    if (index >= 1 && m_pData->readDroppedSigSrc(*event->mimeData(), signalID))
        dropOnFolder(vRectCell[index].groupID, signalID);
    update();
}

// The signal is added to the shared copy before saving, because the job is given just the group id
// and works from that copy. The result of the add picks the message: stored, refused because this
// group already has the signal, or refused because another group has it.
void CSignalGroupListWidget::dropOnFolder(int64_t groupID, qint64 signalID)
{
    switch (m_pData->addGroupSignalID(groupID, signalID)) {
    case e_success: {
        CSigSrcGroupWidgetJob job(m_pData);
        const COutcome outcome = job.saveSigSrcGroup(groupID);
        if (!outcome.isDone()) {
            // Left in the copy, the one-group rule would refuse this signal
            // everywhere although the manager never stored it.
            m_pData->removeGroupSignalID(groupID, signalID);
        }
        if (outcome.isDone())
            ToastDialog::popUp(tr("保存成功"), e_suc, 120);
        else if (!CUnansweredTip::shownFor(outcome))
            ToastDialog::popUp(tr("保存失败"), e_erro, 120);
        LOG_OUTPUT(2, "SignalGroup_Save: %d, GroupID: %lld, SignalID: %lld", outcome.isDone() ? 1 : 0, qlonglong(groupID),
                   qlonglong(signalID));
        break;
    }
    case e_failed:
        ToastDialog::popUp(tr("保存失败"), e_erro, 120);
        break;
    case e_innernal_exist:
        ToastDialog::popUp(tr("该分组内已存在此信号源"), e_tip, 120);
        break;
    case e_external_exist:
        ToastDialog::popUp(tr("其他分组已存在此信号源"), e_tip, 120);
        break;
    default:
        break;
    }
}

void CSignalGroupListWidget::paintEvent(QPaintEvent*)
{
    // Must run before the loop: groups[i - 1] is read there without a bounds check and relies on
    // the tiles having been built from the same list.
    initPosition();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(17, 17, 17));

    QFont newGroupFont = font();
    newGroupFont.setBold(true);
    newGroupFont.setPixelSize(16);
    QFont nameFont = font();
    nameFont.setPixelSize(12);
    const std::vector<sSignalGroupInfo>& groups = *m_pData->getSigSrcGroupInfo();

    for (int i = 0; i < vRectCell.size(); ++i) {
        const QRectF cell = vRectCell[i].rectCell;
        QColor pen(69, 71, 77);
        QColor brush(44, 46, 51);
        // Selection takes precedence over hover when both fall on the same tile.
        if (i == m_nCurIndex) {
            pen = QColor(97, 129, 224);
            brush = QColor(71, 77, 89);
        } else if (i == m_nCurHoverIndex) {
            pen = QColor(56, 80, 128);
            brush = QColor(51, 55, 64);
        }
        painter.setPen(QPen(pen, 1));
        painter.setBrush(brush);
        painter.drawRoundedRect(cell, BORDER_RADIUS, BORDER_RADIUS);

        if (i == 0) {
            painter.setFont(newGroupFont);
            painter.setPen(_bHandleRight ? QColor(Qt::white) : QColor(153, 153, 153));
            painter.drawText(QRectF(cell.x(), cell.y() + m_nFolderFixedHei + m_nOtherSpace, cell.width(),
                                    m_nScrnNameHeight + m_nOtherSpace),
                             Qt::AlignCenter, tr("新建分组"));
            continue;
        }

        painter.setFont(nameFont);
        painter.setPen(Qt::white);
        const QString name = QString::fromStdString(groups[size_t(i - 1)].groupName);
        // Measured with the painter's current font, so nameFont has to be set beforehand or the
        // name would be cut at the wrong length.
        const QString shown = painter.fontMetrics().elidedText(name, Qt::ElideRight, int(m_nScrnNameWidth));
        painter.drawText(QRectF(cell.x() + m_nOtherSpace, cell.y() + m_nNameTopSpace, m_nScrnNameWidth,
                                m_nScrnNameHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, shown);

        // Drawn on the hovered tile alone, and only when editing is allowed. Tile 0 never gets
        // here because of the continue above.
        if (_bHandleRight && i == m_nCurHoverIndex) {
            const qreal right = cell.x() + cell.width();
            paintGroupDeleteSquare(painter, QRectF(right - m_nOtherSpace - 17, cell.y() + m_nNameTopSpace, 17, 17),
                                   m_nDeleteState, true);
        }

        const QRectF folder(cell.x() + m_nOtherSpace, cell.y() + m_nTopSpace, m_nFolderFixedWid, m_nFolderFixedHei);
        painter.setPen(Qt::transparent);
        painter.setBrush(QColor(22, 23, 26));
        painter.drawRect(folder);
        // Half the picture size is taken off the folder's centre on both axes, which keeps the
        // icon centred at any tile width.
        const QRectF picture(folder.center().x() - m_nFolderImgW / 2.0, folder.center().y() - m_nFolderImgH / 2.0,
                             m_nFolderImgW, m_nFolderImgH);
        SvgIcon::paint(&painter, QStringLiteral(":/res/res/image/menu/group_folder.svg"), picture);
    }

    // The plus of the new-group tile.
    const QRectF first = vRectCell.first().rectCell;
    const int cx = int(first.x() + m_nOtherSpace + m_nFolderFixedWid / 2);
    const int cy = int(first.y() + m_nOtherSpace + m_nFolderFixedHei / 2);
    painter.setPen(Qt::NoPen);
    // A lower opacity marks the plus as inactive in read-only mode.
    painter.setBrush(QColor(9, 119, 229, _bHandleRight ? 255 : 100));
    // Two bars of 44 by 4 pixels cross at (cx, cy), each reaching 22 pixels to either side of it.
    painter.drawRoundedRect(QRect(cx - 22, cy - 2, 44, 4), 1, 1);
    painter.drawRoundedRect(QRect(cx - 2, cy - 22, 4, 44), 1, 1);
}
