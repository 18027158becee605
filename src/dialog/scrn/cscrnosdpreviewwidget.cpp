/*
 * Turns the wall's windows, or one signal's size, into a scaled black area with tiles, and puts
 * the OSD layer over it. An edit of the record enters through updateOSDParam, which sets the
 * layer's properties at once and asks the renderer for pictures through queued signals. The
 * pictures come back to the two OnSet slots on the GUI thread, and each answer passes through
 * answerArrived, which sends on a request that had to wait. The scale from calScale underlies
 * every placement, so it is worked out before tiles or layer are placed. StopThread ends this
 * exchange for good.
 */
#include "dialog/scrn/cscrnosdpreviewwidget.h"

#include "core/cconfig.h"
#include "core/cosdpicprovider.h"
#include "core/cosdsetdlgdata.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "core/osdpicgen.h"
#include "dialog/signalList/cosdrenderwidget.h"
#include "dialog/customUI/csignalrenderwidget.h"
#include "player/crenderthread.h"
#include "player/playutils.h"
#include "ui/windowfill.h"

#include <QPainter>
#include <QThread>

namespace {
constexpr int kHeadTailDis = 50;
}

CScrnOSDPreviewWidget::CScrnOSDPreviewWidget(CScrnWidgetData* pData, COSDSetDlgData* pOSDData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
    , m_pOSDData(pOSDData)
{
    fillWindow(this, QColor(25, 26, 29, 255));

    _scrnRectWidget = new QWidget(this);
    fillWindow(_scrnRectWidget, QColor(0, 0, 0, 255));
    _scrnRectWidget->move(0, 0);

    // The queued signals below carry an sOSDParam across threads, and Qt can only store such an
    // argument in an event if its type is registered.
    qRegisterMetaType<sOSDParam>("sOSDParam");
    // Created without a parent: moveToThread refuses an object that has one, so StopThread has to
    // delete it.
    _picGen = new OSDPicGen;
    _thread = new QThread(this);
    _thread->setObjectName(QStringLiteral("OSD preview renderer"));
    connect(this, &CScrnOSDPreviewWidget::sigGetOSDPmp, _picGen, &OSDPicGen::getOSDPmp, Qt::QueuedConnection);
    connect(this, &CScrnOSDPreviewWidget::sigGetOSDBackPmp, _picGen, &OSDPicGen::getOSDBackPmp, Qt::QueuedConnection);
    connect(this, &CScrnOSDPreviewWidget::sigGetBackClrPmp, _picGen, &OSDPicGen::getBackClrPmp, Qt::QueuedConnection);
    connect(this, &CScrnOSDPreviewWidget::sigGetBackPicPmp, _picGen, &OSDPicGen::getBackPicPmp, Qt::QueuedConnection);
    connect(_picGen, &OSDPicGen::sigPicPmp, this, &CScrnOSDPreviewWidget::OnSetOSDBackPic, Qt::QueuedConnection);
    connect(_picGen, &OSDPicGen::sigContentPmp, this, &CScrnOSDPreviewWidget::OnSetOSDContentPic, Qt::QueuedConnection);
    _picGen->moveToThread(_thread);
    _thread->start(QThread::HighPriority);
}

CScrnOSDPreviewWidget::~CScrnOSDPreviewWidget()
{
    // The renderer goes first, then the tiles and the layer; each of these is taken off rendering
    // before it is deleted.
    StopThread();
    clearTiles();
    if (m_pOSDRenderWidget) {
        CRenderThread::getInstance()->removeRenderWidget(m_pOSDRenderWidget);
        delete m_pOSDRenderWidget;
        m_pOSDRenderWidget = nullptr;
    }
}

// May be called more than once: a null _thread marks the stopped state. After that updateOSDParam
// still moves the layer, but no new picture is requested.
void CScrnOSDPreviewWidget::StopThread()
{
    if (!_thread)
        return;
    _picGen->StopEmitSignals();
    // Cuts both directions. An answer already queued to this widget can still be delivered after
    // the disconnect, which is why the two slots test _thread first.
    disconnect(_picGen, nullptr, nullptr, nullptr);
    disconnect(this, nullptr, _picGen, nullptr);
    _thread->quit();
    // Blocks the GUI thread until the renderer has returned from the picture it is drawing.
    _thread->wait();
    // Its thread has ended: nothing else can touch the renderer now.
    delete _picGen;
    _picGen = nullptr;
    delete _thread;
    _thread = nullptr;
}

void CScrnOSDPreviewWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}

