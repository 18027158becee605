/*
 * Lays out the members of the open group as painted tiles and turns clicks and drops into edits of
 * CSignalGroupWidgetData. Each paint first stores the tile rectangles in the members themselves,
 * and painting and hit tests then work on the copy that shownMembers returns. Tile indices are
 * therefore positions in the shown list, not in the full member list. Adding or removing members
 * ends in updateCurGroupInfo, which refreshes the data and schedules the paint that lays the tiles
 * out again.
 */
#include "dialog/systemsetting/inputgroup/cgrouppaintwidget.h"

#include "core/csignalgroupwidgetdata.h"
#include "core/dragpayload.h"
#include "core/itemroles.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/inputgroup/groupdeletesquare.h"
#include "ui/cimagebutton.h"
#include "ui/imagelabel.h"
#include "ui/svgicon.h"
#include "utils.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CGroupPaintWidget::CGroupPaintWidget(CSignalGroupWidgetData* data, QWidget* parent)
    : QWidget(parent)
    , m_pData(data)
{
    setAcceptDrops(true);
    setMouseTracking(true);

    m_pBackButton = new CImageButton(this);
    m_pBackButton->setFixedHeight(20);
    QFont backFont = m_pBackButton->font();
    backFont.setBold(true);
    backFont.setPixelSize(16);
    m_pBackButton->SetFont(backFont);
    m_pBackButton->SetTextStyle();
    m_pBackButton->setBtnText(tr("输入源分组"));
    connect(m_pBackButton, &QPushButton::clicked, this, &CGroupPaintWidget::SigBack);
    auto* crumb = new ImageLabel(this);
    crumb->setFixedSize(20, 20);
    crumb->SetIconPath(QStringLiteral(":/res/res/image/common/breadcrumbs.svg"));
    m_pCurGroupName = new QLabel(this);
    m_pCurGroupName->setFixedHeight(20);
    m_pCurGroupName->setAlignment(Qt::AlignVCenter);
    m_pCurGroupName->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); font-weight: bold; font-size: 16px;"));
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    header->addWidget(m_pBackButton);
    header->addWidget(crumb);
    header->addWidget(m_pCurGroupName);
    header->addStretch();

    auto* hint = new QLabel(tr("从左侧信号源列表选择信号源拖入此绑定"), this);
    hint->setFixedHeight(16);
    hint->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));

    // Only the header and the hint are child widgets; the tiles are painted. Both take 22 + 20 + 8
    // + 16 = 66 pixels from the top, which m_nTopSpace has to clear.
    auto* layout = new QVBoxLayout(this);
    layout->setDirection(QBoxLayout::TopToBottom);
    layout->setContentsMargins(m_nLeftSpace, 22, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addWidget(hint);
    layout->addStretch();
}

void CGroupPaintWidget::setEnableCtl(bool enable)
{
    // Blocks presses and drops and makes paintEvent draw the tiles at half opacity.
    _bHandleRight = enable;
    update();
}

void CGroupPaintWidget::updateCurGroupInfo()
{
    // The data is refreshed first, so the name and the coming paint both show the new state.
    m_pData->updateCurGroupInfo();
    m_pCurGroupName->setText(m_pData->getGroupName(m_pData->getCurGroupID()));
    update();
}

// The first tile needs only its own width and each further one a gap as well. With a side space of
// 20, tiles of 100 and gaps of 10, a width of 470 gives (470 - 40 - 100) / 110 + 1 = 4 columns.
// The count is also a divisor below, so it must not reach 0.
void CGroupPaintWidget::initPosition()
{
    std::vector<sSingleInfo>& members = *m_pData->getCurGroupInfo();
    const int n = int(members.size());
    // A strip narrower than one tile still has one column.
    m_pColumn = std::max(1, (width() - 2 * m_nLeftSpace - m_nCellFixedWid) / (m_nCellFixedWid + m_nHorSpace) + 1);
    // The division is done in double so that ceil can round up: 9 members in 4 columns need 3
    // rows. If the viewport is taller than the result, its height is used and the background fills
    // it.
    int h = int(m_nTopSpace + m_nBottomSpace + std::ceil(double(n) / m_pColumn) * (m_nCellFixedHei + m_nVerSpace));
    if (parentWidget() && parentWidget()->height() >= h)
        h = parentWidget()->height();
    // This runs inside paintEvent, so the height is set only when it differs or is not yet fixed;
    // setting it each time would disturb the layout on every paint.
    if (h != height() || minimumHeight() != maximumHeight())
        setFixedHeight(h);
    // Member 6 in 4 columns lands in column 2 (6 % 4) of row 1 (6 / 4), both counted from 0.
    for (int i = 0; i < n; ++i) {
        members[size_t(i)].rectPosition =
            QRectF(m_nLeftSpace + (i % m_pColumn) * (m_nCellFixedWid + m_nHorSpace),
                   m_nTopSpace + (i / m_pColumn) * (m_nCellFixedHei + m_nVerSpace), m_nCellFixedWid, m_nCellFixedHei);
    }
}

