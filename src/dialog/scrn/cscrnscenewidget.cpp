#include "dialog/scrn/cscrnscenewidget.h"

#include "core/cscenemode.h"
#include "core/cscrnwidgetdata.h"
#include "core/itemroles.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/claterefusaltip.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/csyncchangetip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/scrn/cawaitedwalltip.h"
#include "dialog/scrn/cscrnloopwidget.h"
#include "dialog/scrn/cviewonlytip.h"
#include "dialog/scrn/cwalllisttip.h"
#include "job/cscrnwidgetjob.h"
#include "logger/clogger.h"
#include "observer/cmultidevsyncobserver.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "ui/ctabbutton.h"
#include "ui/ctreeview.h"
#include "ui/stackedwidget.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <set>

namespace {

const char* const kNewGroupIcon = ":/res/res/image/menu/menu_newGroup.svg";
const char* const kRenameIcon = ":/res/res/image/menu/menu_rename.svg";
const char* const kDeleteIcon = ":/res/res/image/menu/menu_delete.svg";
const char* const kCallIcon = ":/res/res/image/menu/menu_call.svg";
const char* const kReplaceIcon = ":/res/res/image/menu/menu_replace_save.svg";
const char* const kRemoveGroupIcon = ":/res/res/image/menu/menu_removeGroup.svg";
const char* const kAddGroupIcon = ":/res/res/image/menu/menu_addGroup.svg";

// Sync types of the preset pushes.
constexpr int kSceneApplied = 1505;

QMenu* plainMenu(QWidget* parent = nullptr)
{
    auto* menu = new QMenu(parent);
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    return menu;
}

// An entry carries what it does and on which preset and group.
QAction* addEntry(QMenu* menu, const char* icon, const QString& text, CScrnSceneWidget::ESceneAction what,
                  qint64 sceneID, qint64 groupID)
{
    QAction* action = menu->addAction(QIcon(QString::fromLatin1(icon)), text);
    action->setData(QVariantList{int(what), sceneID, groupID});
    return action;
}

} // namespace