void CScrnOSDPreviewWidget::calScale()
{
    QSize wall;
    if (m_pData) {
        wall = m_pData->getScrnSize(m_pData->getCurScrnID());
        if (wall.isEmpty())
            wall = QSize(1920, 1080);
    } else {
        // Signal mode: without a valid signal the scale and the black area stay as they were. An
        // enabled clip with a real size replaces the source size.
        const qint64 signalID = m_pOSDData ? m_pOSDData->GetOSDParamData()->signalID : 0;
        sSignalInfo info;
        if (signalID <= 0 || !CSignalSource::getInstance()->getDefSignal(signalID, info))
            return;
        wall = QSize(info.srcWidth, info.srcHeight);
        if (info.clipEnable && info.clipW > 0 && info.clipH > 0)
            wall = QSize(info.clipW, info.clipH);
    }
    // A side below 1 would divide by zero or give a meaningless ratio, so 1.0 stands in for it;
    // the tests on the wall's sides below then keep the former scale if the deciding side is zero.
    const qreal wallRatio = (wall.width() < 1 || wall.height() < 1) ? 1.0 : qreal(wall.width()) / wall.height();
    const qreal viewRatio = (width() < 1 || height() < 1) ? 1.0 : qreal(width()) / height();
    qreal scale = m_scale;
    if (viewRatio > wallRatio) {
        if (wall.height() > 0)
            scale = qreal(height()) / wall.height();
    } else if (wall.width() > 0) {
        scale = qreal(width()) / wall.width();
    }
    m_scale = qMin<qreal>(1.0, scale);
    const QSize shown(int(wall.width() * m_scale), int(wall.height() * m_scale));
    _scrnRectWidget->setFixedSize(shown);
    // Centred: a wide wall leaves even bands above and below instead of one
    // large empty block over the position fields.
    _scrnRectWidget->move(qMax(0, (width() - shown.width()) / 2), qMax(0, (height() - shown.height()) / 2));
}

QRectF CScrnOSDPreviewWidget::rectScale(const QRectF& rc) const
{
    return QRectF(rc.x() * m_scale, rc.y() * m_scale, rc.width() * m_scale, rc.height() * m_scale);
}

// removeRenderObject gets the signal the tile holds now, and must come before the delete, while
// the tile can still be asked for it.
void CScrnOSDPreviewWidget::clearTiles()
{
    for (CSignalRenderWidget* tile : m_pSignalRenderWidgetList) {
        removeRenderObject(tile, tile->getSignalID());
        delete tile;
    }
    m_pSignalRenderWidgetList.clear();
}

void CScrnOSDPreviewWidget::initRendWnd()
{
    // Must precede the tiles, since rectScale uses the scale set here. In signal mode this sizing
    // is all that happens.
    calScale();
    if (!m_pData)
        return;
    clearTiles();
    const bool live = CConfig::getInstance()->isScrnPreveiewOpen();
    for (const sScrnWnd& wnd : m_pData->getScrnWnd(m_pData->getCurScrnID())) {
        auto* tile = new CSignalRenderWidget(_scrnRectWidget);
        tile->setGeometry(rectScale(wnd.curPos).toRect());
        tile->changeSignal(wnd.signalID);
        // As on the wall: live video for a signal that is on line, the
        // offline picture only for one that is not.
        tile->setSignalState(m_pData->getSignalIsOnline(m_pData->getCurScrnID(), wnd.wndID));
        m_pSignalRenderWidgetList.append(tile);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        tile->show();
        if (live)
            addRenderObject(tile, wnd.signalID);
    }
}

void CScrnOSDPreviewWidget::InitRenderParam(bool enable)
{
    // The wall comes first, so that a layer created by the next call is placed with the new scale
    // and area position.
    initRendWnd();
    setOSDEanble(enable);
}

void CScrnOSDPreviewWidget::setOSDEanble(bool enable)
{
    m_osdEnable = enable;
    osdEnable();
}

// Acts only when the flag and the layer's existence disagree, so repeating the same value neither
// creates a second layer nor asks for pictures again.
void CScrnOSDPreviewWidget::osdEnable()
{
    if (m_osdEnable && !m_pOSDRenderWidget) {
        m_pOSDRenderWidget = new COSDRenderWidget(this);
        m_pOSDRenderWidget->setAttribute(Qt::WA_AlwaysStackOnTop);
        // Only possible once the layer exists, as updateOSDParam returns without one; it gives the
        // layer its geometry before it is first shown.
        updateOSDParam();
        m_pOSDRenderWidget->show();
        m_pOSDRenderWidget->raise();
        CRenderThread::getInstance()->addRenderWidget(m_pOSDRenderWidget);
    } else if (!m_osdEnable && m_pOSDRenderWidget) {
        CRenderThread::getInstance()->removeRenderWidget(m_pOSDRenderWidget);
        delete m_pOSDRenderWidget;
        m_pOSDRenderWidget = nullptr;
    }
}

