/*
 * Shows one matrix output: the preview and title of the input routed to it, with the output's name
 * below. It is the drop target for input tiles: a drop is checked and turned into a route of input
 * id and output id, which is emitted as a request. Nothing shown changes on the drop itself; the
 * tile shows another input once setSignalID() is called. The close button likewise just emits the
 * output id. The input id is kept in the preview surface, and the title is looked up from it.
 */
#include "dialog/matrixmanage/coutputdecoderwidget.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

#include "core/cmatrixmanagewidgetdata.h"
#include "core/dragpayload.h"
#include "dialog/matrixmanage/cmatrixpreviewsurface.h"
#include "dialog/matrixmanage/cmatrixtilegrid.h"
#include "ui/ctoolbutton.h"
#include "ui/scrolltext.h"
#include "utils.h"

namespace {
const int kBorderW = CMatrixTileGrid::TILE_BORDER_W;
const int kTitleH = 24;
const int kNameH = 30;
} // namespace

COutputDecoderWidget::COutputDecoderWidget(CMatrixManageWidgetData* data, int wndWidth, QWidget* parent)
    : QFrame(parent)
    , m_pData(data)
{
    const int wndHeight = int(wndWidth / 16.0f * 9);
    setObjectName(QStringLiteral("COutputWidget"));
    setStyleSheet(QStringLiteral("#COutputWidget{background-color: transparent;  border:none;}"));
    setAcceptDrops(true);
    // For a width of 224 this is 228 x 160: the 126 px preview, 2 px of border above and below,
    // and 30 px for the name.
    setFixedSize(wndWidth + 2 * kBorderW, wndHeight + 2 * kBorderW + kNameH);

    m_pSelectFrame = new QFrame(this);
    m_pSelectFrame->setObjectName(QStringLiteral("outputFrame"));
    m_pSelectFrame->setFixedSize(wndWidth + 2 * kBorderW, wndHeight + 2 * kBorderW);
    m_pSignalRenderWidget = new MatrixPreviewSurface(m_pSelectFrame);
    m_pSignalRenderWidget->setGeometry(kBorderW, kBorderW, wndWidth, wndHeight);

    // A later sibling of the preview inside the frame, so the title lies over the picture.
    auto* title = new QWidget(m_pSelectFrame);
    title->setObjectName(QStringLiteral("signalRenderTitleWidget"));
    title->setStyleSheet(QStringLiteral("#signalRenderTitleWidget{background-color:qlineargradient(x1:0, y1:0, x2:0, y2:1,stop:0 rgba(0, 0, 0, 1),stop:1 rgba(0, 0, 0, 0.1) );}"));
    title->setAttribute(Qt::WA_StyledBackground);
    title->setGeometry(kBorderW, kBorderW, wndWidth, kTitleH);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    m_pLableImage = new QLabel(title);
    m_pLableImage->setFixedSize(26, 14);
    m_pLableText = new QLabel(title);
    m_pLableText->setFixedHeight(16);
    // Names come from the manager: never markup.
    m_pLableText->setTextFormat(Qt::PlainText);
    m_pLableText->setStyleSheet(QStringLiteral("color:white;"));
    _deleteButton = new CToolButton(title);
    _deleteButton->setFixedSize(20, 20);
    _deleteButton->setCloseStyle();
    _deleteButton->setBtnRadius(2);
    _deleteButton->setIconPath(QStringLiteral(":/res/res/image/common/delete_little.svg"));
    // Stays hidden until updateTitleData() finds an input to unbind.
    _deleteButton->hide();
    titleRow->addSpacing(4);
    titleRow->addWidget(m_pLableImage, 0, Qt::AlignVCenter);
    titleRow->addSpacing(6);
    titleRow->addWidget(m_pLableText, 0, Qt::AlignVCenter);
    titleRow->addStretch();
    titleRow->addWidget(_deleteButton, 0, Qt::AlignVCenter);
    titleRow->addSpacing(2);
    // The id is read at the click, so a tile given another output later needs no new connection.
    connect(_deleteButton, &CToolButton::clicked, this, [this] { emit SigDeleteDecoder(m_pDecoderID); });

    _outputName = new ScrollText(wndWidth, kNameH, this);
    _outputName->setStyleSheet(QStringLiteral("color:white;"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_pSelectFrame, 0, Qt::AlignHCenter);
    column->addWidget(_outputName, 0, Qt::AlignHCenter);

    setSelectState(false);
}

void COutputDecoderWidget::setSignalID(int64_t signalID)
{
    // The surface must have the new id first, because updateTitleData() reads it back through
    // getSignalID().
    m_pSignalRenderWidget->changeSignal(signalID);
    updateTitleData();
}

int64_t COutputDecoderWidget::getSignalID() const
{
    return m_pSignalRenderWidget->getSignalID();
}

void COutputDecoderWidget::setDecoderID(int64_t decoderID)
{
    m_pDecoderID = decoderID;
    // Tiles only ever show nodes of the data object, so the name is known.
    _outputName->SetText(m_pData ? m_pData->getVideoMatrixNodeName(decoderID) : QString(), true);
}

// Looks the input up afresh and sets the title, the close button and the preview's state together.
// An id that is not found, such as that of an output with no input, leaves an empty title, no
// icon, no close button and the offline placeholder.
void COutputDecoderWidget::updateTitleData()
{
    sISBasicInfo info;
    const bool found = getIPCSignalBasicInfo(getSignalID(), info);
    _deleteButton->setVisible(found);
    m_pLableImage->setVisible(found);
    if (found) {
        m_pLableText->setText(QString::fromStdString(info.signalName));
        m_pLableImage->setStyleSheet(
            QStringLiteral("QLabel{image: url(%1);}").arg(getSignalImageURL(info.signalType, info.signalState)));
    } else {
        m_pLableText->clear();
    }
    // Testing found first keeps the state of an unfilled info from being used.
    m_pSignalRenderWidget->setSignalState(found && info.signalState == e_online);
}

void COutputDecoderWidget::addRender()
{
    m_pSignalRenderWidget->addRender();
}

void COutputDecoderWidget::removeRender()
{
    m_pSignalRenderWidget->removeRender();
}

void COutputDecoderWidget::setSelectState(bool selected)
{
    m_highlighted = selected;
    // Both looks have a border of the same width, so highlighting moves nothing. The 2px written
    // here has to agree with kBorderW, which places the preview inside the border.
    m_pSelectFrame->setStyleSheet(
        selected ? QStringLiteral("#outputFrame{background-color: rgb(42, 56, 97); border:2px solid rgb(97, 130, 224);}")
                 : QStringLiteral("#outputFrame{background-color: rgb(42, 56, 97); border:2px solid #000000;}"));
}

// Turns dropped text into an input id, with 0 for anything unusable: "42" gives 42, while "",
// "-5", "0x2A" and "0" give 0.
int64_t COutputDecoderWidget::signalIdFromDrag(const QByteArray& payload)
{
    // Only decimal digits: no sign, blanks or hexadecimal prefix.
    if (payload.isEmpty() || payload.size() > 19) {
        // The largest qint64, 9223372036854775807, has 19 digits, so longer text cannot be an id.
        return 0;
    }
    for (char c : payload) {
        if (c < '0' || c > '9') {
            return 0;
        }
    }
    qint64 id = 0;
    // "0" passes the digit check and is turned down here, as ids start above 0.
    return DragPayload::parseSignalText(payload, id) && id > 0 ? id : 0;
}

QString COutputDecoderWidget::signalTitle() const
{
    return m_pLableText->text();
}

QString COutputDecoderWidget::outputName() const
{
    return _outputName->text();
}

void COutputDecoderWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepting ends the press here, so it does not go on to the parent widget.
    event->accept();
}

void COutputDecoderWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Every drag may enter, but just a signal drag lights the frame; dragMoveEvent() then refuses
    // the others.
    event->accept();
    if (event->mimeData()->hasFormat(DragPayload::kSignalDrag)) {
        setSelectState(true);
    }
}

void COutputDecoderWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(DragPayload::kSignalDrag)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void COutputDecoderWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
    // Undoes the highlight of dragEnterEvent(); for a drag that never lit the frame it changes
    // nothing.
    setSelectState(false);
}

void COutputDecoderWidget::dropEvent(QDropEvent* event)
{
    event->accept();
    if (!event->mimeData()->hasFormat(DragPayload::kSignalDrag)) {
        return;
    }
    // Qt sends no leave event after a drop, so the highlight is cleared here, and before the
    // payload is checked so that a refused drop clears it too.
    setSelectState(false);
    const int64_t signalID = signalIdFromDrag(event->mimeData()->data(DragPayload::kSignalDrag));
    // An unusable payload ends here without a request, and the present route stays.
    if (signalID <= 0) {
        return;
    }
    sVideoMatrixInfo route;
    route.decoderID = m_pDecoderID;
    route.signalID = signalID;
    emit sigVideoSwitch(route);
}