CScrnSceneWidget::CScrnSceneWidget(CScrnWidgetData* pScrnData, QWidget* parent)
    : QFrame(parent)
    , m_pScrnData(pScrnData)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* tabBar = new QFrame(this);
    tabBar->setObjectName(QStringLiteral("sceneTabBorder"));
    tabBar->setStyleSheet(QStringLiteral(" QFrame#sceneTabBorder{  background-color: rgb(33, 35, 38);}"));
    auto* tabLayout = new QHBoxLayout(tabBar);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    m_pSceneButton = new CTabButton(tabBar);
    m_pSceneButton->setText(tr("场景"));
    m_pSceneButton->setFixedHeight(32);
    m_pSceneButton->setChecked(true);
    m_pLoopButton = new CTabButton(tabBar);
    m_pLoopButton->setText(tr("轮巡"));
    m_pLoopButton->setFixedHeight(32);
    tabLayout->addWidget(m_pSceneButton);
    tabLayout->addWidget(m_pLoopButton);
    layout->addWidget(tabBar);
    layout->addSpacing(1);

    m_pListNote = new QLabel(this);
    m_pListNote->setObjectName(QStringLiteral("sceneListNote"));
    m_pListNote->setStyleSheet(QStringLiteral("QLabel#sceneListNote{ background-color: rgb(54, 58, 64); "
                                              "color: rgb(153, 153, 153); padding: 8px 8px 4px 8px;}"));
    m_pListNote->setTextFormat(Qt::PlainText);
    m_pListNote->setWordWrap(true);
    m_pListNote->hide();
    layout->addWidget(m_pListNote);

    m_pStackWidget = new StackedWidget(this);
    m_pStackWidget->setObjectName(QStringLiteral("tabTopBorder"));
    m_pStackWidget->setStyleSheet(QStringLiteral("StackedWidget#tabTopBorder{  background-color: rgb(54, 58, 64);}"));
    m_pStackWidget->setContentsMargins(4, 4, 4, 3);
    m_pTreeView = new CTreeView(m_pStackWidget);
    m_pTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pSceneMode = new CSceneMode(pScrnData, this);
    m_pTreeView->setModel(m_pSceneMode);
    m_pLoopWidget = new CScrnLoopWidget(pScrnData, m_pStackWidget);
    m_pStackWidget->addWidget(m_pTreeView);
    m_pStackWidget->addWidget(m_pLoopWidget);
    layout->addWidget(m_pStackWidget);

    connect(m_pSceneButton, &CTabButton::clicked, this, &CScrnSceneWidget::onClicked);
    connect(m_pLoopButton, &CTabButton::clicked, this, &CScrnSceneWidget::onClicked);
    connect(m_pTreeView, &CTreeView::doubleClicked, this, &CScrnSceneWidget::onCurrentChanged);
    // The tree of a view-only or awaited wall is disabled and takes no
    // clicks; its viewport still tells this panel of a double-click or a
    // menu asked for, to say why.
    m_pTreeView->viewport()->installEventFilter(this);
    connect(m_pTreeView, &CTreeView::customContextMenuRequested, this, &CScrnSceneWidget::sceneTreeMenu);
    connect(m_pLoopWidget, &CScrnLoopWidget::sigLoopListReadFailed, this, &CScrnSceneWidget::refreshListNote);
    connect(m_pLoopWidget, &CScrnLoopWidget::sigLoopsSaved, this, &CScrnSceneWidget::settleLoopSaves);
    m_pLoopSaveTimer = new QTimer(this);
    m_pLoopSaveTimer->setSingleShot(true);
    connect(m_pLoopSaveTimer, &QTimer::timeout, this, &CScrnSceneWidget::settleLoopSaves);
    connect(m_pLoopWidget, &CScrnLoopWidget::sigLoopStateChanged, this, [this] {
        emit sigLoopStateChanged();
        refreshTreeEnabled();
    });
    CMultiDevSyncObserver* sync = CMultiDevSyncObserver::getInstanceObject();
    connect(sync, &CMultiDevSyncObserver::SigScrnLoopSync, this, &CScrnSceneWidget::OnScrnLoopSync);
    connect(sync, &CMultiDevSyncObserver::SigScrnSceneSync, this, &CScrnSceneWidget::OnScrnSceneSync);
    // A loop list read again may be one found in doubt: an open loop editor
    // filled from it waits for the list read again.
    connect(sync, &CMultiDevSyncObserver::sigReadAgain, this, [this](int requestCode, qint64) {
        if (requestCode == host_get_scrn_looplist)
            m_pLoopWidget->listsCame();
        // A list found in doubt (another wall's taken for this one's) is
        // read again: the panel says so.
        if (requestCode == host_get_scrn_looplist || requestCode == host_get_scrn_scenelist)
            refreshListNote();
    });
    // A loop save's late answer (or its passed wait) asks for the wall's
    // loops: the save may be settled now.
    connect(sync, &CMultiDevSyncObserver::SigScrnLoopSync, this, &CScrnSceneWidget::settleLoopSaves);
    // Reads in flight went with the link: loops still to be sent back wait
    // for nothing any more. So did the answers of loop saves: the lists the
    // page reads again on the new link come after them.
    connect(sync, &CMultiDevSyncObserver::sigLinkRestored, this, [this] {
        dropLoopCleanups([](const sLoopCleanup&) { return true; }, true);
        settleLoopSaves();
    });
    // A link made anew lost nothing but the answers its old connection
    // carried: the clean-ups go on with the lists read on the new one.
    connect(sync, &CMultiDevSyncObserver::sigLinkRenewed, this, [this] {
        settleLoopSaves();
        std::set<qint64> walls;
        for (const sLoopCleanup& cleanup : m_loopCleanups)
            walls.insert(cleanup.scrnID);
        rereadLoops(walls);
    });

    // A clean-up told as not confirmed is told again when its answer comes.
    connect(&COpenRequests::getInstance(), &COpenRequests::lateAnswered, this, &CScrnSceneWidget::cleanupAnsweredLate,
            Qt::QueuedConnection);
    // Given up with its connection, its answer never comes: what was told
    // (not confirmed) stands.
    connect(
        &COpenRequests::getInstance(), &COpenRequests::givenUp, this,
        [this](int, qint64, quint64 serial) { m_unansweredCleanups.erase(serial); }, Qt::QueuedConnection);

    m_pScrnWidgetJob = std::make_unique<CScrnWidgetJob>(pScrnData);
    switchToScene();
}

CScrnSceneWidget::~CScrnSceneWidget() = default;

bool CScrnSceneWidget::mayEdit() const
{
    return _handleRight && m_pScrnData && m_shownScrnID == m_pScrnData->getCurScrnID();
}

bool CScrnSceneWidget::loopRuns() const
{
    return m_pScrnData && m_pScrnData->getCurLoop(m_pScrnData->getCurScrnID()) != 0;
}

void CScrnSceneWidget::refreshTreeEnabled()
{
    m_pTreeView->setEnabled(!loopRuns() && _handleRight);
}

void CScrnSceneWidget::setEnableCtl(bool enable)
{
    _handleRight = enable;
    m_pLoopWidget->SetHandleRight(enable);
}

void CScrnSceneWidget::setAwaited(bool awaited)
{
    m_awaited = awaited;
    m_pLoopWidget->setAwaited(awaited);
}

void CScrnSceneWidget::refreshListNote()
{
    using EList = CWallListTip::EList;
    const qint64 scrnID = m_pScrnData ? m_pScrnData->getCurScrnID() : 0;
    const bool loops = m_pStackWidget->currentWidget() == m_pLoopWidget;
    bool held = false;
    bool refused = false;
    if (m_pScrnData) {
        held = loops ? m_pScrnData->holdsLoopList(scrnID) : m_pScrnData->holdsSceneList(scrnID);
        refused = loops ? m_pScrnData->loopListRefused(scrnID) : m_pScrnData->sceneListRefused(scrnID);
    }
    // Loops are held per wall: a wall's list whose read again failed still
    // shows the list read before, and says so.
    const bool stale = loops && held && m_pScrnData->loopListReadFailed(scrnID);
    // A list that may be another wall's is being read again; nothing is
    // taken from it meanwhile.
    const bool doubted =
        scrnID > 0 && CScrnWidgetJob::listInDoubt(loops ? host_get_scrn_looplist : host_get_scrn_scenelist, scrnID);
    if (doubted)
        m_pListNote->setText(CWallListTip::inDoubt(loops ? EList::loops : EList::presets));
    else if (stale)
        m_pListNote->setText(CWallListTip::lastRead(refused));
    else
        m_pListNote->setText(CWallListTip::notCome(loops ? EList::loops : EList::presets, refused));
    m_pListNote->setVisible(scrnID > 0 && (!held || stale || doubted));
}

