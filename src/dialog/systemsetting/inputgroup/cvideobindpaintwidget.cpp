/*
 * Paints one tile per audio-video pair and turns clicks and drops into signals; it changes no
 * binding itself. Each paint copies the entries from the data object and lays out the tiles, and
 * the mouse and drag handlers test against that last result. One index therefore addresses both
 * the rectangles and the entries, and the two must be renewed together. The hovered reset icon,
 * the pressed flag and the tile under a drag are kept between events and only steer the painting.
 * Without the right to edit, drops are refused and the reset icons do nothing.
 */
#include "dialog/systemsetting/inputgroup/cvideobindpaintwidget.h"
#include "dialog/systemsetting/inputgroup/bindtilelayout.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/caudiovideobindwidgetdata.h"
#include "core/dragpayload.h"
#include "ui/svgicon.h"

namespace {

// False for missing mime data or a payload that is not an audio source; the ID is meant to be used
// only after true.
bool readAudioID(const QMimeData* mime, qint64& audioEncoderID)
{
    return mime && DragPayload::readAudioBind(*mime, audioEncoderID);
}

} // namespace

CVideoBindPaintWidget::CVideoBindPaintWidget(CAudioVideoBindWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
{
    setAcceptDrops(true);
    // Without tracking, move events arrive only while a button is held, and the hover frame around
    // the reset icon would not appear.
    setMouseTracking(true);
}

void CVideoBindPaintWidget::setEnableCtl(bool enable)
{
    m_bEditable = enable;
    // Hover and press marks from the previous mode are cleared, so that no highlighted icon
    // survives the change.
    m_nCurResetIndex = -1;
    m_pressed = false;
    update();
}

void CVideoBindPaintWidget::initPosition()
{
    m_vBindInfo = m_pData->getVideoInfo();
    const int count = int(m_vBindInfo.size());
    m_nColumn = bindtiles::layOut(this, count,
                                  {m_nCellFixedWidth, m_nCellFixedHeight, m_nLeftSpace, m_nTopSpace, m_nHorSpace, m_nVerSpace},
                                  vRectPosition);
    // The list may have shrunk since the index was stored. With index 4 and only 4 entries left,
    // the valid range is 0 to 3, so the mark is dropped.
    if (m_nCurResetIndex >= count)
        m_nCurResetIndex = -1;
    if (m_nCurDragIndex >= count)
        m_nCurDragIndex = -1;
}

int CVideoBindPaintWidget::calPositionIndex(int x, int y) const
{
    return bindtiles::tileAt(vRectPosition, x, y);
}

bool CVideoBindPaintWidget::containResetPos(int index, int x, int y, int w, int h) const
{
    if (index < 0 || size_t(index) >= vRectPosition.size())
        return false;
    const QRect& tile = vRectPosition[size_t(index)];
    // Centres a w by h box in the tile, in widget coordinates, with both edges counting as inside.
    // For a tile at x 40, 400 wide, and w 24, left is 376 / 2 + 40 = 228 and right is 424 / 2 + 40
    // = 252. Dividing by 2.0 keeps the half pixel when the difference is odd.
    const double left = (tile.width() - w) / 2.0 + tile.x();
    const double right = (tile.width() + w) / 2.0 + tile.x();
    const double top = (tile.height() - h) / 2.0 + tile.y();
    const double bottom = (tile.height() + h) / 2.0 + tile.y();
    return left <= x && x <= right && top <= y && y <= bottom;
}

// A pair whose audio and video addresses are equal has nothing to reset. An index outside the
// entries also counts as disabled, so callers may index m_vBindInfo once this returns false.
bool CVideoBindPaintWidget::disableReset(int index) const
{
    if (index < 0 || size_t(index) >= m_vBindInfo.size())
        return true;
    const sAudioVideoBindInfo& entry = m_vBindInfo[size_t(index)];
    return entry.audioEncoderIP == entry.videoEncoderIP;
}

bool CVideoBindPaintWidget::inResetIcon(int index, const QPoint& pos) const
{
    return containResetPos(index, pos.x(), pos.y(), m_nResetSize, m_nResetSize);
}

void CVideoBindPaintWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const int index = calPositionIndex(pos.x(), pos.y());
    int resetIndex = -1;
    // No icon is highlighted while a drag is over a tile or when editing is off; resetIndex then
    // stays -1 and clears an earlier highlight.
    if (m_bEditable && m_nCurDragIndex < 0 && index >= 0) {
        if (disableReset(index))
            return;
        resetIndex = inResetIcon(index, pos) ? index : -1;
    }
    // Moves arrive for every pixel, so a repaint is requested only when the highlighted icon
    // changes.
    if (resetIndex != m_nCurResetIndex) {
        m_nCurResetIndex = resetIndex;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CVideoBindPaintWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const int index = calPositionIndex(pos.x(), pos.y());
    if (event->button() == Qt::LeftButton && m_nCurDragIndex < 0 && index >= 0) {
        if (disableReset(index))
            return;
        // Read-only: the icon is shown but unbinds nothing.
        if (m_bEditable && inResetIcon(index, pos)) {
            m_nCurResetIndex = index;
            m_pressed = true;
            update();
            // The unbind request goes out on the press, not on the release. Moving off the icon
            // before letting go does not cancel it.
            emit sigUnbindAudioVideo(m_vBindInfo[size_t(index)].videoEncoderID);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

// Ends the pressed look wherever the button is released. Nothing else hangs on the release.
void CVideoBindPaintWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void CVideoBindPaintWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // Must run before the loop: it renews the entries and the rectangles together, and the loop
    // reads m_vBindInfo with the index of a rectangle.
    initPosition();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QColor(17, 17, 17));
    painter.setBrush(QColor(17, 17, 17));
    painter.drawRect(rect());
    const QString audioIcon = QStringLiteral(":/res/res/image/syssetting/audio.svg");
    const QString videoIcon = QStringLiteral(":/res/res/image/syssetting/video.svg");
    for (size_t i = 0; i < vRectPosition.size(); ++i) {
        const QRect& tile = vRectPosition[i];
        const sAudioVideoBindInfo& entry = m_vBindInfo[i];
        const int x = tile.x();
        const int y = tile.y();
        // Set anew for each tile, because the text and the reset frame of the previous one leave
        // another pen and brush behind.
        painter.setPen(int(i) == m_nCurDragIndex ? QColor(9, 119, 229) : QColor(69, 71, 77));
        painter.setBrush(QColor(44, 46, 51));
        painter.drawRoundedRect(tile, 4, 4);

        SvgIcon::paint(&painter, audioIcon, QRectF(x + 22, y + 22, 20, 20));
        painter.setPen(Qt::white);
        painter.drawText(QRect(x + 56, y + 8, 97, 52), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(entry.audioEncoderIP));
        // The video half is measured from the right edge of the cell and ends 9 pixels before it.
        // With a cell 400 wide, a half of 160 and x 0, it starts at 400 - 1 - 160 - 8 = 231 and
        // ends at 391.
        const int videoLeft = x + m_nCellFixedWidth - 1 - m_nAVFixedWidth - 8;
        SvgIcon::paint(&painter, videoIcon, QRectF(videoLeft + 14, y + 22, 20, 20));
        painter.drawText(QRect(videoLeft + 48, y + 8, 97, 52), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(entry.videoEncoderIP));

        // Has to cover the same square as containResetPos. That method centres on the tile's own
        // size and this line on the fixed cell size, so the two agree as long as tiles have the
        // fixed size.
        const QRectF reset(x + (m_nCellFixedWidth - m_nResetSize) / 2.0, y + (m_nCellFixedHeight - m_nResetSize) / 2.0,
                           m_nResetSize, m_nResetSize);
        // Read-only, the icons look as they act: they do nothing.
        if (entry.audioEncoderIP == entry.videoEncoderIP || !m_bEditable) {
            SvgIcon::paintCentred(&painter, QStringLiteral(":/res/res/image/syssetting/reset_disable.svg"), reset);
            continue;
        }
        // The frame goes under the icon, so it is drawn first.
        if (int(i) == m_nCurResetIndex) {
            painter.setPen(QColor(9, 119, 229));
            painter.setBrush(m_pressed ? QColor(71, 77, 89) : QColor(44, 46, 51));
            painter.drawRoundedRect(reset, 4, 4);
        }
        SvgIcon::paintCentred(&painter, QStringLiteral(":/res/res/image/syssetting/reset_normal.svg"), reset);
    }
}

void CVideoBindPaintWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

// Accepting here is what makes Qt deliver the later move and drop events to this widget.
void CVideoBindPaintWidget::dragEnterEvent(QDragEnterEvent* event)
{
    qint64 audioID = 0;
    if (m_bEditable && readAudioID(event->mimeData(), audioID))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CVideoBindPaintWidget::dragMoveEvent(QDragMoveEvent* event)
{
    qint64 audioID = 0;
    // Checked again at each move, since the right to edit can be withdrawn while a drag is under
    // way.
    if (!m_bEditable || !readAudioID(event->mimeData(), audioID)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int index = calPositionIndex(event->pos().x(), event->pos().y());
    // Between tiles the index is -1, which removes the highlight from the tile just left.
    if (index != m_nCurDragIndex) {
        m_nCurDragIndex = index;
        update();
    }
}

// Also called when the drag is cancelled over the widget. No drop follows then, so the highlight
// has to be removed here.
void CVideoBindPaintWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event);
    m_pressed = false;
    m_nCurDragIndex = -1;
    update();
}

void CVideoBindPaintWidget::dropEvent(QDropEvent* event)
{
    qint64 audioID = 0;
    if (!m_bEditable || !readAudioID(event->mimeData(), audioID)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const int index = calPositionIndex(event->pos().x(), event->pos().y());
    // Cleared before the position is judged, so the highlight also goes away when the drop lands
    // between tiles. Such a drop emits nothing.
    m_nCurDragIndex = -1;
    update();
    if (index < 0 || size_t(index) >= m_vBindInfo.size())
        return;
    sBindInfo bind;
    // The entry comes from the last paint's copy, the one the index was found in, so the ID
    // belongs to the tile the user saw.
    bind.videoEncoderID = m_vBindInfo[size_t(index)].videoEncoderID;
    bind.audioEncoderID = audioID;
    emit sigBindAudioVideo(bind);
}
