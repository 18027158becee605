/*
 * Builds the matrix page and carries the operator's actions to the manager: recalling, saving and
 * clearing presets, and switching or unbinding single outputs. One data object is shared by the
 * observer, the output grid and the preset list, so answers are taken in there and the widgets are
 * then told to redraw. The job's calls return an outcome at once, and a request left unanswered is
 * remembered by its serial so that a late answer can still be matched. Routes the operator asked
 * for are noted in the data object before the output is redrawn. Editing handlers do nothing while
 * the page is not editable.
 */
#include "dialog/matrixmanage/cmatrixmanagewidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "core/cmatrixmanagewidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/csyncchangetip.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/matrixmanage/cinputwidget.h"
#include "dialog/matrixmanage/cmatrixgrouplistwidget.h"
#include "dialog/matrixmanage/coutputwidget.h"
#include "job/cmatrixmanagewidgetjob.h"
#include "logger/clogger.h"
#include "observer/ccommonobserver.h"
#include "observer/cmatrixmanageobserver.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "sender/cautosync.h"
#include "ui/cvertspacewidget.h"
#include "ui/windowfill.h"

namespace {
void paintWindow(QWidget* widget)
{
    fillWindow(widget, QColor(17, 17, 17));
}

// One pager per grid: lists with one or two rows of tiles per page page too.
BtnPageListWidget* createPager(QWidget* parent)
{
    auto* pager = new BtnPageListWidget(parent, false);
    pager->setMinCountPrePage(1);
    pager->setFixedHeight(30);
    return pager;
}
} // namespace