void CScrnSceneWidget::listReadFailed(int requestCode, qint64 scrnID, bool refused)
{
    if (!m_pScrnData || scrnID <= 0)
        return;
    if (requestCode == host_get_scrn_looplist) {
        m_pScrnData->setLoopListReadFailed(scrnID, refused);
        // The manager will not give the list the loops would be built from.
        if (refused)
            dropLoopCleanups(
                [scrnID](const sLoopCleanup& cleanup) { return cleanup.scrnID == scrnID && cleanup.deleteDone; },
                false);
    } else if (requestCode == host_get_scrn_scenelist && refused) {
        m_pScrnData->setSceneListRefused(scrnID);
    }
    refreshListNote();
}

void CScrnSceneWidget::wallsListed()
{
    // A wall gone took its loops with it.
    if (m_pScrnData)
        dropLoopCleanups([this](const sLoopCleanup& cleanup) { return !m_pScrnData->scrnIsExist(cleanup.scrnID); },
                         false);
}

void CScrnSceneWidget::updateSceneList()
{
    std::set<qint64> reread;
    settleLoopCleanups(reread);
    m_pLoopWidget->listsCame();
    rereadLoops(reread);
    if (m_pScrnData)
        m_shownScrnID = m_pScrnData->getCurScrnID();
    refreshListNote();
    if (m_pStackWidget->currentWidget() != m_pTreeView)
        return;
    m_pSceneMode->updateTreeMode();
    m_pTreeView->setModel(m_pSceneMode);
    m_pTreeView->expandAll();
    refreshTreeEnabled();
}

void CScrnSceneWidget::updateLoopList()
{
    std::set<qint64> reread;
    settleLoopCleanups(reread);
    m_pLoopWidget->listsCame();
    if (m_pLoopWidget->editorAwaitsLists() && m_pScrnData) {
        // A list came that the waiting editor cannot take: read before the
        // wall's last loop save was answered (a late answer of an older
        // read). One is read again after it, once per list come.
        const qint64 scrnID = m_pScrnData->getCurScrnID();
        const quint64 listSerial = m_pScrnData->loopListSerial(scrnID);
        if (listSerial != m_editorListSeen && m_pScrnData->holdsLoopList(scrnID)
            && !m_pScrnData->loopListReadAfterLastSave(scrnID))
            reread.insert(scrnID);
        m_editorListSeen = listSerial;
    }
    rereadLoops(reread);
    if (m_pScrnData)
        m_shownScrnID = m_pScrnData->getCurScrnID();
    refreshListNote();
    if (m_pStackWidget->currentWidget() != m_pLoopWidget)
        return;
    m_pLoopWidget->updateLoopList();
    m_pLoopWidget->updateLoopState();
}

void CScrnSceneWidget::switchToScene()
{
    m_pLoopButton->setChecked(false);
    m_pSceneButton->setChecked(true);
    m_pStackWidget->setCurrentWidget(m_pTreeView);
    updateSceneList();
}

void CScrnSceneWidget::switchToLoop()
{
    m_pSceneButton->setChecked(false);
    m_pLoopButton->setChecked(true);
    m_pStackWidget->setCurrentWidget(m_pLoopWidget);
    updateLoopList();
}

void CScrnSceneWidget::onClicked()
{
    if (sender() == m_pSceneButton)
        switchToScene();
    else if (sender() == m_pLoopButton)
        switchToLoop();
}

void CScrnSceneWidget::onSaveScene()
{
    if (_handleRight)
        rereadScenes();
}

void CScrnSceneWidget::rereadScenes()
{
    if (m_pScrnData)
        m_pScrnWidgetJob->getScrnSceneList(m_pScrnData->getCurScrnID());
}

void CScrnSceneWidget::warn(const QString& text)
{
    CMessageDialog::showModal(text, e_warning);
}

void CScrnSceneWidget::warnFailed(COutcome outcome, const QString& text)
{
    // Not answered in time: the late answer has the lists read again.
    if (!CUnansweredTip::shownFor(outcome))
        warn(text);
}

void CScrnSceneWidget::settleGroupChange(COutcome outcome, const QString& failureText)
{
    if (outcome.isDone())
        rereadScenes();
    else
        warnFailed(outcome, failureText);
}

bool CScrnSceneWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pTreeView->viewport() || _handleRight)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex index = m_pTreeView->indexAt(static_cast<QMouseEvent*>(event)->pos());
        if (index.isValid() && index.parent().isValid()) {
            if (m_awaited)
                CAwaitedWallTip::show();
            else
                CViewOnlyTip::show();
        }
    } else if (event->type() == QEvent::ContextMenu && m_awaited) {
        // The menu recalls, saves over and arranges the presets: all refused.
        if (m_pTreeView->indexAt(static_cast<QContextMenuEvent*>(event)->pos()).isValid())
            CAwaitedWallTip::show();
    }
    return QWidget::eventFilter(watched, event);
}