std::vector<sSingleInfo> CGroupPaintWidget::shownMembers() const
{
    // The result is a copy: changing it does not reach the group, which is why mousePressEvent
    // walks the members themselves.
    std::vector<sSingleInfo> shown;
    m_pData->GetCurShowRightGroupInfo(shown);
    return shown;
}

int CGroupPaintWidget::calPositionIndex(int x, int y) const
{
    // The rectangles are those of the last paint.
    const std::vector<sSingleInfo> shown = shownMembers();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].rectPosition.contains(QPointF(x, y)))
            return int(i);
    }
    return -1;
}

bool CGroupPaintWidget::lookDeletePosition(int index, int x, int y) const
{
    const std::vector<sSingleInfo> shown = shownMembers();
    if (index < 0 || index >= int(shown.size()))
        return false;
    // The area is a square set in from the tile's top right corner by half a margin. With the
    // tile's right edge at 300, its top at 100, margins of 12 and an icon width of 16, it spans x
    // 274 to 294 and y 106 to 126. paintEvent draws the icon by the same sums, so change both
    // together.
    const QRectF& tile = shown[size_t(index)].rectPosition;
    const qreal right = tile.x() + tile.width();
    const qreal top = tile.y();
    const int iconWidth = _deleteSize.width() + 4;
    const int halfX = _marginSize.width() / 2;
    const int halfY = _marginSize.height() / 2;
    return right - halfX - iconWidth <= x && x <= right - halfX && top + halfY <= y && y <= top + halfY + iconWidth;
}

void CGroupPaintWidget::removeSingleSignalFromGroup()
{
    const std::vector<sSingleInfo> shown = shownMembers();
    // The hover index may be -1 or lie past the end after the list has shrunk.
    if (m_nCurHoverIndex < 0 || m_nCurHoverIndex >= int(shown.size()))
        return;
    m_pData->deleteSingleSignal(shown[size_t(m_nCurHoverIndex)].basicInfo.signalID);
    updateCurGroupInfo();
}

QString CGroupPaintWidget::getSignalSrcImageURL(const sSingleInfo& member) const
{
    return getSignalImageURL(member.basicInfo.signalType, member.basicInfo.signalState);
}

void CGroupPaintWidget::clearGroup()
{
    CDeleteConfirmDlg confirm(tr("清空分组"), tr("是否删除分组内所有信号源?"));
    // 1 is QDialog::Accepted; closing or cancelling the question leaves the group as it is.
    if (confirm.exec() != 1)
        return;
    m_pData->clearGroupSignal(m_pData->getCurGroupID());
    updateCurGroupInfo();
}

void CGroupPaintWidget::removeGroup()
{
    // With nothing checked the user is told so and the group stays unchanged.
    if (!m_pData->CurGroupHasChecked()) {
        CMessageDialog::showModal(tr("请选择将要移出的信号源"), e_warning);
        return;
    }
    m_pData->deleteCurGroupSelectSignal();
    updateCurGroupInfo();
}

void CGroupPaintWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->pos().x();
    const int y = event->pos().y();
    const int index = calPositionIndex(x, y);
    if (index == m_nCurHoverIndex && index >= 0) {
        const eDeleteState state = lookDeletePosition(index, x, y) ? e_DeleteHover : e_DeleteNormal;
        // Moves within one tile repaint only when the icon changes its look.
        if (state != m_nDeleteState) {
            m_nDeleteState = state;
            update();
        }
    } else {
        m_nCurHoverIndex = index;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CGroupPaintWidget::mousePressEvent(QMouseEvent* event)
{
    if (!_bHandleRight || event->button() != Qt::LeftButton)
        return;
    const int x = event->pos().x();
    const int y = event->pos().y();
    const int index = calPositionIndex(x, y);
    if (index < 0)
        return;
    // The pressed tile is the hovered one even when no move came before.
    m_nCurHoverIndex = index;
    // A press on the icon only arms the deletion, which happens on release. Anywhere else on the
    // tile the press toggles its check mark at once.
    if (lookDeletePosition(index, x, y)) {
        m_nDeleteState = e_DeleteDown;
    } else {
        // Walk the members as the shown list does to find the pressed one.
        int shownIndex = -1;
        // Taken by reference so the toggle reaches the group's data. The counter advances only for
        // shown members: if the second member is not shown, shown index 1 is the third member.
        for (sSingleInfo& member : *m_pData->getCurGroupInfo()) {
            if (isShownRight(member.basicInfo.right) && ++shownIndex == index) {
                member.isCheck = !member.isCheck;
                break;
            }
        }
    }
    update();
}

void CGroupPaintWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_nDeleteState == e_DeleteDown) {
        // Reset before the removal, so one press removes at most one member.
        m_nDeleteState = e_DeleteNormal;
        update();
        removeSingleSignalFromGroup();
    }
    QWidget::mouseReleaseEvent(event);
}

void CGroupPaintWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The number of columns depends on the width, and the paint works it out again.
    update();
}

void CGroupPaintWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the format is tested here; the payload itself is read at the drop.
    if (!_bHandleRight || !event->mimeData()->hasFormat(DragPayload::kSignalDrag)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit sigDragIsEnter(true);
}

void CGroupPaintWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (_bHandleRight)
        emit sigDragIsEnter(false);
    QWidget::dragLeaveEvent(event);
}

void CGroupPaintWidget::dropEvent(QDropEvent* event)
{
    if (!_bHandleRight || !event->mimeData()->hasFormat(DragPayload::kSignalDrag)) {
        event->ignore();
        return;
    }
    event->accept();
    qint64 signalID = 0;
    // A payload that cannot be read adds nothing, though the drop has been accepted.
    if (m_pData->readDroppedSigSrc(*event->mimeData(), signalID)) {
        // A signal already in this group or in another one is refused with a toast. Other failures
        // pass without a message.
        switch (m_pData->addGroupSignalID(m_pData->getCurGroupID(), signalID)) {
        case e_success:
            updateCurGroupInfo();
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
    // Qt sends no leave event after a drop, so the drag frame has to be switched off here as well.
    emit sigDragIsEnter(false);
}

void CGroupPaintWidget::paintEvent(QPaintEvent*)
{
    // Must come before shownMembers(), whose copies take the rectangles along; the other way round
    // the tiles would be drawn in their old places.
    initPosition();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(17, 17, 17));
    // Set after the background is filled, so only the tiles fade in read-only mode.
    painter.setOpacity(_bHandleRight ? 1.0 : 0.5);

    const std::vector<sSingleInfo> shown = shownMembers();
    for (size_t i = 0; i < shown.size(); ++i) {
        const sSingleInfo& member = shown[i];
        const QRectF tile = member.rectPosition;
        QColor brush = member.isCheck ? QColor(71, 77, 89) : QColor(44, 46, 51);
        // Hover overrides the fill of a checked tile, but the blue border below still shows the
        // check.
        if (int(i) == m_nCurHoverIndex)
            brush = QColor(51, 55, 64);
        painter.setPen(QPen(member.isCheck ? QColor(97, 129, 224) : QColor(Qt::transparent), 1));
        painter.setBrush(brush);
        painter.drawRoundedRect(tile, _radius, _radius);

        SvgIcon::paint(&painter, getSignalSrcImageURL(member),
                       QRectF(tile.x() + _marginSize.width(), tile.y() + _marginSize.height(), _typeSize.width(),
                              _typeSize.height()));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(tile.x() + _marginSize.width(), tile.bottom() - _marginSize.height() - _sigNameH,
                                tile.width() - 2 * _marginSize.width(), _sigNameH),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(member.basicInfo.signalName));
    }

    // The hover index is checked again because the list may have shrunk since the last mouse move.
    if (_bHandleRight && m_nCurHoverIndex >= 0 && m_nCurHoverIndex < int(shown.size())) {
        const QRectF tile = shown[size_t(m_nCurHoverIndex)].rectPosition;
        const int side = _deleteSize.width() + 4;
        paintGroupDeleteSquare(painter,
                               QRectF(tile.x() + tile.width() - _marginSize.width() / 2 - side,
                                      tile.y() + _marginSize.height() / 2, side, side),
                               m_nDeleteState, false);
    }
}