CMatrixManageWidget::CMatrixManageWidget(QWidget* parent)
    : QWidget(parent)
    , m_pData(new CMatrixManageWidgetData)
    , m_pMatrixManageObserver(new CMatrixManageObserver(m_pData))
    , m_pMatrixManageJob(new CMatrixManageWidgetJob)
{
    paintWindow(this);

    m_pInputWidget = new CInputWidget(this);
    m_pOutputWidget = new COutputWidget(m_pData, this);
    auto* inputPager = createPager(this);
    auto* outputPager = createPager(this);

    // Has to exist before createHalf() and createOperateBar() run, since both use it as the parent
    // of what they build.
    m_pIntOutputWidget = new QWidget(this);
    m_pInputFrame = createHalf(tr("视频输入"), tr("将视频输入拖拽到右侧视频输出上即可完成视频切换"), 54,
                               m_pInputWidget, inputPager);
    m_pOutputFrame = createHalf(tr("视频输出"), tr("将左侧视频输入拖拽到视频输出上即可完成视频切换"), 60,
                                m_pOutputWidget, outputPager);
    auto* halves = new QHBoxLayout;
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(0);
    halves->addWidget(m_pInputFrame, 1);
    halves->addWidget(new CVertSpaceWidget(m_pIntOutputWidget));
    halves->addWidget(m_pOutputFrame, 1);
    auto* left = new QVBoxLayout(m_pIntOutputWidget);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addLayout(halves);
    left->addWidget(createOperateBar());

    m_pSceneList = new CMatrixGroupListWidget(m_pData, m_pMatrixManageJob, this);
    m_pSceneList->setFixedWidth(200);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(1);
    root->addWidget(m_pIntOutputWidget, 1);
    root->addWidget(m_pSceneList);

    // Comes after createOperateBar(), because it sets the preview check box made there. Nothing is
    // connected yet, so filling the widgets here triggers none of the page's handlers.
    updateWidget();
    showReadStates();
    CObserverContainer::getInstance().addObserver(m_pMatrixManageObserver);

    connect(m_pSceneList, &CMatrixGroupListWidget::sigCurrentItemChanged, this,
            &CMatrixManageWidget::currentSceneChanged);
    connect(m_pPriviewBox, &QCheckBox::stateChanged, this, &CMatrixManageWidget::setPreviewState);
    connect(m_pMatrixManageObserver, &CMatrixManageObserver::getVideoMatrixSceneDataBack, this,
            &CMatrixManageWidget::updateSceneList);
    connect(m_pMatrixManageObserver, &CMatrixManageObserver::applyVideoMatrixSceneDataBack, this,
            &CMatrixManageWidget::updateCurSceneOutputBind);
    // The second slot on the same signal. Qt calls slots in the order they were connected, so the
    // outputs are redrawn first and then the serial is looked up among the unanswered recalls.
    connect(m_pMatrixManageObserver, &CMatrixManageObserver::applyVideoMatrixSceneDataBack, this,
            &CMatrixManageWidget::lateRecallAnswered);
    connect(m_pMatrixManageObserver, &CMatrixManageObserver::videoSwitchDataBack, this,
            &CMatrixManageWidget::updateCurSceneOutputBind);
    connect(m_pMatrixManageObserver, &CMatrixManageObserver::routesTakenBack, this,
            &CMatrixManageWidget::updateCurSceneOutputBind);
    // The sender is a shared object that is not owned by the page. Passing this as context has Qt
    // drop the connection when the page is destroyed, so the lambda cannot run on a deleted page.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigReadAgain, this,
            [this](int requestCode, qint64) { readAgain(requestCode); });
    connect(m_pClearBtn, &QPushButton::clicked, this, &CMatrixManageWidget::clearOutputBind);
    connect(m_pSaveBtn, &QPushButton::clicked, this, &CMatrixManageWidget::saveOutputBind);
    connect(m_pOutputWidget, &COutputWidget::sigVideoSwitch, this, &CMatrixManageWidget::videoSwitch);
    connect(m_pOutputWidget, &COutputWidget::SigUnbindSingleVideo, this, &CMatrixManageWidget::SingleOutputUnbind);
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalDataBack, m_pInputWidget,
            &CInputWidget::onSignalData);
    connect(m_pMatrixManageObserver, &CMatrixManageObserver::getVideoMatrixNodeDataBack, m_pOutputWidget,
            &COutputWidget::onDecoderData);
    // Connected after the grid's own slot, so the decoders are taken in before the note about the
    // missing list is updated.
    connect(m_pMatrixManageObserver, &CMatrixManageObserver::getVideoMatrixNodeDataBack, this, [this] {
        m_outputsCame = true;
        showReadStates();
    });
    // Until its first answer, a list that was refused says so, as the wall
    // page's panels do; the read watch reads it again (sigReadAgain).
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigReadRefused, this,
            [this](int requestCode, qint64) {
                // The signal also reports reads that do not belong to this page; those return
                // without touching the notes.
                if (requestCode == host_get_videomatrix_scene)
                    m_presetsRefused = true;
                else if (requestCode == host_get_videomatrix_nodeInfo)
                    m_outputsRefused = true;
                else
                    return;
                showReadStates();
            });
    // Each grid and its pager form a loop: the grid reports its pages to the pager, and a click
    // there goes back to the grid.
    connect(m_pInputWidget, &CInputWidget::sigUpdatePageBtns, inputPager, &BtnPageListWidget::UpdatePageBtns);
    connect(m_pOutputWidget, &COutputWidget::sigUpdatePageBtns, outputPager, &BtnPageListWidget::UpdatePageBtns);
    connect(inputPager, &BtnPageListWidget::SigClickPageBtn, m_pInputWidget, &CInputWidget::onClickPageBtn);
    connect(outputPager, &BtnPageListWidget::SigClickPageBtn, m_pOutputWidget, &COutputWidget::onClickPageBtn);
}

CMatrixManageWidget::~CMatrixManageWidget()
{
    // Once removed, the socket thread no longer calls the observer.
    CObserverContainer::getInstance().removeObserver(m_pMatrixManageObserver);
    // The observer goes before m_pData, which it was given at construction. The child widgets are
    // deleted later still, by the QWidget destructor, so the destructors of the output grid and
    // the preset list must not use the data object or the job.
    delete m_pMatrixManageObserver;
    delete m_pMatrixManageJob;
    delete m_pData;
}