void CScrnSceneWidget::onCurrentChanged(QModelIndex index)
{
    if (!mayEdit() || !index.isValid() || !index.parent().isValid())
        return;
    applyScene(index.data(ItemIdRole).toLongLong());
}

void CScrnSceneWidget::applyScene(qint64 sceneID)
{
    if (!mayEdit() || sceneID <= 0)
        return;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (CWallListTip::shownInDoubt(CWallListTip::EList::presets, scrnID))
        return;
    if (!m_pScrnData->holdsScene(scrnID, sceneID)) {
        // No longer one of the wall's presets: nothing is sent, and the tree
        // is read again so that it shows what the wall holds.
        ToastDialog::popUp(tr("调取失败"), e_erro);
        LOG_OUTPUT(3, "Call_Scene of preset %lld refused: wall %lld does not hold it", (long long)sceneID,
                   (long long)scrnID);
        rereadScenes();
        return;
    }
    const COutcome outcome = m_pScrnWidgetJob->openScene(sceneID);
    if (outcome.isDone()) {
        emit sceneOpened(sceneID);
        // The canvas shows the preset: a description read before the recall
        // draws the windows it replaced no more.
        m_pScrnData->noteWallReplaced(scrnID, CAutoSync::getInstance().lastSerial());
        ToastDialog::popUp(tr("调取成功"), e_suc);
    } else if (!CUnansweredTip::shownFor(outcome)) {
        // Refused or unsent: the wall keeps what it shows. Not answered in
        // time: it keeps it too, until the late answer has it read again.
        ToastDialog::popUp(tr("调取失败"), e_erro);
    }
    LOG_OUTPUT(2, "Call_Scene SetRes: %d, sceneID: %lld", outcome.isDone() ? 1 : 0, (long long)sceneID);
}

void CScrnSceneWidget::loopRequestAnswered(qint64 scrnID, qint64 loopID, bool open, int res)
{
    m_pLoopWidget->loopRequestAnswered(scrnID, loopID, open, res);
}

void CScrnSceneWidget::loopRequestUnsettled(qint64 scrnID, qint64 loopID, bool open)
{
    m_pLoopWidget->loopRequestUnsettled(scrnID, loopID, open);
}

void CScrnSceneWidget::replaceSaveScene(qint64 sceneID)
{
    if (!mayEdit() || sceneID <= 0)
        return;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (CWallListTip::shownInDoubt(CWallListTip::EList::presets, scrnID))
        return;
    if (!m_pScrnData->holdsScene(scrnID, sceneID)) {
        warn(tr("保存失败"));
        rereadScenes();
        return;
    }
    const COutcome outcome = m_pScrnWidgetJob->replaceSaveScene(sceneID);
    LOG_OUTPUT(2, "Replace_Save_Scene SetRes: %d, sceneID: %lld", outcome.isDone() ? 1 : 0, (long long)sceneID);
    if (outcome.isDone()) {
        rereadScenes();
        ToastDialog::popUp(tr("保存成功"), e_suc);
    } else {
        warnFailed(outcome, tr("保存失败"));
    }
}

void CScrnSceneWidget::onStopLoop()
{
    if (!mayEdit())
        return;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const qint64 loopID = m_pScrnData->getCurLoop(scrnID);
    const bool sent = m_pLoopWidget->sendLoopRequest(scrnID, loopID, false);
    if (sent) {
        emit sigLoopStateChanged();
        refreshTreeEnabled();
    }
    LOG_OUTPUT(2, "Loop_Close SetRes: %d, scrnID: %lld, loopID: %lld", sent ? 1 : 0, (long long)scrnID,
               (long long)loopID);
    if (m_pStackWidget->currentWidget() == m_pLoopWidget)
        m_pLoopWidget->updateLoopState();
}

QMenu* CScrnSceneWidget::buildSceneMenu(const QModelIndex& rowIndex)
{
    if (!mayEdit() || !rowIndex.isValid())
        return nullptr;
    const QModelIndex index = rowIndex.sibling(rowIndex.row(), 0);
    const qint64 id = index.data(ItemIdRole).toLongLong();
    QMenu* menu = plainMenu();
    if (!index.parent().isValid()) {
        if (id == 0) {
            addEntry(menu, kNewGroupIcon, tr("新建分组"), e_newGroup, 0, 0);
        } else {
            addEntry(menu, kRenameIcon, tr("重命名"), e_renameGroup, 0, id);
            addEntry(menu, kDeleteIcon, tr("删除"), e_deleteGroup, 0, id);
        }
        return menu;
    }
    const qint64 parentID = index.parent().data(ItemIdRole).toLongLong();
    addEntry(menu, kCallIcon, tr("调取场景"), e_applyScene, id, 0);
    addEntry(menu, kReplaceIcon, tr("覆盖保存"), e_replaceScene, id, 0);
    if (parentID != 0) {
        addEntry(menu, kRemoveGroupIcon, tr("移出分组"), e_removeFromGroup, id, parentID);
    } else if (m_pSceneMode->sceneCanAddGroup(id)) {
        QMenu* groups = plainMenu(menu);
        groups->setTitle(tr("添加到分组"));
        groups->setIcon(QIcon(QString::fromLatin1(kAddGroupIcon)));
        for (const sSceneGroup& group : m_pScrnData->getScrnSceneGroup(m_pScrnData->getCurScrnID())) {
            if (!CSceneMode::findSceneFromGroup(group.vSceneID, id)) {
                QAction* entry = groups->addAction(QString::fromStdString(group.groupName));
                entry->setData(QVariantList{int(e_addToGroup), id, group.groupID});
            }
        }
        menu->addMenu(groups);
    }
    addEntry(menu, kRenameIcon, tr("重命名"), e_renameScene, id, 0);
    addEntry(menu, kDeleteIcon, tr("删除"), e_deleteScene, id, 0);
    return menu;
}

