/*
 * Builds a fixed-size tile: a render widget fills the area inside a coloured border, and a title
 * strip lies over the top of the picture. The render widget holds the signal id, so selection,
 * drag payload and render registration read it from there and the tile keeps no copy. A press
 * stores the screen position and announces the id; later moves are measured against that position
 * until a drag starts. Set the id before addRender, which registers with whatever id is current
 * when it is called.
 */
#include "dialog/signalList/csignalwidget.h"

#include "core/dragpayload.h"
#include "dialog/customUI/csignalrenderwidget.h"
#include "player/playutils.h"
#include "ui/scrolltext.h"
#include "utils.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

int CSignalWidget::previewHeight(int wndWidth)
{
    // The fraction is cut off, not rounded: 320 gives 180, while 250 gives 140.625 and so 140.
    return int(float(wndWidth) / 16.0f * 9.0f);
}

CSignalWidget::CSignalWidget(int wndWidth, int borderW, QWidget* parent)
    : QFrame(parent)
    , m_borderWidth(borderW)
{
    const int w = wndWidth;
    const int h = previewHeight(w);
    // The border is added outside the picture: a width of 320 with a border of 2 makes a tile of
    // 324 by 184.
    setFixedSize(w + 2 * borderW, h + 2 * borderW);
    setFrameShape(QFrame::NoFrame);
    setObjectName(QStringLiteral("CSignalWidget"));
    // The style rule selects by the object name set just above. The stored look starts at -1, so
    // this first call gets past the early return in setWidgetFrame.
    setWidgetFrame(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pSignalRenderWidget = new CSignalRenderWidget(this);
    m_pSignalRenderWidget->setFixedSize(w, h);
    layout->addWidget(m_pSignalRenderWidget, 0, Qt::AlignCenter);

    // The title stays out of the layout and is placed by hand, so it covers the picture instead of
    // pushing it down; raise() below keeps it on top.
    auto* title = new QWidget(this);
    title->setFixedSize(w, kTitleHeightPx);
    title->move(borderW, borderW);
    title->setObjectName(QStringLiteral("signalRenderTitleWidget"));
    title->setAttribute(Qt::WA_StyledBackground);
    title->setStyleSheet(QStringLiteral("#signalRenderTitleWidget{ background-color:qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                        "stop:0 rgba(0, 0, 0, 1),stop:1 rgba(0, 0, 0, 0.1) );}"));
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(6);
    titleLayout->addSpacing(4);
    m_pLableImage = new QLabel(title);
    m_pLableImage->setFixedSize(26, 14);
    titleLayout->addWidget(m_pLableImage);
    // The 14 pixels beside the 26 of the icon are the leading 4, the spacing of 6 and 4 left at
    // the right edge.
    m_pLableText = new ScrollText(w - 26 - 14, 16, title, QString(), true);
    titleLayout->addWidget(m_pLableText);
    titleLayout->addStretch();
    title->raise();
}

void CSignalWidget::setSignalID(int64_t id)
{
    m_pSignalRenderWidget->changeSignal(id);
}

int64_t CSignalWidget::getSignalID() const
{
    return m_pSignalRenderWidget->getSignalID();
}

void CSignalWidget::updateTitleData(const sISBasicInfo& info)
{
    m_pLableText->SetText(QString::fromStdString(info.signalName), true);
    const QString icon = getSignalImageURL(info.signalType, info.signalState);
    if (icon.isEmpty()) {
        m_pLableImage->hide();
    } else {
        // Hiding the icon leaves m_iconPath as it was, so showing the same icon again needs no new
        // style sheet.
        if (icon != m_iconPath) {
            m_iconPath = icon;
            m_pLableImage->setStyleSheet(QStringLiteral("QLabel{image: url(%1);}").arg(icon));
        }
        m_pLableImage->show();
    }
    m_pSignalRenderWidget->setSignalState(info.signalState == 2);
}

void CSignalWidget::setSelected(int64_t id)
{
    // A negative id highlights the tile whatever signal it shows.
    setWidgetFrame(id < 0 || id == getSignalID());
}

void CSignalWidget::setWidgetFrame(bool selected)
{
    if (m_frameSelected == int(selected))
        return;
    m_frameSelected = int(selected);
    const QString look = selected ? QStringLiteral("QFrame#CSignalWidget{background-color: transparent; border:%1px solid rgb(97, 130, 224);}")
                                  : QStringLiteral("QFrame#CSignalWidget{background-color: transparent; border:%1px solid #000000;}");
    setStyleSheet(look.arg(m_borderWidth));
}

void CSignalWidget::setEnableDrag(bool enable)
{
    m_bIsDrag = enable;
    m_pLableText->setEnabled(enable);
    m_pLableImage->setEnabled(enable);
}

void CSignalWidget::addRender()
{
    addRenderObject(m_pSignalRenderWidget, getSignalID());
}

void CSignalWidget::removeRender()
{
    removeRenderObject(m_pSignalRenderWidget, getSignalID());
}

void CSignalWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_pt = event->screenPos();
    emit sigSignalSelect(getSignalID());
    // The parent sees the press as well.
    QFrame::mousePressEvent(event);
}

QMimeData* CSignalWidget::createDragData() const
{
    auto* mime = new QMimeData;
    DragPayload::setSignalText(*mime, getSignalID());
    // This is the outer width, both borders included.
    DragPayload::setSize(*mime, width());
    return mime;
}

bool CSignalWidget::dragWanted(const QPointF& globalPos) const
{
    // The straight-line distance must exceed the threshold: with a threshold of 10, a move of 6
    // across and 8 down does not yet start a drag.
    return _handleRight && m_bIsDrag && QLineF(globalPos, m_pt).length() > QApplication::startDragDistance();
}

void CSignalWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton || !dragWanted(event->screenPos())) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    auto* drag = new QDrag(this);
    drag->setPixmap(grab());
    drag->setHotSpot(QPoint(0, 0));
    drag->setMimeData(createDragData());
    // exec returns only once the drag has ended; the drag object owns the mime data by then.
    drag->exec(Qt::MoveAction);
    drag->deleteLater();
}
