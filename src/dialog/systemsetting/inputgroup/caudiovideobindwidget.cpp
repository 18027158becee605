/*
 * Builds a page of two scrolling tile columns over a reset bar and carries out the binding changes
 * asked for on it. Each change takes the same path: a signal calls a slot, the slot runs the job,
 * and the outcome is logged. Success asks for the data again, failure shows a tip. The observer
 * and both tile widgets are built on the one data object m_pData, so the slot for a reply has
 * nothing to copy and only repaints the tiles.
 */
#include "dialog/systemsetting/inputgroup/caudiovideobindwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/caudiovideobindwidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/csyncchangetip.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/inputgroup/caudiobindpaintwidget.h"
#include "dialog/systemsetting/inputgroup/cvideobindpaintwidget.h"
#include "job/caudiovideobindwidgetjob.h"
#include "logger/clogger.h"
#include "observer/caudiovideobindobserver.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "ui/cvertspacewidget.h"
#include "ui/windowfill.h"

// The initializers follow the declaration order in the class, which is what decides the real
// order: m_pData has to stay declared before m_pBindObserver, whose constructor receives it.
CAudioVideoBindWidget::CAudioVideoBindWidget(QWidget* parent)
    : QWidget(parent)
    , m_pData(new CAudioVideoBindWidgetData)
    , m_pBindObserver(new CAudioVideoBindObserver(m_pData))
    , m_pBindJob(new CAudioVideoBindWidgetJob)
{
    // A queued connection stores its arguments in an event and needs their type registered.
    // Without this the queued bind signal below could not deliver its sBindInfo.
    qRegisterMetaType<sBindInfo>();
    fillWindow(this, QColor(17, 17, 17));

    // Created without a parent; QScrollArea::setWidget in createColumn takes ownership of both
    // tile widgets.
    m_pAudioWidget = new CAudioBindPaintWidget(m_pData);
    m_pVideoWidget = new CVideoBindPaintWidget(m_pData);
    QScrollArea* audioArea = nullptr;
    QWidget* audioColumn = createColumn(tr("音频输入"), tr("将音频输入拖拽到右侧视频输入上即可完成音视频绑定"),
                                        QStringLiteral("audioScrollArea"), QStringLiteral("audioBindVScroll"),
                                        m_pAudioWidget, &audioArea);
    audioArea->setStyleSheet(
        QStringLiteral("#audioScrollArea{background: rgb(17, 17, 17); border:1px solid transparent;} "));
    QWidget* videoColumn = createColumn(tr("视频输入"), tr("将左侧音频输入拖拽到视频输入上即可完成音视频绑定"),
                                        QStringLiteral("videoScrollArea"), QStringLiteral("videoBindVScroll"),
                                        m_pVideoWidget, &m_pVideoScrollArea);
    m_pVideoScrollArea->setStyleSheet(QStringLiteral("#videoScrollArea{background: rgb(17, 17, 17); border:none;} "));

    // Equal stretch factors split the width evenly between the columns, and the separator between
    // them gets none.
    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    columns->addWidget(audioColumn, 1);
    columns->addWidget(new CVertSpaceWidget(this));
    columns->addWidget(videoColumn, 1);

    auto* resetBar = new QWidget(this);
    resetBar->setObjectName(QStringLiteral("resetWidget"));
    resetBar->setAttribute(Qt::WA_StyledBackground);
    resetBar->setStyleSheet(QStringLiteral("#resetWidget{background: rgb(44, 46, 51); border:none;} "));
    resetBar->setFixedHeight(50);
    m_pResetBtn = new QPushButton(tr("重置"), resetBar);
    m_pResetBtn->setObjectName(QStringLiteral("blueButton"));
    m_pResetBtn->setFixedSize(106, 28);
    auto* bar = new QHBoxLayout(resetBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch();
    bar->addWidget(m_pResetBtn);
    bar->addSpacing(24);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(columns, 1);
    layout->addWidget(resetBar);

    // From here on the socket thread may call the observer, so this comes after the tile widgets
    // that the reply slot repaints have been built.
    CObserverContainer::getInstance().addObserver(m_pBindObserver);
    // Emitted on the socket thread: the slot runs queued on the GUI thread.
    connect(m_pBindObserver, &CAudioVideoBindObserver::audioVideoBindDataBack, this,
            &CAudioVideoBindWidget::onAudioVideoBindDataBack);
    connect(m_pResetBtn, &QPushButton::clicked, this, &CAudioVideoBindWidget::resetAllBind);
    // Queued: the request waits for its reply, which must not happen inside
    // the drop or the press that asked for it.
    connect(m_pVideoWidget, &CVideoBindPaintWidget::sigBindAudioVideo, this, &CAudioVideoBindWidget::bindAudioVideo,
            Qt::QueuedConnection);
    connect(m_pVideoWidget, &CVideoBindPaintWidget::sigUnbindAudioVideo, this,
            &CAudioVideoBindWidget::unbindAudioVideo, Qt::QueuedConnection);
    // The sender is a shared instance that does not belong to the page. With this as the receiver,
    // Qt drops the connection when the page is destroyed.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigAudioVideoBindSync, this,
            &CAudioVideoBindWidget::syncCmdReceive);
}