void CScrnSceneWidget::sceneTreeMenu(QPoint pos)
{
    if (!mayEdit())
        return;
    std::unique_ptr<QMenu> menu(buildSceneMenu(m_pTreeView->indexAt(pos)));
    if (!menu)
        return;
    QAction* chosen = menu->exec(QCursor::pos());
    runSceneAction(chosen);
}

void CScrnSceneWidget::runSceneAction(QAction* action)
{
    if (action == nullptr || !mayEdit())
        return;
    const QVariantList data = action->data().toList();
    if (data.size() != 3)
        return;
    const qint64 sceneID = data[1].toLongLong();
    const qint64 groupID = data[2].toLongLong();
    const ESceneAction what = ESceneAction(data[0].toInt());
    // Every entry but a new group names a preset or group of the list.
    if (what != e_newGroup
        && CWallListTip::shownInDoubt(CWallListTip::EList::presets, m_pScrnData->getCurScrnID()))
        return;
    switch (what) {
    case e_newGroup:
        newGroup();
        break;
    case e_renameGroup:
        renameGroup(groupID);
        break;
    case e_deleteGroup:
        deleteGroup(groupID);
        break;
    case e_applyScene:
        applyScene(sceneID);
        break;
    case e_replaceScene:
        replaceSaveScene(sceneID);
        break;
    case e_removeFromGroup:
        removeFromGroup(sceneID, groupID);
        break;
    case e_addToGroup:
        addToGroup(sceneID, groupID);
        break;
    case e_renameScene:
        renameScene(sceneID);
        break;
    case e_deleteScene:
        deleteScene(sceneID);
        break;
    }
}

void CScrnSceneWidget::newGroup()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    CNewGroupItemDlg dlg(tr("新建分组"), tr("分组名称"));
    dlg.setNameList(m_pScrnData->getSceneGroupNameList(scrnID));
    dlg.setDefaultName(tr("分组"));
    if (dlg.exec() != 1)
        return;
    QString name = dlg.getNewName();
    if (name.isEmpty())
        name = tr("分组");
    settleGroupChange(m_pScrnWidgetJob->newSceneGroup(name), tr("新建分组失败"));
}

void CScrnSceneWidget::renameGroup(qint64 groupID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const QString current = m_pScrnData->getOneSceneGroupName(scrnID, groupID);
    CNewGroupItemDlg dlg(tr("重命名"), tr("分组名称"));
    dlg.setNameList(m_pScrnData->getSceneGroupNameList(scrnID));
    dlg.setCurName(current);
    if (dlg.exec() != 1)
        return;
    const QString name = dlg.getNewName();
    if (name.isEmpty() || name == current)
        return;
    settleGroupChange(m_pScrnWidgetJob->renameSceneGroup(groupID, name), tr("场景分组重命名失败"));
}

void CScrnSceneWidget::deleteGroup(qint64 groupID)
{
    CDeleteConfirmDlg dlg(tr("删除分组"), tr("是否删除所选分组?"));
    if (dlg.exec() != 1)
        return;
    settleGroupChange(m_pScrnWidgetJob->deleteSceneGroup(groupID), tr("删除分组失败"));
}

void CScrnSceneWidget::addToGroup(qint64 sceneID, qint64 groupID)
{
    settleGroupChange(m_pScrnWidgetJob->addSceneToGroup(sceneID, groupID), tr("添加到分组失败"));
}

void CScrnSceneWidget::removeFromGroup(qint64 sceneID, qint64 groupID)
{
    settleGroupChange(m_pScrnWidgetJob->removeScenefromGroup(sceneID, groupID), tr("移出分组失败"));
}

void CScrnSceneWidget::renameScene(qint64 sceneID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const QString current = m_pScrnData->getOneScrnSceneName(scrnID, sceneID);
    CNewGroupItemDlg dlg(tr("重命名"), tr("场景名称"));
    dlg.setNameList(m_pScrnData->getSceneNameList(scrnID));
    dlg.setCurName(current);
    if (dlg.exec() != 1)
        return;
    const QString name = dlg.getNewName();
    if (name.isEmpty() || name == current)
        return;
    const COutcome outcome = m_pScrnWidgetJob->renameScene(sceneID, name);
    if (outcome.isDone())
        rereadScenes();
    else
        warnFailed(outcome, tr("重命名失败"));
    LOG_OUTPUT(2, "Scene_Rename SetRes: %d, sceneID: %lld, rename: %s", outcome.isDone() ? 1 : 0, (long long)sceneID,
               name.toUtf8().constData());
}

