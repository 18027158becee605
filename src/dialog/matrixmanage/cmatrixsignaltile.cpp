/*
 * Builds a fixed-size tile with a 16:9 preview and a title strip laid over its top, and makes it
 * the source of a signal drag. The preview surface holds the input id, so selecting, dragging and
 * the tile's own getter all read it from there. A left press selects the input and arms a drag;
 * moving far enough with the button held starts it. The title data also tells the surface whether
 * to show its input as online.
 */
#include "dialog/matrixmanage/cmatrixsignaltile.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

#include "core/dragpayload.h"
#include "dialog/matrixmanage/cmatrixpreviewsurface.h"
#include "ui/scrolltext.h"
#include "utils.h"

namespace {
const int kTitleHeight = 24;

QString borderStyle(int borderW, bool selected)
{
    return selected ? QStringLiteral("QFrame#CSignalWidget{background-color: transparent; border:%1px solid rgb(97, 130, 224);}").arg(borderW)
                    : QStringLiteral("QFrame#CSignalWidget{background-color: transparent; border:%1px solid #000000;}").arg(borderW);
}
} // namespace

CMatrixSignalTile::CMatrixSignalTile(int wndWidth, int borderW, QWidget* parent)
    : QFrame(parent)
    , m_borderW(borderW)
{
    // For a width of 224 and a border of 2 the preview is 224 x 126 and the tile 228 x 130.
    const int wndHeight = int(wndWidth / 16.0f * 9);
    // The border's style sheet selects by this name; changing one without the other loses the
    // border.
    setObjectName(QStringLiteral("CSignalWidget"));
    setFixedSize(wndWidth + 2 * borderW, wndHeight + 2 * borderW);
    setStyleSheet(borderStyle(borderW, false));

    m_pRender = new MatrixPreviewSurface(this);
    m_pRender->setGeometry(borderW, borderW, wndWidth, wndHeight);

    // Created after the preview as its sibling, so it is stacked above the picture.
    auto* title = new QWidget(this);
    title->setObjectName(QStringLiteral("signalRenderTitleWidget"));
    title->setGeometry(borderW, borderW, wndWidth, kTitleHeight);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(4, 0, 2, 0);
    row->setSpacing(6);
    m_pIcon = new QLabel(title);
    m_pIcon->setFixedSize(26, 14);
    // The 40 covers the margins (4 + 2), the icon (26) and the spacing (6), with 2 to spare: a 224
    // px preview leaves 184 for the name.
    m_pName = new ScrollText(wndWidth - 40, 16, title);
    m_pName->setStyleSheet(QStringLiteral("color:white;"));
    row->addWidget(m_pIcon);
    row->addWidget(m_pName);
    row->addStretch();
}

void CMatrixSignalTile::setSignalID(int64_t signalID)
{
    m_pRender->changeSignal(signalID);
}

int64_t CMatrixSignalTile::getSignalID() const
{
    return m_pRender->getSignalID();
}

void CMatrixSignalTile::setSelected(int64_t id)
{
    const bool selected = id < 0 || id == getSignalID();
    // A style sheet re-polishes the tile: set only when the look changes.
    if (selected == m_selected)
        return;
    m_selected = selected;
    setStyleSheet(borderStyle(m_borderW, m_selected));
}

void CMatrixSignalTile::updateTitleData(const sISBasicInfo& info)
{
    m_pName->SetText(QString::fromStdString(info.signalName), false);
    const QString icon = getSignalImageURL(info.signalType, info.signalState);
    if (icon != m_iconPath) {
        m_iconPath = icon;
        m_pIcon->setStyleSheet(QStringLiteral("QLabel{image: url(%1);}").arg(icon));
    }
    m_pIcon->setVisible(!icon.isEmpty());
    // Any state other than e_online counts as offline for the preview.
    m_pRender->setSignalState(info.signalState == e_online);
}

void CMatrixSignalTile::setEnableDrag(bool enable)
{
    // Stops dragging but not selecting: mousePressEvent does not look at this flag.
    m_dragEnabled = enable;
    m_pName->setEnabled(enable);
    m_pIcon->setEnabled(enable);
}

void CMatrixSignalTile::addRender()
{
    m_pRender->addRender();
}

void CMatrixSignalTile::removeRender()
{
    m_pRender->removeRender();
}

QString CMatrixSignalTile::titleText() const
{
    return m_pName->text();
}

void CMatrixSignalTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        m_pressed = true;
        emit sigSignalSelect(getSignalID());
    }
    QFrame::mousePressEvent(event);
}

void CMatrixSignalTile::mouseMoveEvent(QMouseEvent* event)
{
    // Move events carry the held buttons in buttons(), which also catches a release, since
    // m_pressed is not cleared there. With a start distance of 10, a move of 6 across and 4 down
    // is not yet a drag; one pixel more is.
    if (!m_pressed || !m_dragEnabled || !(event->buttons() & Qt::LeftButton)
        || (event->pos() - m_pressPos).manhattanLength() <= QApplication::startDragDistance()) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Cleared before exec(), which runs its own event loop: one press starts at most one drag.
    m_pressed = false;
    auto* mime = new QMimeData;
    DragPayload::setSignalText(*mime, getSignalID());
    DragPayload::setSize(*mime, width());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    // The pixmap is the whole tile, so the cursor's place in the tile is also its place in the
    // pixmap.
    drag->setHotSpot(event->pos());
    drag->exec(Qt::MoveAction);
}
