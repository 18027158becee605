/*
 * Edits a wall's scene loops in a working copy and sends the whole set to the manager on OK.
 * fillOrAwait takes the copy from the wall's data, or leaves the editor disabled until listsCame
 * finds lists that fit. Selecting a loop fills the middle list with its steps and the right one
 * with the wall's remaining scenes; buttons, drags and renames then change the copy, not the
 * wall's data. The loop rows and the copy keep the same order, because deletion works by row
 * index. onOK runs its checks before it sends anything, and a save not answered in time is
 * remembered by its serial, which a late answer is matched against.
 */
#include "dialog/scrn/scrndialog/cloopsetdlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

#include "core/pagedatarules.h"
#include "cprotocolDefine.h"
#include "dialog/customUI/claterefusaltip.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/scrn/cwalllisttip.h"
#include "dialog/scrn/scrndialog/loopscenelistview.h"
#include "idgen/idgenerator.h"
#include "job/cscrnwidgetjob.h"
#include "logger/clogger.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "ui/chasdeleteitemwidget.h"
#include "ui/clineedit.h"

namespace {

const int kLoopIdRole = 100;
const int kSceneIdRole = Qt::UserRole + 1;
// The tick is a bool in a role of its own, not Qt::CheckStateRole, so Qt does not toggle it; the
// click slots and the select-all slots below do.
const int kCheckRole = Qt::UserRole + 2;
const int kRowHeight = 32;

QStandardItem* sceneRow(const QString& name, qint64 sceneID)
{
    auto* item = new QStandardItem(name);
    item->setData(QVariant::fromValue<qint64>(sceneID), kSceneIdRole);
    item->setData(false, kCheckRole);
    // A row takes no drop onto itself: the dragged row would become its child, and the loops over
    // the model's top-level rows would no longer see that step. Drops land between rows instead.
    item->setDropEnabled(false);
    item->setEditable(false);
    return item;
}

QString counterText(int checked, int rows)
{
    return QStringLiteral("%1<font color='gray'>/%2<font>").arg(checked).arg(rows);
}

void warn(const QString& text)
{
    CMessageDialog::showModal(text, e_warning);
}

// A panel: title bar, the list, bottom bar.
QWidget* panel(QWidget* parent, QLayout* title, QWidget* list, QLayout* bottom, QSize size)
{
    auto* widget = new QWidget(parent);
    // The name is what the style sheet's #lpWidget selector matches, so the border and background
    // go to the panel and not to the widgets inside it.
    widget->setObjectName(QStringLiteral("lpWidget"));
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(QStringLiteral("#lpWidget{ background: rgb(25,26,29); border: 1px solid rgb(54, 58, 64);}"));
    widget->setFixedSize(size);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(widget);
    top->setObjectName(QStringLiteral("titleBorderTopWidget"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setFixedHeight(28);
    // setLayout gives the layout to this widget and reparents what it holds. The init methods can
    // therefore create labels and buttons without a parent, and rowLayout can return a layout
    // nobody owns yet.
    top->setLayout(title);
    auto* foot = new QWidget(widget);
    foot->setObjectName(QStringLiteral("titleBorderBottomWidget"));
    foot->setAttribute(Qt::WA_StyledBackground);
    foot->setFixedHeight(40);
    foot->setLayout(bottom);
    list->setParent(widget);
    layout->addWidget(top);
    layout->addWidget(list);
    layout->addWidget(foot);
    return widget;
}

QHBoxLayout* rowLayout(int left, int top, int right, int bottom)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// Builds in a fixed order: the models first, since the scene lists attach to them, then the panels
// and arrows, then the connections, and the data last. The wall's ID is taken once here, so the
// editor keeps to that wall even if the current screen changes while it is open.
CLoopSetDlg::CLoopSetDlg(CScrnWidgetData* pData, QWidget* parent)
    : CCustomDialog(parent, e_null)
    , m_pData(pData)
{
    m_pTitle->setText(tr("轮巡设置"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));
    m_curSelectLoopID = 0;
    if (m_pData)
        m_scrnID = m_pData->getCurScrnID();

    _curSceneModel = new QStandardItemModel(this);
    _allSceneModel = new QStandardItemModel(this);
    m_pLoopList = initLoopList();
    m_pCurLoopScene = initCurLoop();
    m_pAllScene = initAllScene();

    pLeftButton = new QPushButton(m_pCustomWidget);
    pLeftButton->setObjectName(QStringLiteral("gpOpRight"));
    pLeftButton->setFixedSize(48, 36);
    pRightButton = new QPushButton(m_pCustomWidget);
    pRightButton->setObjectName(QStringLiteral("gpOpLeft"));
    pRightButton->setFixedSize(48, 36);
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->setAlignment(Qt::AlignCenter);
    arrows->addWidget(pLeftButton);
    arrows->addSpacing(16);
    arrows->addWidget(pRightButton);

    auto* body = new QHBoxLayout(m_pCustomWidget);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_pLoopList);
    body->addWidget(m_pCurLoopScene);
    body->addLayout(arrows);
    body->addWidget(m_pAllScene);

    connect(pLeftButton, &QPushButton::clicked, this, &CLoopSetDlg::onLeftBtnClicked);
    connect(pRightButton, &QPushButton::clicked, this, &CLoopSetDlg::onRightBtnClicked);
    connect(m_pLoopWidgetList, &QListWidget::currentRowChanged, this, &CLoopSetDlg::onLoopChanged);
    connect(m_pLoopSpeed, &CLineEdit::sigTextEdited, this, &CLoopSetDlg::onLoopSpeedChanged);
    connect(m_pCurLoopSceneCheckBox, &QCheckBox::clicked, this, &CLoopSetDlg::onCurLoopSelAll);
    connect(m_pAllSceneCheckBox, &QCheckBox::clicked, this, &CLoopSetDlg::onAllSceneSelAll);
    connect(m_pCurSceneList, &LoopSceneListView::SigItemClicked, this, &CLoopSetDlg::OnCurSceneItemStateChanged);
    connect(m_pAllSceneList, &LoopSceneListView::SigItemClicked, this, &CLoopSetDlg::OnAllSceneItemStateChanged);
    // A drag inside the middle list lands as an insertion and a removal; any
    // of the steps rebuilds the loop's order from the rows.
    connect(_curSceneModel, &QStandardItemModel::dataChanged, this, &CLoopSetDlg::UpdateCurSceneData);
    connect(_curSceneModel, &QStandardItemModel::rowsInserted, this, &CLoopSetDlg::UpdateCurSceneData);
    connect(_curSceneModel, &QStandardItemModel::rowsRemoved, this, &CLoopSetDlg::UpdateCurSceneData);
    connect(_curSceneModel, &QStandardItemModel::rowsMoved, this, &CLoopSetDlg::UpdateCurSceneData);

    // Its answer comes on the socket thread: queued to this dialog.
    connect(&COpenRequests::getInstance(), &COpenRequests::lateAnswered, this, &CLoopSetDlg::saveAnsweredLate,
            Qt::QueuedConnection);
    // Given up with its connection: no answer comes (the page tells it as
    // not confirmed); OK saves again.
    connect(
        &COpenRequests::getInstance(), &COpenRequests::givenUp, this,
        [this](int, qint64, quint64 serial) {
            // 0 stands for "no save awaited", so a serial of 0 has to be ruled out first, or it
            // would match an editor that waits for nothing. Requests given up for others are
            // ignored.
            if (serial == 0 || serial != m_unansweredSave)
                return;
            m_unansweredSave = 0;
            m_saveWaitTold = false;
            showTip();
        },
        Qt::QueuedConnection);

    // Last, because filling enables, disables and clears widgets that the lines above create.
    fillOrAwait();
}

// True when the wall's lists may be taken as the working copy. The tests belong together, so the
// answer is binding just while the data's batch lock is held, as in fillOrAwait; without a data
// object it is false.
bool CLoopSetDlg::listsFit() const
{
    // A step is one of the wall's presets: without the preset list no step
    // could be told from one of a preset deleted meanwhile. A loop list read
    // before the answer of this client's last loop save lacks what that
    // saved: saved back, it would undo it.
    return m_pData && m_pData->holdsLoopList(m_scrnID) && m_pData->holdsSceneList(m_scrnID)
           && m_pData->loopListReadAfterLastSave(m_scrnID)
           && !CScrnWidgetJob::listInDoubt(host_get_scrn_looplist, m_scrnID);
}

// Starts the editor afresh: edits made so far are dropped, and the copy is either filled from the
// wall's lists or left empty to wait. Used at opening, when the list turns out doubtful, and when
// the loops were saved elsewhere meanwhile.
void CLoopSetDlg::fillOrAwait()
{
    // Reset before the test, so that lists that do not fit leave an empty copy marked as not held,
    // which onOK refuses to save.
    m_listHeld = false;
    m_loopDataTemp.clear();
    m_curSelectLoopID = 0;
    if (m_pData) {
        // One step: a list stored meanwhile is taken whole or not at all.
        auto lock = m_pData->lockBatch();
        if (listsFit()) {
            m_listHeld = true;
            m_loopDataTemp = m_pData->getScrnLoop(m_scrnID);
            dropStepsNotHeld();
            // The save count and the list serial are read under the same lock as the copy, so they
            // describe exactly that list. onOK compares the count to notice another save,
            // listsCame the serial to notice that this very list is in doubt.
            m_loopSavesSeen = m_pData->loopSaveCount(m_scrnID);
            m_filledListSerial = m_pData->loopListSerial(m_scrnID);
            // Cleared only on a successful fill; while the editor still waits, showTip needs the
            // flag to choose its text.
            m_doubted = false;
        }
        m_curStartLoopID = m_pData->getCurLoop(m_scrnID);
    }
    sortLoops();
    // Without a data object there is nothing to wait for: the editor shows up empty but enabled,
    // and onOK then refuses to save because no list is held.
    showAwaiting(m_pData && !m_listHeld);
    updateAllScene();
    updateLoopList();
    updateLoopSpeed();
    updateCurScene();
}

void CLoopSetDlg::showAwaiting(bool awaiting)
{
    m_awaitingLists = awaiting;
    // While it waits, Cancel is all that takes the focus: Enter there would
    // close the editor the operator opened to wait in (an auto-default
    // button clicks on Enter, and so does one that took the focus as an
    // auto-default and became the default). Clicked, it still cancels.
    // Taken back before anything is disabled: the focus of a control turned
    // off moves on, to Cancel among others.
    m_pCancelButton->setAutoDefault(!awaiting);
    if (awaiting) {
        m_pCancelButton->setDefault(false);
        m_pSureButton->setDefault(false);
    }
    showTip();
    // Disabling the container leaves the children's own enabled flags alone, so once it is enabled
    // again the panels and arrows are as UpdateEnableState and the selection slots left them.
    m_pCustomWidget->setEnabled(!awaiting);
    m_pSureButton->setEnabled(!awaiting);
}

// One tip line serves two states. Waiting for the lists comes before an unanswered save, since it
// blocks all editing; when neither holds, the old text stays in place and the line is just hidden.
void CLoopSetDlg::showTip()
{
    if (m_awaitingLists && !m_doubted)
        SetTipsText(tr("上次保存后的轮巡列表尚未从管理设备返回，返回后即可编辑"));
    else if (m_awaitingLists)
        SetTipsText(tr("轮巡列表尚未从管理设备返回，正在重新读取，返回后即可编辑"));
    else if (m_saveWaitTold)
        SetTipsText(tr("保存仍在等待管理设备应答，请稍候"));
    SetTipsVisible(m_awaitingLists || m_saveWaitTold);
}

bool CLoopSetDlg::saveUnanswered() const
{
    // The serial alone is not enough: the request may have closed already while the notice that
    // would reset the serial is still queued to this dialog.
    return m_unansweredSave != 0 && COpenRequests::getInstance().isOpen(m_unansweredSave);
}

// Takes the late answer to this editor's own save and ignores those to other requests. An
// unreadable answer is handled before the result code is looked at; after that 0 means saved and
// any other code a refusal.
void CLoopSetDlg::saveAnsweredLate(int requestCode, qint64 scrnID, quint64 serial, int res, bool unreadable)
{
    Q_UNUSED(scrnID);
    if (requestCode != host_set_scrnLoop || serial == 0 || serial != m_unansweredSave)
        return;
    m_unansweredSave = 0;
    m_saveWaitTold = false;
    showTip();
    // Closed, the editor has left its late answer to the main window's
    // toast (CLateRefusalTip asks the same): told once, by one of them.
    if (!isVisible())
        return;
    // Told as an answer within the wait is told. The late answer has the
    // wall's loops read again already (its row of the request table), and
    // the editor keeps what it saved, as after a prompt save.
    if (unreadable) {
        // The manager may or may not have carried it out: not a failure.
        LOG_OUTPUT(3, "loop save of wall %lld answered late: cannot be read", (long long)m_scrnID);
        ToastDialog::popUp(saveUnsureText(), e_tip);
        return;
    }
    if (res == 0) {
        LOG_OUTPUT(2, "loop save of wall %lld answered late: saved", (long long)m_scrnID);
        ToastDialog::popUp(saveDoneText(), e_suc);
        return;
    }
    LOG_OUTPUT(3, "loop save of wall %lld answered late: refused (%d)", (long long)m_scrnID, res);
    warn(tr("保存失败"));
}

QString CLoopSetDlg::saveDoneText()
{
    return tr("保存成功");
}

QString CLoopSetDlg::saveUnsureText()
{
    return tr("轮巡保存未得到管理设备确认，可能未生效");
}

QString CLoopSetDlg::tipShown() const
{
    // isHidden asks for the line's own flag, so the text is also reported while the dialog itself
    // is not on screen, when isVisible would be false. The text alone would not do, as showTip
    // leaves an old one behind.
    return _tipsText->isHidden() ? QString() : _tipsText->text();
}

// Brings the editor in step with lists that have arrived. It either goes back to waiting, when the
// list it was filled from is in doubt, or ends a wait; an editor already filled from a list not in
// doubt is left alone, so the operator's edits are not overwritten.
void CLoopSetDlg::listsCame()
{
    // The working copy was taken from the list the wall keeps now, and that
    // list is found in doubt (another wall's list taken for its read's
    // answer): saved back, it would give the wall another wall's loops. The
    // editor starts again from the list read again, and waits for it.
    if (!m_awaitingLists && m_listHeld && m_pData && m_pData->loopListSerial(m_scrnID) == m_filledListSerial
        && CScrnWidgetJob::listInDoubt(host_get_scrn_looplist, m_scrnID)) {
        LOG_OUTPUT(3, "loop editor of wall %lld: the loop list it was filled from may be another wall's; it waits for "
                      "the list read again",
                   (long long)m_scrnID);
        // Set before fillOrAwait, which shows the tip: the text then speaks of a list being read
        // again, not of one awaited after a save.
        m_doubted = true;
        fillOrAwait();
        return;
    }
    // Tested here without the batch lock, so it is no more than a hint; fillOrAwait tests again
    // under the lock and goes on waiting if the lists have changed in between.
    if (m_awaitingLists && listsFit()) {
        LOG_OUTPUT(2, "loop editor of wall %lld filled from the loop list read after its last save", (long long)m_scrnID);
        fillOrAwait();
    }
}

QWidget* CLoopSetDlg::initLoopList()
{
    QHBoxLayout* title = rowLayout(16, 2, 5, 2);
    title->addWidget(new QLabel(tr("轮巡列表")), 0, Qt::AlignLeft | Qt::AlignVCenter);
    title->addStretch();
    m_pAddButton = new QPushButton;
    m_pAddButton->setObjectName(QStringLiteral("addGroupBtn"));
    m_pAddButton->setFixedSize(24, 24);
    title->addWidget(m_pAddButton);
    connect(m_pAddButton, &QPushButton::clicked, this, &CLoopSetDlg::onAddNewLoop);

    m_pLoopWidgetList = new QListWidget;
    m_pLoopWidgetList->setSpacing(1);
    m_pLoopWidgetList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLoopWidgetList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Names are edited in the row's own widget (see addLoopRow), so the list's built-in editor
    // stays off.
    m_pLoopWidgetList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    QHBoxLayout* bottom = rowLayout(16, 0, 12, 0);
    bottom->addWidget(new QLabel(tr("轮巡速度")));
    bottom->addStretch();
    m_pLoopSpeed = new CLineEdit;
    m_pLoopSpeed->setFixedSize(56, 20);
    // Dwell time in seconds, from 10 to 3600. The 30 below is shown until a loop is selected;
    // updateLoopSpeed then puts in that loop's own value.
    m_pLoopSpeed->setRange(10, 3600);
    m_pLoopSpeed->setDefaultValue(30);
    m_pLoopSpeed->setText(QStringLiteral("30"));
    bottom->addWidget(m_pLoopSpeed);
    bottom->addSpacing(6);
    bottom->addWidget(new QLabel(tr("秒")));
    // Sizes add up across the panels: 208 + 272 + 48 for the arrows + 272 gives a body 800 wide.
    // Of the height of 554 the title takes 28 and the bottom bar 40, which leaves 486 for the
    // list.
    return panel(m_pCustomWidget, title, m_pLoopWidgetList, bottom, QSize(208, 554));
}

QWidget* CLoopSetDlg::initCurLoop()
{
    QHBoxLayout* title = rowLayout(16, 6, 12, 6);
    m_pCurLoopSceneCheckBox = new QCheckBox(tr("当前场景"));
    m_pCurSceneCount = new QLabel(counterText(0, 0));
    title->addWidget(m_pCurLoopSceneCheckBox);
    title->addStretch();
    title->addWidget(m_pCurSceneCount);

    m_pCurSceneList = new LoopSceneListView;
    m_pCurSceneList->SetRowHeight(kRowHeight);
    m_pCurSceneList->setModel(_curSceneModel);
    m_pCurSceneList->setDragEnabled(true);
    m_pCurSceneList->setAcceptDrops(true);
    m_pCurSceneList->setDropIndicatorShown(true);
    // Rows can be dragged within this list only; a scene enters or leaves the loop through the
    // buttons, which keep both lists and the working copy in step.
    m_pCurSceneList->setDragDropMode(QAbstractItemView::InternalMove);
    m_pCurSceneList->setDefaultDropAction(Qt::MoveAction);

    QHBoxLayout* bottom = rowLayout(0, 0, 8, 0);
    auto* remove = new QPushButton(tr("移出当前场景"));
    remove->setFixedSize(140, 28);
    bottom->addStretch();
    bottom->addWidget(remove, 0, Qt::AlignVCenter);
    // Shares its slot with the arrow button. Unlike the arrow it is not disabled when no row is
    // ticked, so onRightBtnClicked has to cope with an empty pick.
    connect(remove, &QPushButton::clicked, this, &CLoopSetDlg::onRightBtnClicked);
    return panel(m_pCustomWidget, title, m_pCurSceneList, bottom, QSize(272, 554));
}

QWidget* CLoopSetDlg::initAllScene()
{
    QHBoxLayout* title = rowLayout(16, 6, 13, 6);
    m_pAllSceneCheckBox = new QCheckBox(tr("所有场景"));
    m_pAllSceneCount = new QLabel(counterText(0, 0));
    title->addWidget(m_pAllSceneCheckBox);
    title->addStretch();
    title->addWidget(m_pAllSceneCount);

    m_pAllSceneList = new LoopSceneListView;
    m_pAllSceneList->SetRowHeight(kRowHeight);
    m_pAllSceneList->setModel(_allSceneModel);
    // The order of this list means nothing to the loop, so there is nothing to drag here.
    m_pAllSceneList->setDragEnabled(false);

    QHBoxLayout* bottom = rowLayout(0, 0, 8, 0);
    auto* add = new QPushButton(tr("添加至当前场景"));
    add->setFixedSize(140, 28);
    bottom->addStretch();
    bottom->addWidget(add, 0, Qt::AlignVCenter);
    connect(add, &QPushButton::clicked, this, &CLoopSetDlg::onLeftBtnClicked);
    return panel(m_pCustomWidget, title, m_pAllSceneList, bottom, QSize(272, 554));
}

// Takes out of each loop the steps whose preset the wall no longer holds. It runs at the fill and
// again just before a save, since presets can go while the editor is open. Callers make sure that
// m_pData is set. A loop may end up with no steps, which onOK then refuses to save.
void CLoopSetDlg::dropStepsNotHeld()
{
    for (sSceneLoop& loop : m_loopDataTemp) {
        auto notHeld = [this](qint64 sceneID) { return !m_pData->holdsScene(m_scrnID, sceneID); };
        const auto gone = std::remove_if(loop.vSceneID.begin(), loop.vSceneID.end(), notHeld);
        // Counted before the erase, which invalidates the iterator. With steps 5, 7, 9 and preset
        // 7 gone, remove_if moves 5 and 9 to the front, one step is counted, and the erase leaves
        // 5, 9.
        if (gone != loop.vSceneID.end())
            LOG_OUTPUT(2, "loop %lld of wall %lld: %d step(s) of presets the wall no longer holds left out",
                       (long long)loop.loopID, (long long)m_scrnID, int(loop.vSceneID.end() - gone));
        loop.vSceneID.erase(gone, loop.vSceneID.end());
    }
}

// Reorders the copy alone. updateLoopList has to follow before the operator can act again, because
// deleteLoop uses a row's index as an index into the copy.
void CLoopSetDlg::sortLoops()
{
    pagedata::sortByName(m_loopDataTemp, &sSceneLoop::name);
}

// Returns a pointer into the working copy, or null for an unknown ID. Adding, deleting or sorting
// loops makes it invalid, so it must not be kept across those.
sSceneLoop* CLoopSetDlg::getCurLoop(int64_t loopID)
{
    auto it = std::find_if(m_loopDataTemp.begin(), m_loopDataTemp.end(),
                           [loopID](const sSceneLoop& loop) { return loop.loopID == loopID; });
    return it == m_loopDataTemp.end() ? nullptr : &*it;
}

// Goes from the selected row to the loop by ID and not by row number, so it also finds the right
// loop while rows and copy briefly differ, as in the middle of deleteLoop. Null when nothing is
// selected.
sSceneLoop* CLoopSetDlg::currentLoop()
{
    QListWidgetItem* item = m_pLoopWidgetList->currentItem();
    return item ? getCurLoop(item->data(kLoopIdRole).toLongLong()) : nullptr;
}

bool CLoopSetDlg::IsFindFromLoop(int64_t sceneID)
{
    const sSceneLoop* loop = currentLoop();
    return loop && std::find(loop->vSceneID.begin(), loop->vSceneID.end(), sceneID) != loop->vSceneID.end();
}

// Adds the row for a loop that is already in the copy at the same index. The widget is told its
// index because its delete signal hands that number to deleteLoop.
void CLoopSetDlg::addLoopRow(const sSceneLoop& loop, int index)
{
    auto* item = new QListWidgetItem;
    item->setSizeHint(QSize(0, kRowHeight));
    item->setData(kLoopIdRole, QVariant::fromValue<qint64>(loop.loopID));
    m_pLoopWidgetList->insertItem(index, item);
    auto* widget = new CHasDeleteItemWidget(QString::fromStdString(loop.name), index, nullptr, true);
    connect(widget, &CHasDeleteItemWidget::editFinish, this, &CLoopSetDlg::onLoopEditFinish);
    // Queued: the row widget, whose button sent the signal, goes with its row.
    connect(widget, &CHasDeleteItemWidget::deleteItemIndex, this, &CLoopSetDlg::deleteLoop, Qt::QueuedConnection);
    if (loop.loopID == m_curStartLoopID) {
        // The running loop is saved as it is: not selectable, renamable or deletable.
        widget->setReadonly(true);
        widget->setEnabled(false);
        item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    m_pLoopWidgetList->setItemWidget(item, widget);
}

// Rebuilds the rows from the copy and selects the same loop again by ID, so the selection survives
// a sort that moved it. After fillOrAwait the remembered ID is 0, the value for no selection.
void CLoopSetDlg::updateLoopList()
{
    m_pLoopWidgetList->clear();
    for (int i = 0; i < int(m_loopDataTemp.size()); ++i) {
        addLoopRow(m_loopDataTemp[i], i);
        if (m_loopDataTemp[i].loopID == m_curSelectLoopID)
            m_pLoopWidgetList->setCurrentRow(i);
    }
    UpdateEnableState();
}

void CLoopSetDlg::onLoopChanged()
{
    QListWidgetItem* item = m_pLoopWidgetList->currentItem();
    // Clearing the list leaves no current row. The remembered ID stays untouched then, since
    // updateLoopList still needs it to find the loop again.
    if (!item)
        return;
    m_curSelectLoopID = item->data(kLoopIdRole).toLongLong();
    updateCurScene();
    updateAllScene();
    updateLoopSpeed();
    UpdateEnableState();
}

// Turns the scene panels and the speed field on for a selected loop. The arrows lie outside the
// panels and are therefore disabled separately; they are not enabled here, as that depends on
// ticked rows.
void CLoopSetDlg::UpdateEnableState()
{
    // Both tests are needed: after the last loop is deleted no other row becomes current, so the
    // remembered ID still names the deleted loop.
    const bool selected = m_curSelectLoopID != 0 && !m_loopDataTemp.empty();
    m_pCurLoopScene->setEnabled(selected);
    m_pAllScene->setEnabled(selected);
    m_pLoopSpeed->setEnabled(selected);
    if (!selected) {
        pLeftButton->setEnabled(false);
        pRightButton->setEnabled(false);
    }
}

void CLoopSetDlg::updateCurScene()
{
    // Each appendRow below signals UpdateCurSceneData, which clears and refills the very step list
    // this loop walks through. Without the flag, steps 4, 8 would be cut down to 4 after the first
    // row, in the middle of the iteration.
    m_bFillingCurScene = true;
    _curSceneModel->clear();
    m_pCurLoopSceneCheckBox->setChecked(false);
    pRightButton->setEnabled(false);
    const sSceneLoop* loop = currentLoop();
    if (m_pData && !m_loopDataTemp.empty() && loop) {
        const qint64 scrnID = m_scrnID;
        for (qint64 sceneID : loop->vSceneID) {
            // A preset deleted since the editor opened is no step (the save
            // leaves it out too), never a row without a name.
            const sScrnScene scene = m_pData->getOneScrnScene(scrnID, sceneID);
            if (scene.sceneID == sceneID)
                _curSceneModel->appendRow(sceneRow(QString::fromStdString(scene.name), sceneID));
        }
    }
    m_bFillingCurScene = false;
    m_pCurSceneCount->setText(counterText(0, _curSceneModel->rowCount()));
}

// Shows the wall's presets that are not steps of the selected loop, with all ticks gone. With
// presets 1 to 5 and steps 2 and 4, the rows are 1, 3, 5 and the counter starts at 0 of 3.
void CLoopSetDlg::updateAllScene()
{
    _allSceneModel->clear();
    m_pAllSceneCheckBox->setChecked(false);
    pLeftButton->setEnabled(false);
    if (m_pData && !m_loopDataTemp.empty() && currentLoop()) {
        for (const sScrnScene& scene : m_pData->getScrnScene(m_scrnID)) {
            if (!IsFindFromLoop(scene.sceneID))
                _allSceneModel->appendRow(sceneRow(QString::fromStdString(scene.name), scene.sceneID));
        }
    }
    m_pAllSceneCount->setText(counterText(0, _allSceneModel->rowCount()));
}

void CLoopSetDlg::updateLoopSpeed()
{
    if (const sSceneLoop* loop = currentLoop())
        m_pLoopSpeed->setText(QString::number(loop->speed));
}

void CLoopSetDlg::onLoopSpeedChanged()
{
    // An empty or non-numeric text counts as 0 at this moment. onOK ends the edit and reads the
    // field again before it saves.
    if (sSceneLoop* loop = currentLoop())
        loop->speed = int(m_pLoopSpeed->text().toUInt());
}

void CLoopSetDlg::OnAllSceneItemStateChanged(int64_t sceneID)
{
    for (int row = 0; row < _allSceneModel->rowCount(); ++row) {
        QStandardItem* item = _allSceneModel->item(row);
        if (item->data(kSceneIdRole).toLongLong() == sceneID) {
            item->setData(!item->data(kCheckRole).toBool(), kCheckRole);
            break;
        }
    }
    UpdateAllSceneSelectedInfo();
}

void CLoopSetDlg::OnCurSceneItemStateChanged(int64_t sceneID)
{
    for (int row = 0; row < _curSceneModel->rowCount(); ++row) {
        QStandardItem* item = _curSceneModel->item(row);
        if (item->data(kSceneIdRole).toLongLong() == sceneID) {
            // Changing the tick signals dataChanged, so UpdateCurSceneData rebuilds the steps as
            // well; the rows have not moved, and the order comes out the same.
            item->setData(!item->data(kCheckRole).toBool(), kCheckRole);
            break;
        }
    }
    UpdateCurSceneSelectedInfo();
}

namespace {
int checkedRows(const QStandardItemModel* model)
{
    int checked = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        checked += model->item(row)->data(kCheckRole).toBool() ? 1 : 0;
    return checked;
}
} // namespace

void CLoopSetDlg::UpdateCurSceneSelectedInfo()
{
    const int rows = _curSceneModel->rowCount();
    const int checked = checkedRows(_curSceneModel);
    m_pCurSceneCount->setText(counterText(checked, rows));
    // An empty list must not count as fully ticked, although 0 equals 0. setChecked does not emit
    // clicked, the signal the select-all slot listens to, so this does not start a select-all in
    // turn.
    m_pCurLoopSceneCheckBox->setChecked(rows > 0 && checked == rows);
    pRightButton->setEnabled(checked > 0);
}

void CLoopSetDlg::UpdateAllSceneSelectedInfo()
{
    const int rows = _allSceneModel->rowCount();
    const int checked = checkedRows(_allSceneModel);
    m_pAllSceneCount->setText(counterText(checked, rows));
    m_pAllSceneCheckBox->setChecked(rows > 0 && checked == rows);
    pLeftButton->setEnabled(checked > 0);
}

void CLoopSetDlg::onAllSceneSelAll(bool checked)
{
    const int rows = _allSceneModel->rowCount();
    int checkedNow = 0;
    for (int row = 0; row < rows; ++row) {
        // Select-all ticks the first SCENE_MAX rows at most. When clearing, checkedNow stays 0, so
        // the limit does not apply and every row is unticked.
        if (checked && checkedNow >= SCENE_MAX)
            break;
        _allSceneModel->item(row)->setData(checked, kCheckRole);
        if (checked)
            ++checkedNow;
    }
    pLeftButton->setEnabled(checked && rows > 0);
    m_pAllSceneCount->setText(counterText(checkedNow, rows));
}

void CLoopSetDlg::onCurLoopSelAll(bool checked)
{
    const int rows = _curSceneModel->rowCount();
    for (int row = 0; row < rows; ++row)
        _curSceneModel->item(row)->setData(checked, kCheckRole);
    const bool any = checked && rows > 0;
    pRightButton->setEnabled(any);
    m_pCurSceneCount->setText(counterText(any ? rows : 0, rows));
}

// Adds the ticked scenes of the right list to the end of the selected loop, in the order of their
// rows, then rebuilds the right list without them. With nothing ticked the loop stays as it is.
void CLoopSetDlg::onLeftBtnClicked()
{
    sSceneLoop* loop = currentLoop();
    if (!m_pData || !loop)
        return;
    std::vector<std::pair<QString, qint64>> picked;
    for (int row = 0; row < _allSceneModel->rowCount(); ++row) {
        const QStandardItem* item = _allSceneModel->item(row);
        if (item->data(kCheckRole).toBool())
            picked.emplace_back(item->text(), item->data(kSceneIdRole).toLongLong());
    }
    for (const auto& [name, sceneID] : picked) {
        if (IsFindFromLoop(sceneID))
            continue;
        // The step goes in before its row: appendRow signals UpdateCurSceneData, which rebuilds
        // the steps from the rows, and both then agree.
        loop->vSceneID.push_back(sceneID);
        _curSceneModel->appendRow(sceneRow(name, sceneID));
    }
    UpdateCurSceneSelectedInfo();
    updateAllScene();
}

// Takes the ticked steps out of the loop and puts them back at the end of the right list. That
// list is appended to and not rebuilt, so ticks the operator has set there stay; the middle list
// is rebuilt from the remaining steps.
void CLoopSetDlg::onRightBtnClicked()
{
    sSceneLoop* loop = currentLoop();
    if (!loop)
        return;
    std::vector<std::pair<QString, qint64>> picked;
    for (int row = 0; row < _curSceneModel->rowCount(); ++row) {
        const QStandardItem* item = _curSceneModel->item(row);
        if (item->data(kCheckRole).toBool())
            picked.emplace_back(item->text(), item->data(kSceneIdRole).toLongLong());
    }
    for (const auto& [name, sceneID] : picked) {
        auto it = std::find(loop->vSceneID.begin(), loop->vSceneID.end(), sceneID);
        if (it != loop->vSceneID.end())
            loop->vSceneID.erase(it);
        _allSceneModel->appendRow(sceneRow(name, sceneID));
    }
    updateCurScene();
    UpdateAllSceneSelectedInfo();
}

// Makes the row order of the middle list the loop's order, which is how a drag reaches the working
// copy.
void CLoopSetDlg::UpdateCurSceneData()
{
    // updateCurScene is filling the rows from the steps; reading them back half-filled would lose
    // steps.
    if (m_bFillingCurScene)
        return;
    sSceneLoop* loop = currentLoop();
    if (!loop)
        return;
    // Rebuilt whole, with the first of two equal IDs kept, because a dragged row exists twice
    // between its insertion and its removal. Dragging the first of 1, 2, 3 to the end gives rows
    // 1, 2, 3, 1 and steps 1, 2, 3; once the old row is removed, the steps are 2, 3, 1.
    loop->vSceneID.clear();
    for (int row = 0; row < _curSceneModel->rowCount(); ++row) {
        const qint64 sceneID = _curSceneModel->item(row)->data(kSceneIdRole).toLongLong();
        if (sceneID > 0 && std::find(loop->vSceneID.begin(), loop->vSceneID.end(), sceneID) == loop->vSceneID.end())
            loop->vSceneID.push_back(sceneID);
    }
}

QString CLoopSetDlg::genLoopName() const
{
    return pagedata::firstFreeName(tr("轮巡"), [this](const QString& name) { return isDuplicateName(name); });
}

// Compares UTF-8 bytes, so upper and lower case differ. All loops of the copy are looked at,
// including one that is just being renamed.
bool CLoopSetDlg::isDuplicateName(const QString& name) const
{
    const std::string bytes = name.toStdString();
    return std::any_of(m_loopDataTemp.begin(), m_loopDataTemp.end(),
                       [&bytes](const sSceneLoop& loop) { return loop.name == bytes; });
}

// Adds an empty loop at the end, selects it and opens its name for editing. It needs at least one
// scene before onOK accepts it, and it keeps its place at the end until the loops are next sorted.
void CLoopSetDlg::onAddNewLoop()
{
    if (m_pLoopWidgetList->count() >= LOOP_MAX) {
        warn(tr("新增失败，轮巡最大数量为") + QString::number(LOOP_MAX));
        return;
    }
    sSceneLoop loop;
    loop.loopID = NextId();
    loop.name = genLoopName().toStdString();
    loop.speed = 30;
    // In the copy before its row is selected: the selection runs onLoopChanged, which looks the
    // loop up there.
    m_loopDataTemp.push_back(loop);
    const int index = m_pLoopWidgetList->count();
    addLoopRow(loop, index);
    m_pLoopWidgetList->setCurrentRow(index);
    if (auto* widget = qobject_cast<CHasDeleteItemWidget*>(m_pLoopWidgetList->itemWidget(m_pLoopWidgetList->item(index))))
        widget->setToEditState();
}

void CLoopSetDlg::onLoopEditFinish()
{
    auto* widget = qobject_cast<CHasDeleteItemWidget*>(sender());
    if (!widget)
        return;
    for (int row = 0; row < m_pLoopWidgetList->count(); ++row) {
        QListWidgetItem* item = m_pLoopWidgetList->item(row);
        if (m_pLoopWidgetList->itemWidget(item) != widget)
            continue;
        sSceneLoop* loop = getCurLoop(item->data(kLoopIdRole).toLongLong());
        if (!loop)
            return;
        const QString text = widget->getText();
        // An empty name or one already taken is not accepted, and the row goes back to the loop's
        // name. An unchanged name counts as taken by the loop itself, which does no harm since the
        // same text is put back.
        if (!text.isEmpty() && !isDuplicateName(text))
            loop->name = text.toStdString();
        widget->setText(QString::fromStdString(loop->name));
        return;
    }
}

// Removes a loop from the rows and the copy at the same index. The signal is queued, so the index
// is checked against both as they are now.
void CLoopSetDlg::deleteLoop(int index)
{
    if (index < 0 || index >= m_pLoopWidgetList->count() || index >= int(m_loopDataTemp.size()))
        return;
    QListWidgetItem* item = m_pLoopWidgetList->item(index);
    if (QWidget* widget = m_pLoopWidgetList->itemWidget(item)) {
        m_pLoopWidgetList->removeItemWidget(item);
        widget->deleteLater();
    }
    // takeItem hands the item over, so it is deleted here. Another row may become current at this
    // point and run onLoopChanged while the deleted loop is still in the copy; lookup by ID keeps
    // that correct.
    delete m_pLoopWidgetList->takeItem(index);
    m_loopDataTemp.erase(m_loopDataTemp.begin() + index);
    // The rows behind have moved up by one, and their widgets must report the new index. After row
    // 1 of four is deleted, the former rows 2 and 3 become 1 and 2; with the old numbers their
    // delete buttons would hit the wrong loop or none.
    for (int row = index; row < m_pLoopWidgetList->count(); ++row) {
        if (auto* widget = qobject_cast<CHasDeleteItemWidget*>(m_pLoopWidgetList->itemWidget(m_pLoopWidgetList->item(row))))
            widget->setIndex(row);
    }
    updateCurScene();
    updateAllScene();
    UpdateEnableState();
}

// Checks, sends and reports a save without closing the dialog itself. The checks go from the save
// still on its way, through the lists, to the content of the loops, and each one that fails
// returns before anything is sent.
void CLoopSetDlg::onOK()
{
    using EList = CWallListTip::EList;
    if (saveUnanswered()) {
        // Sent again, the same save would go out behind the first, which the
        // manager has not answered: the operator is told it still waits.
        m_saveWaitTold = true;
        showTip();
        LOG_OUTPUT(3, "loop save of wall %lld not sent: the one before is not answered yet", (long long)m_scrnID);
        return;
    }
    // The earlier save is no longer open, so its serial is dropped; a notice of it that is still
    // queued no longer matches and is ignored.
    m_unansweredSave = 0;
    m_saveWaitTold = false;
    showTip();
    // Both flags are false without a data object, so from the return below onward m_pData is known
    // to be set, which the unguarded uses further down rely on.
    const bool presetsHeld = m_pData && m_pData->holdsSceneList(m_scrnID);
    const bool loopsHeld = m_pData && m_pData->holdsLoopList(m_scrnID);
    if (!loopsHeld || !presetsHeld) {
        // Saved, the empty working copy would delete the group's loops.
        CWallListTip::show(CWallListTip::notCome(loopsHeld ? EList::presets : EList::loops, false));
        LOG_OUTPUT(3, "loop save of wall %lld refused: its loop or preset list has not come from the manager",
                   (long long)m_scrnID);
        return;
    }
    // The save replaces the wall's loops, built from its lists: none that
    // may be another wall's.
    if (CWallListTip::shownInDoubt(EList::loops, m_scrnID) || CWallListTip::shownInDoubt(EList::presets, m_scrnID))
        return;
    if (!m_listHeld) {
        // Still waiting for a list read after the last save.
        CWallListTip::show(tipShown());
        LOG_OUTPUT(3, "loop save of wall %lld refused: no loop list read after its last loop save has come",
                   (long long)m_scrnID);
        return;
    }
    if (m_pData->loopSaveCount(m_scrnID) != m_loopSavesSeen) {
        // Another save of the wall's loops by this client since the working
        // copy was taken (a preset delete's clean-up): saved, the copy would
        // undo it. The editor starts again from a list read after it.
        LOG_OUTPUT(3, "loop save of wall %lld refused: the loops were saved otherwise while the editor was open",
                   (long long)m_scrnID);
        warn(tr("轮巡在编辑期间已被修改，请在重新读取的列表上编辑后再保存"));
        fillOrAwait();
        return;
    }
    dropStepsNotHeld();
    // Looks for loops without steps, not for an empty copy: when the operator has deleted all
    // loops the test passes and the empty list goes to setLoop. That is why the checks above must
    // tell such a list from one that never came.
    const bool hasEmptyLoop = std::any_of(m_loopDataTemp.begin(), m_loopDataTemp.end(),
                                          [](const sSceneLoop& loop) { return loop.vSceneID.empty(); });
    if (hasEmptyLoop) {
        warn(tr("存在未关联场景的轮巡，请检查后再保存"));
        return;
    }
    // A correction of the dwell time pending in the field applies first.
    emit m_pLoopSpeed->editingFinished();
    // Ending the edit may have changed the field's text, so the loop takes the value once more.
    onLoopSpeedChanged();

    const qint64 scrnID = m_scrnID;
    CScrnWidgetJob job(m_pData);
    const COutcome saved = m_pData ? job.setLoop(scrnID, m_loopDataTemp) : COutcome::notSent();
    // Read at once: whatever the page does next may arm another wait.
    const quint64 saveSerial = CAutoSync::getInstance().lastSerial();
    LOG_OUTPUT(2, "Loop_Save SetRes: %d, sceneID: %lld", saved.isDone() ? 1 : 0, (long long)m_curSelectLoopID);
    // A refused or unanswered save counts here too, since it was sent. If the count was 3 at the
    // fill and this save makes it 4, the editor must remember 4; otherwise the next OK would take
    // its own save for someone else's and throw the edits away.
    if (saved.kind() != COutcome::EKind::NotSent) {
        // The working copy is what the manager was asked to hold now.
        m_loopSavesSeen = m_pData->loopSaveCount(scrnID);
        emit loopsSaved();
    }
    if (saved.isUnanswered()) {
        // Its late answer is told here while the editor is open
        // (saveAnsweredLate), by the main window's toast once it is closed.
        m_unansweredSave = saveSerial;
        CLateRefusalTip::leaveTo(saveSerial, this, saveDoneText(), saveUnsureText());
    }
    if (!saved.isDone()) {
        // Not answered in time: the edits stay; the late answer has the
        // page read the loops again.
        if (!CUnansweredTip::shownFor(saved))
            warn(tr("保存失败"));
        return;
    }
    ToastDialog::popUp(saveDoneText(), e_suc);
    // The rows are shown again from the working copy, not from the list just read. Sorting moves
    // new or renamed loops to their place, and updateLoopList keeps the selected one selected.
    if (job.getScrnLoopList(scrnID, true).isDone()) {
        sortLoops();
        updateLoopList();
        updateCurScene();
        updateAllScene();
    }
}