void CScrnSceneWidget::deleteScene(qint64 sceneID)
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // The loops named are those deleted with the preset, no more: the list
    // may lack a loop saved since it was read (by this client, its save not
    // read back yet, or by another), which is kept and told.
    QStringList loops;
    std::vector<qint64> loopIDs;
    for (const sSceneLoop& loop : m_pScrnData->getScrnLoop(scrnID)) {
        if (!CScrnWidgetJob::usesAny(loop, {sceneID}))
            continue;
        loops << QString::fromStdString(loop.name);
        loopIDs.push_back(loop.loopID);
    }
    QString question;
    if (!loops.isEmpty())
        question = tr("包含此场景的轮巡有") + QStringLiteral(" : ") + loops.join(QStringLiteral("、")) + QStringLiteral("; \n");
    question += tr("是否删除所选场景");
    if (!loops.isEmpty())
        question += tr("以及上述轮巡");
    CDeleteConfirmDlg dlg(tr("删除场景"), question);
    if (dlg.exec() != 1)
        return;

    const COutcome outcome = m_pScrnWidgetJob->deleteScene(sceneID);
    const bool unanswered = outcome.isUnanswered();
    if (!outcome.isDone())
        warnFailed(outcome, tr("删除失败")); // told before the job's next request
    // Read after the delete, the list is answered after it: it shows what
    // the manager did, a late delete included.
    if (outcome.isDone() || unanswered)
        rereadScenes();
    LOG_OUTPUT(2, "Scene_Delete SetRes: %d, sceneID: %lld", outcome.isDone() ? 1 : 0, (long long)sceneID);
    // Nothing to take out and nothing unseen: no loop was named, and the
    // list the question was built from holds every loop save of this client.
    const bool listMayLackOwnSave = !m_pScrnData->loopListReadAfterLastSave(scrnID);
    if (!(outcome.isDone() || unanswered) || (loopIDs.empty() && !listMayLackOwnSave))
        return;
    // Loops saved since the last read must survive: the list sent back is
    // the wall's own, read after the delete and after this client's last
    // loop save was answered, without the loops named above. A loop that
    // uses the preset and was not named is kept and told (one saved by this
    // client whose list has not come back yet, or by another client). Not
    // answered yet, the delete is known done once the wall's preset list no
    // longer holds the preset.
    sLoopCleanup cleanup;
    cleanup.scrnID = scrnID;
    cleanup.sceneID = sceneID;
    cleanup.namedLoops = loopIDs;
    cleanup.deleteDone = outcome.isDone();
    cleanup.readSince = CScrnWidgetJob::nextReadSerial();
    cleanup.listSeen = m_pScrnData->loopListSerial(scrnID);
    m_loopCleanups.push_back(cleanup);
    if (outcome.isDone())
        rereadLoops({scrnID}); // not waited: the list comes to settleLoopCleanups
}