void CScrnOSDPreviewWidget::updateOSDParam()
{
    if (!m_pOSDRenderWidget || !m_pOSDData)
        return;
    const sOSDParam& osd = *m_pOSDData->GetOSDParamData();
    m_pOSDRenderWidget->setSpeed(osd.speed);
    m_pOSDRenderWidget->setDirection(osd.direction);
    m_pOSDRenderWidget->setOSDAreaSize(osd.w, osd.h);
    m_pOSDRenderWidget->setAnimate(osd.bAnimate);
    m_pOSDRenderWidget->setBackRoll(osd.backScroll == 1);
    m_pOSDRenderWidget->setShowPic(osd.backType == e_pic_bkg);
    // The layer is a child of the preview, not of the black area, hence the shift. At scale 0.125
    // with the area at (0, 65), an OSD at (800, 0) sized 1600x160 lands at (100, 65) sized 200x20.
    m_pOSDRenderWidget->setGeometry(
        rectScale(QRectF(osd.x, osd.y, osd.w, osd.h)).toRect().translated(_scrnRectWidget->pos()));
    // Copies made here: the GUI thread goes on editing the record.
    Pending request{osd, QByteArray::fromStdString(*m_pOSDData->GetOSDBackgData())};
    // A later request overwrites the one waiting, so at most one waits.
    if (m_inFlight > 0 || !_thread) {
        m_pending = std::move(request);
        return;
    }
    dispatch(request);
}

// m_inFlight must equal the number of answers the chosen branch brings. Moving text over a still
// background needs two pictures, background and content, so that the layer can move one alone;
// otherwise one combined picture is awaited. A count too high would hold back later requests for
// good.
void CScrnOSDPreviewWidget::dispatch(const Pending& request)
{
    const sOSDParam& osd = request.osd;
    ++m_requestCount;
    if (osd.bAnimate && osd.backScroll == 0) {
        m_inFlight = 2;
        if (osd.backType != e_pure_color)
            emit sigGetBackPicPmp(osd, request.back);
        else
            emit sigGetBackClrPmp(osd);
        emit sigGetOSDPmp(osd, kHeadTailDis);
    } else {
        m_inFlight = 1;
        emit sigGetOSDBackPmp(osd, request.back, kHeadTailDis);
    }
}

// If three edits come while two answers are owed, the first answer lowers the count to 1, the
// second to 0, and only the third edit is then sent.
void CScrnOSDPreviewWidget::answerArrived()
{
    if (m_inFlight > 0)
        --m_inFlight;
    if (m_inFlight == 0 && m_pending && _thread) {
        const Pending next = std::move(*m_pending);
        // Moving out of an optional leaves it engaged; without the reset the same request would be
        // sent again after each answer.
        m_pending.reset();
        dispatch(next);
    }
}

void CScrnOSDPreviewWidget::OnSetOSDBackPic(const QImage& picture)
{
    if (!_thread || !_thread->isRunning())
        return;
    // The layer may have been switched off meanwhile. The picture is then dropped but still
    // counted, or the waiting request would never go out. The pixmap is made here because QPixmap
    // belongs to the GUI thread.
    if (m_pOSDRenderWidget)
        m_pOSDRenderWidget->setOSDBackPic(QPixmap::fromImage(picture));
    answerArrived();
}

QImage CScrnOSDPreviewWidget::shownContent(const QImage& picture) const
{
    // Still text is shown whole in the layer: shrunk here with area averaging,
    // so that thin strokes (the first letter's at X = 0 among them) survive the
    // many-fold reduction instead of falling between sampled pixels. Scrolling
    // text stays at wall size: the layer moves it in wall pixels.
    const sOSDParam& osd = *m_pOSDData->GetOSDParamData();
    // Needs the layer, which the caller has checked. A picture smaller than the layer in either
    // direction is returned as it is, so this only ever shrinks.
    const QSize target = m_pOSDRenderWidget->size();
    if (osd.bAnimate || picture.isNull() || target.isEmpty() || picture.size() == target
        || picture.width() < target.width() || picture.height() < target.height())
        return picture;
    return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CScrnOSDPreviewWidget::OnSetOSDContentPic(const QImage& picture)
{
    if (!_thread || !_thread->isRunning())
        return;
    if (m_pOSDRenderWidget)
        m_pOSDRenderWidget->setOSDContentPic(QPixmap::fromImage(shownContent(picture)));
    answerArrived();
}