// Builds one side of the page: a title area, the grid taking the remaining height, and its pager
// below. The grid and pager arrive as children of the page and are moved under the new half, which
// owns them from then on.
QWidget* CMatrixManageWidget::createHalf(const QString& title, const QString& hint, int marginLeft, QWidget* grid,
                                         QWidget* pager)
{
    auto* half = new QWidget(m_pIntOutputWidget);
    paintWindow(half);

    auto* titleArea = new QWidget(half);
    titleArea->setObjectName(QStringLiteral("matriQWidget"));
    titleArea->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the gradient on this area; a bare rule would also apply to the labels
    // inside it.
    titleArea->setStyleSheet(QStringLiteral("#matriQWidget{background-color:qlineargradient(x1:0, y1:0, x2:0, y2:1,stop:0 rgba(44, 46, 51, 1),stop:1 rgba(54, 58, 64, 1) );}"));
    auto* titleColumn = new QVBoxLayout(titleArea);
    titleColumn->setContentsMargins(marginLeft, 16, 0, 16);
    titleColumn->setSpacing(0);
    auto* titleLabel = new QLabel(title, titleArea);
    QFont font = titleLabel->font();
    font.setBold(true);
    font.setPixelSize(16);
    titleLabel->setFont(font);
    titleLabel->setFixedHeight(21);
    auto* hintLabel = new QLabel(hint, titleArea);
    hintLabel->setFixedHeight(16);
    titleColumn->addWidget(titleLabel);
    titleColumn->addSpacing(8);
    titleColumn->addWidget(hintLabel);

    grid->setParent(half);
    pager->setParent(half);
    auto* column = new QVBoxLayout(half);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleArea);
    column->addSpacing(MARGIN_TOP);
    column->addWidget(grid, 1);
    column->addSpacing(32);
    column->addWidget(pager);
    column->addSpacing(16);
    return half;
}