void CScrnSceneWidget::settleLoopCleanups(std::set<qint64>& reread)
{
    if (!m_pScrnData || m_loopCleanups.empty())
        return;
    std::set<qint64> fresh; // walls with a clean-up known done and a list come since it was last looked at
    for (sLoopCleanup& cleanup : m_loopCleanups) {
        const quint64 listSerial = m_pScrnData->loopListSerial(cleanup.scrnID);
        if (!cleanup.deleteDone) {
            const bool gone = m_pScrnData->holdsSceneList(cleanup.scrnID)
                              && !CScrnWidgetJob::listInDoubt(host_get_scrn_scenelist, cleanup.scrnID)
                              && !m_pScrnData->holdsScene(cleanup.scrnID, cleanup.sceneID);
            if (!gone)
                continue;
            cleanup.deleteDone = true;
            cleanup.readSince = CScrnWidgetJob::nextReadSerial();
            cleanup.listSeen = listSerial;
            reread.insert(cleanup.scrnID); // not waited: the list comes here
            continue;
        }
        if (listSerial != cleanup.listSeen) {
            cleanup.listSeen = listSerial;
            fresh.insert(cleanup.scrnID);
        }
    }
    for (const qint64 scrnID : fresh) {
        auto ofWall = [scrnID](const sLoopCleanup& cleanup) { return cleanup.deleteDone && cleanup.scrnID == scrnID; };
        if (CScrnWidgetJob::listInDoubt(host_get_scrn_looplist, scrnID)) {
            // The watch reads the list again; the loops go with the list that answers it.
            bool told = false;
            for (sLoopCleanup& cleanup : m_loopCleanups) {
                if (!ofWall(cleanup))
                    continue;
                told = told || cleanup.doubtTold;
                cleanup.doubtTold = true;
            }
            if (!told)
                CWallListTip::show(CWallListTip::inDoubt(CWallListTip::EList::loops));
            continue;
        }
        // The list sent back replaces all the wall's loops: it must hold what
        // another client saved before the delete was carried out, and what
        // this client saved itself. A list read before the delete, or before
        // the answer of this client's last loop save (the late answer of an
        // older read), is read again; the answer of that read comes after.
        quint64 readSince = 0;
        for (const sLoopCleanup& cleanup : m_loopCleanups) {
            if (ofWall(cleanup))
                readSince = std::max(readSince, cleanup.readSince);
        }
        if (!m_pScrnData->holdsLoopList(scrnID) || m_pScrnData->loopListReadSerial(scrnID) < readSince
            || !m_pScrnData->loopListReadAfterLastSave(scrnID)) {
            LOG_OUTPUT(2, "loops of wall %lld not sent back yet: the list held was read before the delete or the "
                          "last loop save's answer",
                       (long long)scrnID);
            reread.insert(scrnID);
            continue;
        }
        // One list for all the presets deleted on the wall: each sent alone
        // would bring back the loops the other took out. A loop goes only
        // when the question of a preset it uses named it.
        std::vector<qint64> presets;
        std::vector<const sLoopCleanup*> wallCleanups;
        for (const sLoopCleanup& cleanup : m_loopCleanups) {
            if (ofWall(cleanup)) {
                presets.push_back(cleanup.sceneID);
                wallCleanups.push_back(&cleanup);
            }
        }
        std::vector<qint64> dropped;
        QStringList kept; // loops using a deleted preset that no question named
        for (const sSceneLoop& loop : m_pScrnData->getScrnLoop(scrnID)) {
            const bool named = std::any_of(wallCleanups.begin(), wallCleanups.end(), [&loop](const sLoopCleanup* c) {
                return CScrnWidgetJob::usesAny(loop, {c->sceneID})
                       && std::find(c->namedLoops.begin(), c->namedLoops.end(), loop.loopID) != c->namedLoops.end();
            });
            if (named)
                dropped.push_back(loop.loopID);
            else if (CScrnWidgetJob::usesAny(loop, presets))
                kept << QString::fromStdString(loop.name);
        }
        m_loopCleanups.erase(std::remove_if(m_loopCleanups.begin(), m_loopCleanups.end(), ofWall),
                             m_loopCleanups.end());
        if (!kept.isEmpty())
            LOG_OUTPUT(2, "loops of wall %lld using a deleted preset kept: no delete question named them", (long long)scrnID);
        if (dropped.empty()) {
            // Taken out meanwhile (by another client), or never named.
            tellLoopsNotNamed(kept);
            continue;
        }
        const COutcome sent = m_pScrnWidgetJob->deleteLoopsUsing(scrnID, presets, dropped);
        // Read at once: whatever the panel does next may arm another wait.
        const quint64 saveSerial = CAutoSync::getInstance().lastSerial();
        LOG_OUTPUT(2, "Scene_Delete loops SetRes: %d, scrnID: %lld", sent.isDone() ? 1 : 0, (long long)scrnID);
        switch (sent.kind()) {
        case COutcome::EKind::Done:
            reread.insert(scrnID);
            tellLoopsNotNamed(kept);
            break;
        case COutcome::EKind::Unanswered:
            // Its late answer has the loops read again; until then they may
            // still hold the preset, and they do if the answer never comes.
            // The late answer is told here (cleanupAnsweredLate): a refusal
            // in the panel's words rather than the toast's plain failed save.
            CUnansweredTip::show();
            tellLoopsMayKeep();
            if (saveSerial != 0) {
                m_unansweredCleanups[saveSerial] = scrnID;
                // Hidden, the panel leaves its late answer to the main
                // window's toast, in the panel's words.
                CLateRefusalTip::leaveTo(saveSerial, this, loopsUpdatedText(), loopsMayKeepText());
            }
            tellLoopsNotNamed(kept);
            settleLoopSaves();
            break;
        case COutcome::EKind::Refused:
        case COutcome::EKind::NotSent:
            tellLoopsKept();
            break;
        }
    }
}

void CScrnSceneWidget::rereadLoops(const std::set<qint64>& walls)
{
    if (!m_pScrnData)
        return;
    for (const qint64 scrnID : walls) {
        if (!m_pScrnData->hasUnansweredLoopSave(scrnID))
            (void)m_pScrnWidgetJob->getScrnLoopList(scrnID, false);
    }
}

void CScrnSceneWidget::settleLoopSaves()
{
    if (!m_pScrnData)
        return;
    const qint64 shown = m_pScrnData->getCurScrnID();
    std::set<qint64> reread;
    const std::vector<qint64> settled = CScrnWidgetJob::settleLoopSaves(*m_pScrnData);
    // A save never answered leaves the loops as the manager holds them, read
    // again: what the operator saved may be gone from the panel and editor.
    const std::vector<qint64> givenUp = m_pScrnData->takeGivenUpLoopSaves();
    for (const qint64 scrnID : givenUp)
        LOG_OUTPUT(3, "a loop save of wall %lld was never answered: given up", (long long)scrnID);
    if (!givenUp.empty())
        tellLoopSaveGivenUp();
    for (const qint64 scrnID : settled) {
        LOG_OUTPUT(2, "loop saves of wall %lld settled: its loops are read again", (long long)scrnID);
        const bool cleanupWaits = std::any_of(m_loopCleanups.begin(), m_loopCleanups.end(),
                                              [scrnID](const sLoopCleanup& cleanup) { return cleanup.scrnID == scrnID; });
        // Another wall's loops are read when it is shown again.
        if (scrnID == shown || cleanupWaits)
            reread.insert(scrnID);
    }
    rereadLoops(reread);
    const std::optional<CScrnWidgetData::SaveClock::time_point> giveUp = m_pScrnData->nextLoopSaveGiveUp();
    if (!giveUp) {
        m_pLoopSaveTimer->stop();
        return;
    }
    const auto leftMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(*giveUp - m_pScrnData->saveClockNow()).count();
    m_pLoopSaveTimer->start(int(std::max<long long>(0, leftMs)) + 1);
}