CAudioVideoBindWidget::~CAudioVideoBindWidget()
{
    // Once removed, the socket thread no longer calls the observer.
    CObserverContainer::getInstance().removeObserver(m_pBindObserver);
    // The observer was given m_pData and goes before it. The tile widgets hold the same pointer
    // but are destroyed later, by the QWidget destructor, so their own destructors must not read
    // the data.
    delete m_pBindObserver;
    delete m_pBindJob;
    delete m_pData;
}

// Stacks a title and a hint over a scroll area that holds the tiles. The column is returned and
// the scroll area comes back through area, which is written unconditionally and so must not be
// null.
QWidget* CAudioVideoBindWidget::createColumn(const QString& title, const QString& tips, const QString& areaName,
                                             const QString& scrollName, QWidget* tiles, QScrollArea** area)
{
    auto* column = new QWidget(this);
    auto* titleArea = new QWidget(column);
    titleArea->setObjectName(QStringLiteral("titleQWidget"));
    auto* titleLabel = new QLabel(title, titleArea);
    titleLabel->setObjectName(QStringLiteral("bindTitleLabel"));
    titleLabel->setFixedHeight(21);
    auto* tipsLabel = new QLabel(tips, titleArea);
    tipsLabel->setObjectName(QStringLiteral("bindTipsLabel"));
    tipsLabel->setFixedHeight(16);
    auto* titleLayout = new QVBoxLayout(titleArea);
    titleLayout->setContentsMargins(60, 16, 16, 16);
    titleLayout->setSpacing(0);
    titleLayout->addWidget(titleLabel);
    titleLayout->addSpacing(8);
    titleLayout->addWidget(tipsLabel);

    auto* scrollArea = new QScrollArea(column);
    scrollArea->setObjectName(areaName);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area stretch the tiles to its own width; with the horizontal bar switched
    // off, nothing wider could be reached.
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->verticalScrollBar()->setObjectName(scrollName);
    // The object name doubles as the style selector, so the rule hits this one bar:
    // audioBindVScroll gives "#audioBindVScroll{...}".
    scrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("#%1{background-color:rgba(17, 17, 17,1);}").arg(scrollName));
    scrollArea->setWidget(tiles);
    *area = scrollArea;

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleArea);
    layout->addSpacing(24);
    layout->addWidget(scrollArea, 1);
    return column;
}

void CAudioVideoBindWidget::getWidgetData()
{
    // A hidden page sends nothing, so the slots below can call this after a change without
    // checking. The data comes back later through onAudioVideoBindDataBack.
    if (isVisible())
        m_pBindJob->getvideoAudioInfo();
}

void CAudioVideoBindWidget::onAudioVideoBindDataBack()
{
    // update() only schedules a paint, so replies in quick succession can share one.
    m_pAudioWidget->update();
    m_pVideoWidget->update();
}

void CAudioVideoBindWidget::resetAllBind()
{
    // A disabled button emits no click, but this slot is public and can be called directly; the
    // check keeps a read-only page from resetting.
    if (!m_pResetBtn->isEnabled())
        return;
    const COutcome outcome = m_pBindJob->resetVideoAudioBind();
    LOG_OUTPUT(2, "AudioVideo_Reset: %d", outcome.isDone() ? 1 : 0);
    if (!outcome.isDone()) {
        CUnansweredTip::tellFailure(outcome, tr("重置失败"));
        return;
    }
    // The tiles keep the old bindings until the reply to this request arrives, so the toast may
    // show before they change.
    getWidgetData();
    ToastDialog::popUp(tr("重置成功"), e_suc);
}

void CAudioVideoBindWidget::bindAudioVideo(sBindInfo bindInfo)
{
    // bindInfo is taken by value, so the IDs logged below are those that were sent, whatever
    // happens to the tiles meanwhile. On failure no data is requested and the tiles stay as they
    // are.
    const COutcome outcome = m_pBindJob->videoAudioBind(bindInfo);
    LOG_OUTPUT(2, "AudioVideo_Bind: %d, videoEncoderID = %lld, audioEncoderID = %lld", outcome.isDone() ? 1 : 0,
               qlonglong(bindInfo.videoEncoderID), qlonglong(bindInfo.audioEncoderID));
    if (outcome.isDone())
        getWidgetData();
    else
        CUnansweredTip::tellFailure(outcome, tr("绑定失败"));
}

void CAudioVideoBindWidget::unbindAudioVideo(int64_t encoderID)
{
    // The binding is named by its video side alone; no audio encoder is passed.
    const COutcome outcome = m_pBindJob->videoAudioUnbind(encoderID);
    LOG_OUTPUT(2, "AudioVideo_Unbind: %d, videoEncoderID = %lld", outcome.isDone() ? 1 : 0, qlonglong(encoderID));
    if (outcome.isDone())
        getWidgetData();
    else
        CUnansweredTip::tellFailure(outcome, tr("解绑失败"));
}

void CAudioVideoBindWidget::syncCmdReceive()
{
    // A notice that arrives while the page is hidden is dropped, tip included, and not remembered.
    // The page is only current again after the next getWidgetData.
    if (!isVisible())
        return;
    CSyncChangeTip::show(tr("音视频数据已被修改"));
    getWidgetData();
}

void CAudioVideoBindWidget::setEnableCtl(bool enable)
{
    // Disabling the button also blocks resetAllBind, which tests the button's state.
    m_pResetBtn->setEnabled(enable);
    m_pAudioWidget->setEnableCtl(enable);
    m_pVideoWidget->setEnableCtl(enable);
}
