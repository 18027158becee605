/*
 * Sets the signal tree and the wall canvas side by side and keeps the canvas in step through a
 * chain of requests and replies. updateWidget asks for the group list; its reply picks the current
 * group and asks for that group's details; the second reply sets the scale, rebuilds the canvas
 * and ends in scrnShown. Replies and pushes come in through shared observers, and the current
 * group id held in the model decides which of them count.
 */
#include "tst_wallcanvas_page.h"

#include "core/cscrnwidgetdata.h"
#include "core/csignallistwidgetdata.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "job/cscrndatagetjob.h"
#include "job/cscrnwidgetjob.h"
#include "job/csignallistwidgetjob.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnwidgetobserver.h"
#include "ui/ctreeview.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int kTreeWidthPx = 200;
constexpr int kFitMarginPx = 20;
} // namespace

WallCanvasPage::WallCanvasPage(QWidget* parent)
    : QWidget(parent)
    , m_pScrnData(std::make_unique<CScrnWidgetData>())
    , m_pScrnObserver(std::make_unique<CScrnWidgetObserver>(m_pScrnData.get()))
    , m_pSignalData(std::make_unique<CSignalListWidgetData>())
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(17, 17, 17));
    setPalette(pal);
    setAutoFillBackground(true);

    m_pTree = new CTreeView(this);
    m_pTree->setFixedWidth(kTreeWidthPx);
    m_pTree->setModel(m_pSignalData->getModel());
    m_pTree->setHeaderHidden(true);

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    // The canvas keeps its own size, which follows its scale; the scroll area merely centres it or
    // shows bars.
    m_pScrollArea->setWidgetResizable(false);
    m_pCanvas = new CScrnViewWidget(m_pScrnData.get());
    m_pScrollArea->setWidget(m_pCanvas);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_pTree);
    layout->addWidget(m_pScrollArea, 1);

    // Whatever is registered here must be removed again in the destructor, because the container
    // is shared and outlives the page.
    CObserverContainer& observers = CObserverContainer::getInstance();
    observers.addObserver(m_pScrnObserver.get());
    observers.addObserver(CCommonObserver::getInstanceObject());
    observers.addObserver(CIpcSignalSrcObserver::getInstanceObject());

    connect(m_pScrnObserver.get(), &CScrnWidgetObserver::allScrnListDataBack, this, &WallCanvasPage::onAllScrnList);
    connect(m_pScrnObserver.get(), &CScrnWidgetObserver::singleScrnDataBack, this, &WallCanvasPage::onSingleScrn);
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalDataBack, this,
            [this] { m_pSignalData->UpdateTreeMode(); });
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalGroupDataBack, this,
            [this] { m_pSignalData->UpdateTreeMode(); });
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigScrnWndSync, this,
            &WallCanvasPage::onScrnWndSync);
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigScrnSync, this,
            [this] { (void)CScrnDataGetJob().getScrnBasicList(false); });
}

WallCanvasPage::~WallCanvasPage()
{
    // Unregistering comes first, so no reply can reach the observer or the model while they are
    // being torn down. The canvas must be deleted by hand: as a child widget it would otherwise go
    // in the QWidget destructor, after the model member is freed.
    CObserverContainer& observers = CObserverContainer::getInstance();
    observers.removeObserver(m_pScrnObserver.get());
    observers.removeObserver(CCommonObserver::getInstanceObject());
    observers.removeObserver(CIpcSignalSrcObserver::getInstanceObject());
    // The canvas goes before the model it reads.
    delete m_pScrollArea->takeWidget();
}

void WallCanvasPage::updateWidget()
{
    m_pSignalData->InitTreeMode();
    m_pTree->expandAll();
    CSignalListWidgetJob().getSigSrcAndIpc();
    (void)CScrnDataGetJob().getScrnBasicList(false); // the observer carries on from the reply
}

void WallCanvasPage::setEnableCtl(bool enable)
{
    m_pCanvas->setEnabled(enable);
    m_pTree->setDragEnabled(enable);
}

void WallCanvasPage::onAllScrnList()
{
    m_pScrnData->setDefCurScrn();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (scrnID > 0)
        (void)CScrnWidgetJob(m_pScrnData.get()).getSingleScrnInfo(scrnID, false);
}

// Takes the smaller of the two ratios so the whole wall fits. A wall of 3840 x 2160 in a viewport
// of 1940 x 1100 leaves 1920 x 1080 after the margin, which gives 0.5. An empty wall or viewport
// falls back to 0.25 instead of dividing by zero.
double WallCanvasPage::fitScale(qint64 scrnID) const
{
    const QSize wall = m_pScrnData->getScrnSize(scrnID);
    const QSize view = m_pScrollArea->viewport()->size() - QSize(kFitMarginPx, kFitMarginPx);
    if (wall.width() < 1 || wall.height() < 1 || view.width() < 1 || view.height() < 1)
        return 0.25;
    return std::min(double(view.width()) / wall.width(), double(view.height()) / wall.height());
}

void WallCanvasPage::onSingleScrn(qint64 scrnID)
{
    // A reply for a group that is no longer current is dropped.
    if (scrnID != m_pScrnData->getCurScrnID())
        return;
    // The scale goes into the model before the canvas is told to rebuild from it.
    m_pScrnData->setScrnInitScale(scrnID, fitScale(scrnID));
    m_pCanvas->scrnChanged(scrnID);
    m_pCanvas->refreshScale();
    m_pSignalData->UpdateTreeMode();
    m_pTree->expandAll();
    emit scrnShown(scrnID);
}

void WallCanvasPage::onScrnWndSync(qint64 scrnID)
{
    if (isVisible() && scrnID == m_pScrnData->getCurScrnID())
        (void)CScrnWidgetJob(m_pScrnData.get()).getSingleScrnInfo(scrnID, false);
}