void CScrnSceneWidget::tellLoopsKept()
{
    ToastDialog::popUp(tr("场景已删除，但包含它的轮巡未能删除，仍含有该场景"), e_erro);
}

void CScrnSceneWidget::tellLoopsMayKeep()
{
    ToastDialog::popUp(loopsMayKeepText(), e_tip);
}

QString CScrnSceneWidget::loopsMayKeepText()
{
    return tr("包含已删除场景的轮巡未能确认已更新，可能仍含有该场景");
}

QString CScrnSceneWidget::loopsUpdatedText()
{
    return tr("包含已删除场景的轮巡已更新，不再含有该场景");
}

void CScrnSceneWidget::cleanupAnsweredLate(int requestCode, qint64, quint64 serial, int res, bool unreadable)
{
    if (requestCode != host_set_scrnLoop)
        return;
    const auto it = m_unansweredCleanups.find(serial);
    if (it == m_unansweredCleanups.end())
        return;
    const qint64 scrnID = it->second;
    m_unansweredCleanups.erase(it);
    // The late answer has the wall's loops read again already (its row of
    // the request table): the panel comes to show what the manager holds.
    const bool done = !unreadable && res == 0;
    if (done)
        LOG_OUTPUT(2, "loops of wall %lld using a deleted preset answered late: sent back without it", (long long)scrnID);
    else
        LOG_OUTPUT(3, "loops of wall %lld using a deleted preset answered late: refused (%d%s)", (long long)scrnID, res,
                   unreadable ? ", unreadable" : "");
    // Hidden, the panel has left the answer to the main window's toast
    // (CLateRefusalTip asks the same): told once, by one of them.
    if (!isVisible())
        return;
    if (done)
        ToastDialog::popUp(loopsUpdatedText(), e_suc);
    else if (unreadable)
        tellLoopsMayKeep(); // the answer says nothing of what the manager did
    else
        tellLoopsKept();
}

void CScrnSceneWidget::tellLoopsNotNamed(const QStringList& names)
{
    if (!names.isEmpty())
        ToastDialog::popUp(tr("删除时未列出的轮巡仍含有已删除的场景，已保留：") + names.join(QStringLiteral("、")), e_tip);
}

void CScrnSceneWidget::tellLoopSaveGivenUp()
{
    ToastDialog::popUp(tr("轮巡保存未得到管理设备确认，可能未生效"), e_tip);
}

void CScrnSceneWidget::dropLoopCleanups(const std::function<bool(const sLoopCleanup&)>& which, bool tellUnsettled)
{
    const auto dropped = std::stable_partition(m_loopCleanups.begin(), m_loopCleanups.end(),
                                               [&which](const sLoopCleanup& cleanup) { return !which(cleanup); });
    const bool kept = std::any_of(dropped, m_loopCleanups.end(), [](const sLoopCleanup& cleanup) {
        return cleanup.deleteDone && !cleanup.namedLoops.empty();
    });
    // Not known done, the delete may have been carried out all the same. One
    // that named no loop waited only to tell of a loop saved meanwhile.
    const bool mayKeep = (tellUnsettled && dropped != m_loopCleanups.end())
                         || std::any_of(dropped, m_loopCleanups.end(), [](const sLoopCleanup& cleanup) {
                                return cleanup.deleteDone && cleanup.namedLoops.empty();
                            });
    for (auto it = dropped; it != m_loopCleanups.end(); ++it)
        LOG_OUTPUT(3, "loops of wall %lld using deleted preset %lld not sent back", (long long)it->scrnID,
                   (long long)it->sceneID);
    m_loopCleanups.erase(dropped, m_loopCleanups.end());
    if (kept)
        tellLoopsKept();
    else if (mayKeep)
        tellLoopsMayKeep();
}

void CScrnSceneWidget::OnScrnSceneSync(qint64 scrnID, int cmd)
{
    if (!isVisible() || !m_pScrnData)
        return;
    // 0: the late answer of a request that names no wall (a preset or group
    // by its id), made on the wall shown.
    if (scrnID == 0)
        scrnID = m_pScrnData->getCurScrnID();
    if (scrnID != m_pScrnData->getCurScrnID())
        return;
    CSyncChangeTip::show(tr("场景已被修改"));
    rereadScenes();
    if (cmd == kSceneApplied)
        (void)m_pScrnWidgetJob->getSingleScrnInfo(scrnID, false);
}

void CScrnSceneWidget::OnScrnLoopSync(qint64 scrnID)
{
    if (!isVisible() || !m_pScrnData || scrnID != m_pScrnData->getCurScrnID())
        return;
    CSyncChangeTip::show(tr("轮巡已被修改"));
    // The reply carries the running loop; the page refreshes this panel when
    // it arrives (not awaited: the GUI thread keeps running meanwhile).
    (void)m_pScrnWidgetJob->getSingleScrnInfo(scrnID, false);
}

void CScrnSceneWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    QWidget::mouseReleaseEvent(event);
}
