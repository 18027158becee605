/*
 * Paints the audio tiles and turns a press followed by a move into a drag that carries the
 * encoder's id. initPosition refreshes the data and the rectangles together, and paintEvent calls
 * it first, so update() is enough to show changed data. A left press on a tile selects it and arms
 * m_isMoving; a move beyond the drag distance uses that up and starts the drag.
 */
#include "dialog/systemsetting/inputgroup/caudiobindpaintwidget.h"
#include "dialog/systemsetting/inputgroup/bindtilelayout.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/caudiovideobindwidgetdata.h"
#include "core/dragpayload.h"
#include "ui/svgicon.h"

CAudioBindPaintWidget::CAudioBindPaintWidget(CAudioVideoBindWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
{
    // Reads the data at once, so pData must not be null, and it has to outlive the widget because
    // each paint reads it again.
    initPosition();
}

void CAudioBindPaintWidget::setEnableCtl(bool enable)
{
    m_bDragRight = enable;
    if (!enable) {
        // Read-only shows no selection it could not have made.
        m_nCurIndex = -1;
        m_isMoving = false;
    }
    update();
}

void CAudioBindPaintWidget::initPosition()
{
    m_vAudioInfo = m_pData->getAudioInfo();
    const int count = int(m_vAudioInfo.size());
    m_nColumn = bindtiles::layOut(this, count,
                                  {m_nCellFixedWidth, m_nCellFixedHeight, m_nLeftSpace, m_nTopSpace, m_nHorSpace, m_nVerSpace},
                                  vRectPosition);
    // The selection is a position, not an encoder: when five tiles shrink to four, index 4 is
    // dropped, but a reordered list keeps the same position selected.
    if (m_nCurIndex >= count)
        m_nCurIndex = -1;
}

int CAudioBindPaintWidget::calPositionIndex(int x, int y) const
{
    return bindtiles::tileAt(vRectPosition, x, y);
}

void CAudioBindPaintWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_bDragRight) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPoint = event->globalPos();
    m_isMoving = false;
    // Other buttons and presses beside the tiles give -1, which keeps the selection but arms no
    // drag.
    const int index = event->button() == Qt::LeftButton ? calPositionIndex(event->pos().x(), event->pos().y()) : -1;
    if (index >= 0) {
        m_isMoving = true;
        if (index == m_nCurIndex)
            return;
        m_nCurIndex = index;
        update();
    }
    QWidget::mousePressEvent(event);
}

void CAudioBindPaintWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bDragRight || !m_isMoving || !(event->buttons() & Qt::LeftButton))
        return;
    // Keeps a slightly shaky click from becoming a drag.
    if ((QPointF(event->globalPos()) - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which runs its own event loop and may swallow the release; a later move
    // must not start a second drag.
    m_isMoving = false;
    if (m_nCurIndex < 0 || size_t(m_nCurIndex) >= vRectPosition.size() || size_t(m_nCurIndex) >= m_vAudioInfo.size())
        return;
    // One pixel larger on each side to take in the antialiased border.
    const QRect tile = vRectPosition[size_t(m_nCurIndex)].adjusted(-1, -1, 1, 1);
    auto* mime = new QMimeData;
    DragPayload::setAudioBind(*mime, m_vAudioInfo[size_t(m_nCurIndex)].audioEncoderID);
    auto* drag = new QDrag(this);
    // grab paints the widget and so runs initPosition again; tile is a copy and stays valid while
    // the rectangles are rebuilt.
    const QPixmap picture = grab(tile);
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    drag->setMimeData(mime);
    // The drag owns the mime data and Qt disposes of the drag afterwards, so neither is deleted
    // here.
    drag->exec(Qt::MoveAction);
}

void CAudioBindPaintWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // The loop below indexes m_vAudioInfo by tile, which relies on both lists having been rebuilt
    // together here.
    initPosition();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QColor(17, 17, 17));
    painter.setBrush(QColor(17, 17, 17));
    painter.drawRect(rect());
    for (size_t i = 0; i < vRectPosition.size(); ++i) {
        const QRect& tile = vRectPosition[i];
        const bool selected = int(i) == m_nCurIndex;
        painter.setPen(selected ? QColor(9, 119, 229) : QColor(69, 71, 77));
        painter.setBrush(selected ? QColor(71, 77, 89) : QColor(44, 46, 51));
        painter.drawRoundedRect(tile, 4, 4);
        SvgIcon::paint(&painter, QStringLiteral(":/res/res/image/syssetting/audio.svg"),
                       QRectF(tile.x() + 14, tile.y() + 14, 20, 20));
        painter.setPen(Qt::white);
        painter.drawText(QRect(tile.x() + 48, tile.y(), 97, 48), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(m_vAudioInfo[i].audioEncoderIP));
    }
}

void CAudioBindPaintWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The columns are recomputed in the paint that follows; until then the tile rectangles are
    // those of the old width.
    update();
}