QWidget* CMatrixManageWidget::createOperateBar()
{
    auto* bar = new QWidget(m_pIntOutputWidget);
    bar->setObjectName(QStringLiteral("operateWidget"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#operateWidget{background-color: rgb(44, 46, 51);}"));
    bar->setFixedHeight(50);

    m_pPriviewBox = new QCheckBox(tr("预监"), bar);
    m_pPriviewBox->setFixedHeight(16);
    // Set before the constructor connects stateChanged, so showing the stored setting does not
    // write it back.
    m_pPriviewBox->setChecked(CConfig::getInstance()->isScrnPreveiewOpen());
    m_pClearBtn = new QPushButton(tr("清空输出"), bar);
    m_pSaveBtn = new QPushButton(tr("保存场景"), bar);
    for (QPushButton* button : {m_pClearBtn, m_pSaveBtn}) {
        button->setObjectName(QStringLiteral("blueButton"));
        button->setFixedSize(96, 28);
    }

    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addStretch();
    row->addWidget(m_pPriviewBox);
    row->addWidget(m_pClearBtn);
    row->addWidget(m_pSaveBtn);
    row->addSpacing(24 - 16);
    return bar;
}

// Only asks for the two lists. The answers arrive through the observer's signals: presets go to
// updateSceneList(), decoders to the output grid. Each answer updates its own note, so they may
// come in either order.
void CMatrixManageWidget::getWidgetData()
{
    m_pMatrixManageJob->getSceneList();
    m_pMatrixManageJob->getVideoMatrixNodeInfo();
}

void CMatrixManageWidget::updateWidget()
{
    {
        // Only shows the shared switch; toggling it is the operator's.
        const QSignalBlocker blocker(m_pPriviewBox);
        // Unblocked, a changed value would emit stateChanged and run setPreviewState(), which
        // writes the setting and updates the previews of both grids.
        m_pPriviewBox->setChecked(CConfig::getInstance()->isScrnPreveiewOpen());
    }
    m_pInputWidget->updateLayout();
    m_pOutputWidget->updateLayout();
}

// Someone else changed the matrix data. A hidden page neither reads nor shows the tip.
void CMatrixManageWidget::syncCmdReceive()
{
    if (!isVisible()) {
        return;
    }
    getWidgetData();
    CSyncChangeTip::show(tr("矩阵数据已被修改"));
}

// Gives the name of the preset that a recall or delete request was about, and an empty string for
// other requests.
QString CMatrixManageWidget::nameOfItem(int requestCode, const QJsonObject& asked) const
{
    if (requestCode != host_apply_videomatrix_scene && requestCode != host_delete_videomatrix_scene)
        return QString();
    // Going through a variant accepts the id as a JSON number or as text: 12 and "12" both give
    // 12. A missing or unreadable field gives 0, which is taken as no preset.
    const qint64 sceneID = asked.value(QLatin1String("sceneID")).toVariant().toLongLong();
    return sceneID > 0 ? m_pData->getSceneName(sceneID) : QString();
}

void CMatrixManageWidget::readAgain(int requestCode)
{
    // Only while shown; entering the page reads both anyway.
    if (!isVisible())
        return;
    if (requestCode == host_get_videomatrix_scene)
        m_pMatrixManageJob->getSceneList();
    else if (requestCode == host_get_videomatrix_nodeInfo)
        m_pMatrixManageJob->getVideoMatrixNodeInfo();
}

// The flag is kept besides the enabled state of the widgets because the handlers that change
// routes or presets test it themselves. Disabling the preset list also makes its menu actions
// inert.
void CMatrixManageWidget::setEnableCtl(bool enable)
{
    m_editable = enable;
    m_pInputWidget->setEnabled(enable);
    m_pOutputWidget->setEnabled(enable);
    m_pPriviewBox->setEnabled(enable);
    m_pClearBtn->setEnabled(enable);
    m_pSaveBtn->setEnabled(enable);
    m_pSceneList->setEnabled(enable);
}

bool CMatrixManageWidget::isEditable() const
{
    return m_editable;
}

// Passes all four flags on after one of them has changed. They are set but never cleared here, so
// once the presets have come, a later refused read does not bring their note back.
void CMatrixManageWidget::showReadStates()
{
    m_pOutputWidget->showReadState(m_outputsCame, m_outputsRefused);
    m_pSceneList->showReadState(m_presetsCame, m_presetsRefused);
}

// Recalls the double-clicked preset. It becomes current at once only when the outcome is Done; an
// unanswered recall waits for lateRecallAnswered(), and a refused or unsent one changes nothing.
// With preset 3 current and 8 refused, the data object still holds 3, and updateGroupData() moves
// the highlight back from 8 to 3.
void CMatrixManageWidget::currentSceneChanged(int64_t sceneID)
{
    if (!isEditable()) {
        return;
    }
    const COutcome outcome = m_pMatrixManageJob->getSceneInputAndOutputID(sceneID);
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        m_pData->setCurSceneID(sceneID);
        break;
    case COutcome::EKind::Unanswered:
        // Not a failure: the manager may still recall it. Its routes, when
        // they come, switch the outputs (12507, and the matrix read again)
        // and make it the current preset; a late refusal is told by name by
        // the main window (CLateRefusalTip).
        m_unansweredRecalls[CAutoSync::getInstance().lastSerial()] = sceneID;
        break;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        break;
    }
    // The list highlighted the double-clicked row at once: it follows the
    // current preset whatever came of it.
    m_pSceneList->updateGroupData();
    LOG_OUTPUT(2, "VideoMatrix_Call SetRes: %d，sceneID = %lld, sceneName = %s", outcome.isDone() ? 1 : 0,
               qlonglong(sceneID), m_pData->getSceneName(sceneID).toUtf8().constData());
    CUnansweredTip::tell(outcome, tr("场景调用成功"), tr("场景调用失败"));
}

// Completes a recall whose answer came after currentSceneChanged() had stopped waiting for it.
void CMatrixManageWidget::lateRecallAnswered(quint64 serial)
{
    // Routes answering a recall in time were taken in by
    // currentSceneChanged. Those of a recall left unanswered make its preset
    // the current one, even while a later recall still waits its turn.
    const auto recall = m_unansweredRecalls.find(serial);
    // Serial 0 stands for no request. An answer that came in time has no entry either, because
    // only unanswered recalls are stored.
    if (serial == 0 || recall == m_unansweredRecalls.end()) {
        return;
    }
    const int64_t sceneID = recall->second;
    // Recalls are answered in the order asked: the older ones left
    // unanswered were refused or given up with their connection.
    m_unansweredRecalls.erase(m_unansweredRecalls.begin(), std::next(recall));
    m_pData->setCurSceneID(sceneID);
    m_pSceneList->updateGroupData();
    LOG_OUTPUT(2, "VideoMatrix_Call answered late, sceneID = %lld", qlonglong(sceneID));
}

void CMatrixManageWidget::setPreviewState(int state)
{
    const bool on = state == Qt::Checked;
    // Stored before the grids are told, because the input grid's updatePreviewState() takes no
    // argument and reads the setting back. In the other order it would apply the previous state.
    CConfig::getInstance()->setScrnPreviewOpen(on);
    m_pInputWidget->updatePreviewState();
    m_pOutputWidget->updatePreviewState();
    LOG_OUTPUT(2, "Scrn_Preview: %d", on ? 1 : 0);
}

// The model is rebuilt from the received data before the view is updated, so that the current id
// is looked for among the new rows.
void CMatrixManageWidget::updateSceneList()
{
    m_pData->updateSceneModel();
    m_pSceneList->updateGroupData();
    m_presetsCame = true;
    showReadStates();
}

// Shared by the answers to recalls and switches and by routes taken in from a read. It redraws all
// bindings from the data object, so the answer itself need not be passed.
void CMatrixManageWidget::updateCurSceneOutputBind()
{
    m_pOutputWidget->updateInputOutputBind();
}

void CMatrixManageWidget::clearOutputBind()
{
    if (!isEditable()) {
        return;
    }
    CDeleteConfirmDlg confirm(tr("清空输出"), tr("是否删除场景内所有输出关系?"));
    if (confirm.exec() != QDialog::Accepted) {
        return;
    }
    // Only a Done outcome empties the outputs on screen. Unlike a single switch, an unanswered
    // clear is not drawn in advance, and the routes stay as they were.
    const COutcome outcome = m_pMatrixManageJob->clearVideoOutput();
    if (outcome.isDone()) {
        // A read taken before the manager cleared them draws none back.
        m_pData->noteRoutesAsked(CAutoSync::getInstance().lastSerial(), {}, true);
        m_pOutputWidget->updateInputOutputBind();
        ToastDialog::popUp(tr("清空成功"), e_suc);
    } else {
        CUnansweredTip::tellFailure(outcome, tr("清空失败"));
    }
    LOG_OUTPUT(2, "VideoMatrix_Clear SetRes: %d", outcome.isDone() ? 1 : 0);
}

void CMatrixManageWidget::saveOutputBind()
{
    if (!isEditable()) {
        return;
    }
    // Tested before the dialog opens, so the operator is not asked for a name that cannot be used.
    // The count is that of the presets already read, and reaching SCENE_MAX exactly is enough to
    // stop.
    if (m_pData->GetSceneCount() >= SCENE_MAX) {
        CMessageDialog::showModal(tr("场景最大数量为 %1").arg(SCENE_MAX), e_tip);
        return;
    }
    CNewGroupItemDlg dialog(tr("保存场景"), tr("是否保存为新建场景?"));
    dialog.setNameList(m_pData->getSceneNameList());
    dialog.setDefaultName(tr("场景"));
    if (dialog.exec() != QDialog::Accepted || dialog.getNewName().isEmpty()) {
        return;
    }
    const QString name = dialog.getNewName();
    std::vector<sVideoMatrixInfo> routes;
    // Collected after the dialog has closed. The dialog runs its own event loop, so routes can
    // change while it is open, and the preset gets those held at the moment of saving.
    m_pData->getVideoMatrixInfo(routes);
    const COutcome outcome = m_pMatrixManageJob->saveMatrixScene(name, routes);
    if (outcome.isDone()) {
        // The new preset shows up when this read is answered. The current preset id is left as it
        // was.
        m_pMatrixManageJob->getSceneList();
        ToastDialog::popUp(tr("保存成功"), e_suc);
    } else {
        CUnansweredTip::tellFailure(outcome, tr("保存失败"));
    }
    LOG_OUTPUT(2, "MatrixScene_Save SetRes: %d, sceneName: %s", outcome.isDone() ? 1 : 0, name.toUtf8().constData());
}

// Routes one input to one output. Done and Unanswered both draw the requested input, the latter
// with a tip first; after a refusal or a failed send nothing is noted, so the output keeps its
// earlier input.
void CMatrixManageWidget::videoSwitch(sVideoMatrixInfo info)
{
    if (!isEditable()) {
        return;
    }
    const COutcome outcome = m_pMatrixManageJob->bindInputAndOutput(info);
    switch (outcome.kind()) {
    case COutcome::EKind::Unanswered:
        // The output shows what was asked until the late answer has the
        // outputs read again.
        CUnansweredTip::show();
        [[fallthrough]];
    case COutcome::EKind::Done:
        // Drawn as asked until a read that shows what became of it: a read
        // taken before the switch never draws an older input back.
        m_pData->noteRoutesAsked(CAutoSync::getInstance().lastSerial(), {info});
        // Gets only the decoder id, not the route, so the new route has to be noted in the data
        // object before this call.
        m_pOutputWidget->UpdateSingleOutputBind(info.decoderID);
        break;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        CMessageDialog::showModal(tr("视频切换失败"), e_warning);
        break;
    }
    LOG_OUTPUT(2, "VideoMatrix_Bind SetRes: %d, decoderID: %lld, signalID: %lld", outcome.isDone() ? 1 : 0,
               qlonglong(info.decoderID), qlonglong(info.signalID));
}

// Takes the input off one output. It follows videoSwitch(), except that success is confirmed with
// a toast.
void CMatrixManageWidget::SingleOutputUnbind(int64_t decoderID)
{
    if (!isEditable()) {
        return;
    }
    const COutcome outcome = m_pMatrixManageJob->UnbindSingleVideoOutput(decoderID);
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        ToastDialog::popUp(tr("解绑成功"), e_suc);
        [[fallthrough]];
    case COutcome::EKind::Unanswered:
        // Unanswered: shown unbound until the late answer has the outputs
        // read again.
        CUnansweredTip::shownFor(outcome);
        // An unbound output is noted as a route with signal id 0: unbinding decoder 5 records the
        // pair 5 and 0. A read taken before the request then does not draw the old input back.
        m_pData->noteRoutesAsked(CAutoSync::getInstance().lastSerial(), {sVideoMatrixInfo{decoderID, 0}});
        m_pOutputWidget->UpdateSingleOutputBind(decoderID);
        break;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        CMessageDialog::showModal(tr("解绑失败"), e_warning);
        break;
    }
    // Logs 1 only for Done, so an unanswered unbind appears as 0 although the output is already
    // drawn as unbound.
    LOG_OUTPUT(2, "VideoMatrix_Unbind SetRes: %d, decoderID: %lld", outcome.isDone() ? 1 : 0, qlonglong(decoderID));
}
