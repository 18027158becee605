/*
 * Shows the signal sources and the IPC sources as two searchable trees behind two tabs and runs
 * the context menu of the signal tree. Jobs ask for data and send changes; observer signals
 * announce new data, and the widget refreshes its trees if it is visible. Without a search text
 * the signal tree may be updated in slices on a timer and shown when complete; with one, the
 * search is run again on the new data. Most menu entries open a dialog, send its result and have
 * the signal groups read again.
 */
#include "dialog/signalList/csignallistwidget.h"

#include "core/cipclistwidgetdata.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignallistwidgetdata.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/scrn/scrndialog/cscrnosdsetdlg.h"
#include "dialog/scrn/scrndialog/csignalpropertydlg.h"
#include "dialog/signalList/csignalclipdlg.h"
#include "dialog/signalList/ctreeviewstate.h"
#include "job/cscrndatagetjob.h"
#include "job/cscrnwidgetjob.h"
#include "job/csignallistwidgetjob.h"
#include "logger/clogger.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "observer/cmultidevsyncobserver.h"
#include "ui/cresearchedit.h"
#include "ui/ctabbutton.h"
#include "ui/ctreeview.h"
#include "ui/stackedwidget.h"
#include "ui/windowfill.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTimer>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace {
constexpr int kTabHeightPx = 32;
constexpr int kSearchHeightPx = 28;
constexpr int kRefreshDelayMs = 200;
// Rows a slice of a tree build makes: a few milliseconds of work, so that a
// list of thousands of signals leaves the window answering between slices.
constexpr int kTreeRowsPerSlice = 1000;
} // namespace

CSignalListWidget::CSignalListWidget(CScrnWidgetData* scrnData, QWidget* parent)
    : QFrame(parent)
    , m_pSignalData(std::make_unique<CSignalListWidgetData>())
    , m_pIPCData(std::make_unique<CIPCListWidgetData>())
    , m_pSignalListJob(std::make_unique<CSignalListWidgetJob>())
    , m_pScrnData(scrnData)
{
    auto* tabs = new QFrame(this);
    tabs->setObjectName(QStringLiteral("signalTabBorder"));
    tabs->setStyleSheet(QStringLiteral(
        " QFrame#signalTabBorder{  border-bottom: 0px solid rgb(48,52,59); background-color: rgb(33, 35, 38);}"));
    m_pSignalBtn = new CTabButton(tabs);
    m_pSignalBtn->setText(tr("信号源"));
    m_pIpcBtn = new CTabButton(tabs);
    m_pIpcBtn->setText(QStringLiteral("IPC"));
    auto* tabLayout = new QHBoxLayout(tabs);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    for (CTabButton* button : {m_pSignalBtn, m_pIpcBtn}) {
        button->setFixedHeight(kTabHeightPx);
        tabLayout->addWidget(button);
    }

    m_pStackWidget = new StackedWidget(this);
    m_pStackWidget->setObjectName(QStringLiteral("tabBottomBorder"));
    m_pStackWidget->setStyleSheet(QStringLiteral(
        " StackedWidget#tabBottomBorder{  border-bottom: 0px solid rgb(54, 58, 64); background-color: rgb(54, 58, 64);}"));
    m_pStackWidget->setContentsMargins(5, 0, 5, 5);
    // buildPage fills in the search box, tree and label pointers passed to it, so both calls must
    // come before the tree settings and connections below.
    m_pSignalWidget = buildPage(m_pSrcResearch, m_pSignalTreeView, m_pSrcNoMatch);
    m_pIpcWidget = buildPage(m_pIpcResearch, m_pIPCTreeView, m_pIpcNoMatch);
    m_pStackWidget->addWidget(m_pSignalWidget);
    m_pStackWidget->addWidget(m_pIpcWidget);

    m_pSignalTreeView->setDefaultDropAction(Qt::DropAction(0xff));
    // The custom policy makes the tree emit customContextMenuRequested, which signalTreeMenu
    // answers. The IPC tree has no menu.
    m_pSignalTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pIPCTreeView->setDragDropMode(QAbstractItemView::DragOnly);
    m_pIPCTreeView->setDefaultDropAction(Qt::DropAction(0xff));
    m_pIPCTreeView->setContextMenuPolicy(Qt::NoContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addSpacing(1);
    layout->addWidget(m_pStackWidget);

    connect(m_pSignalBtn, &CTabButton::clicked, this, &CSignalListWidget::switch2SignalSrc);
    connect(m_pIpcBtn, &CTabButton::clicked, this, &CSignalListWidget::switch2Ipc);
    connect(m_pSrcResearch, &CResearchEdit::textChanged, this, &CSignalListWidget::srcResearchFinish);
    connect(m_pIpcResearch, &CResearchEdit::textChanged, this, &CSignalListWidget::ipcResearchFinish);
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalDataBack, this,
            &CSignalListWidget::onSignalDataBack);
    connect(CIpcSignalSrcObserver::getInstanceObject(), &CIpcSignalSrcObserver::ipcSignalDataBack, this,
            &CSignalListWidget::onIpcSignalDataBack);
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalGroupDataBack, this,
            &CSignalListWidget::onIpcSignalGroupBack);
    // A crop copy made or deleted here and answered after its wait.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigSignalGroupSync, this,
            [this] { (void)m_pSignalListJob->getSigSrcGroupInfo(false); });
    connect(m_pSignalTreeView, &CTreeView::customContextMenuRequested, this, &CSignalListWidget::signalTreeMenu);
    // The rows the operator closed stay closed across refills, by their path.
    connect(m_pSignalTreeView, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // A search shows other rows than the full tree, so what is closed during one is not
        // remembered.
        if (m_pSrcResearch->text().isEmpty())
            m_closedRows.insert(CTreeViewState::pathOf(index, ItemIdRole));
    });
    connect(m_pSignalTreeView, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!m_closedRows.isEmpty()) // a refill opens thousands of rows
            m_closedRows.remove(CTreeViewState::pathOf(index, ItemIdRole));
    });

    m_pBuildTimer = new QTimer(this);
    // A zero interval fires once the pending events are handled, so input and painting get their
    // turn between two slices of a build.
    m_pBuildTimer->setInterval(0);
    connect(m_pBuildTimer, &QTimer::timeout, this, &CSignalListWidget::continueTreeBuild);

    setCurTabSel();
    InitSignalData();
}

CSignalListWidget::~CSignalListWidget() = default;

// Builds the same page for either tab and hands the search box, the tree and the label back
// through the reference parameters. All three are children of the page and are deleted with it.
QWidget* CSignalListWidget::buildPage(CResearchEdit*& search, CTreeView*& tree, QLabel*& noMatch)
{
    auto* page = new QWidget(m_pStackWidget);
    fillWindow(page, QColor(54, 58, 64));
    search = new CResearchEdit(page);
    search->setFixedHeight(kSearchHeightPx);
    search->setPlaceholderText(tr("搜索"));
    tree = new CTreeView(page);
    tree->setHeaderHidden(true);
    // A search that finds nothing says so instead of leaving an empty tree.
    noMatch = new QLabel(tr("无匹配结果"), page);
    noMatch->setAlignment(Qt::AlignCenter);
    noMatch->setStyleSheet(QStringLiteral("QLabel{color: rgba(255,255,255,0.6);}"));
    noMatch->hide();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(8);
    layout->addWidget(search);
    layout->addSpacing(12);
    layout->addWidget(noMatch);
    layout->addWidget(tree);
    return page;
}

// The flag is read when a menu is built: without the right no menu opens, while browsing and
// searching go on.
void CSignalListWidget::setEnableCtl(bool enable)
{
    _hasHandleRight = enable;
}

// Full build of the signal tree: drops the search text, opens every row and forgets the closed
// ones. updateSignalData is the gentler way, which keeps what the operator has set.
void CSignalListWidget::InitSignalData()
{
    {
        // Without the blocker, clearing a filled box would report an empty text to
        // srcResearchFinish, which calls this method again and builds the tree twice.
        const QSignalBlocker blocker(m_pSrcResearch);
        m_pSrcResearch->clear();
    }
    m_pSignalData->InitTreeMode();
    m_pSignalTreeView->setModel(m_pSignalData->getModel());
    m_pSignalTreeView->expandAll();
    m_closedRows.clear(); // every row open, as built
    m_pSrcNoMatch->hide();
}

// Full build of the IPC tree. It serves every refresh of that page too, so new data also clears
// the search text there and opens all rows.
void CSignalListWidget::InitIPCData()
{
    {
        // Blocked for the same reason as in InitSignalData: ipcResearchFinish would come back here
        // on the empty text.
        const QSignalBlocker blocker(m_pIpcResearch);
        m_pIpcResearch->clear();
    }
    m_pIPCData->updateTreeMode();
    m_pIPCTreeView->setModel(m_pIPCData->getModel());
    m_pIPCTreeView->expandAll();
    m_pIpcNoMatch->hide();
}

// Brings the signal tree up to date without touching the search text. With a text the search is
// repeated on the new data; without one startTreeUpdate either finishes at once or returns false,
// and the timer carries the build on. At 1000 rows a slice, 3500 rows take four slices.
void CSignalListWidget::updateSignalData()
{
    const QString text = m_pSrcResearch->text();
    if (text.isEmpty()) {
        // A new tree for many changes is built a slice per turn of the event
        // loop and shown when complete; the tree shown stays meanwhile.
        if (!m_pSignalData->startTreeUpdate(kTreeRowsPerSlice)) {
            // Starting a timer that already runs only restarts it, so a second update during a
            // build does not lead to two series of slices.
            m_pBuildTimer->start();
            return;
        }
        showUpdatedTree();
    } else {
        srcResearchFinish(text);
    }
}

// One turn of the build timer. The timer runs on while continueTreeUpdate returns false, and is
// stopped before the finished tree is shown, so that showUpdatedTree runs once for each build.
void CSignalListWidget::continueTreeBuild()
{
    if (!m_pSignalData->isBuilding()) {
        m_pBuildTimer->stop(); // a search or a full build took its place
        return;
    }
    if (!m_pSignalData->continueTreeUpdate(kTreeRowsPerSlice))
        return;
    m_pBuildTimer->stop();
    showUpdatedTree();
}

// Handles both results of an update: a separate new model, or the shown model changed in place.
// Which one it was is told by comparing the view's model with the current one.
void CSignalListWidget::showUpdatedTree()
{
    if (m_pSignalTreeView->model() != m_pSignalData->getModel()) {
        // Many rows changed: the tree was brought up to date in a model of
        // its own, which replaces the shown one at once; the operator keeps
        // the open rows, the selection and the scroll position.
        const CTreeViewState state = CTreeViewState::save(m_pSignalTreeView, ItemIdRole);
        QItemSelectionModel* oldSelection = m_pSignalTreeView->selectionModel();
        m_pSignalTreeView->setModel(m_pSignalData->getModel());
        delete oldSelection; // setModel made a new one and leaves the old to us
        state.restore(m_pSignalTreeView, m_closedRows);
        // Comes last, when the view no longer shows the old model and the saved state is back in
        // place.
        m_pSignalData->releaseReplacedModel();
    } else {
        // Rows put in (new, come back or moved) open as a full build opens them.
        for (QStandardItem* item : m_pSignalData->insertedRows())
            CTreeViewState::openRows(m_pSignalTreeView, item->index(), ItemIdRole, m_closedRows);
    }
    m_pSignalTreeView->viewport()->update();
}

void CSignalListWidget::updateIPCData()
{
    InitIPCData();
}

// An answer that arrives while the widget is hidden is dropped here, not kept for later. The check
// is on the whole widget, so the signal tree is refreshed even while the IPC tab is in front.
void CSignalListWidget::onSignalDataBack()
{
    if (isVisible())
        updateSignalData();
}

void CSignalListWidget::onIpcSignalDataBack()
{
    if (isVisible())
        updateIPCData();
}

// The groups concern both trees, so both are refreshed. updateSignalData may only have started a
// build in slices, so a receiver of sigUpdateSignalGroup cannot count on the new tree being shown
// yet.
void CSignalListWidget::onIpcSignalGroupBack()
{
    if (!isVisible())
        return;
    updateIPCData();
    updateSignalData();
    emit sigUpdateSignalGroup();
}

// Only asks for both lists; neither tree is touched here.
void CSignalListWidget::signalGroupSync()
{
    if (!isVisible())
        return;
    (void)m_pSignalListJob->getSigSrcGroupInfo(false);
    m_pSignalListJob->getIpcSigSrcList();
}

// True only if the tab really changes. The two switch methods stop on false, so a click on the
// current tab rebuilds nothing.
bool CSignalListWidget::tabChanged(int flag)
{
    if (flag == m_tabFlag) {
        setCurTabSel(); // a click on the current tab must not uncheck it
        return false;
    }
    m_tabFlag = flag;
    setCurTabSel();
    return true;
}

// Tab 0 is the signal page and tab 1 the IPC page. Both buttons are set from m_tabFlag, so they
// cannot both be checked.
void CSignalListWidget::setCurTabSel()
{
    m_pSignalBtn->setChecked(m_tabFlag == 0);
    m_pIpcBtn->setChecked(m_tabFlag == 1);
}

void CSignalListWidget::switch2Ipc()
{
    if (!tabChanged(1))
        return;
    m_pSignalBtn->setChecked(false);
    m_pStackWidget->setCurrentWidget(m_pIpcWidget);
    updateIPCData();
}

// Coming back goes through updateSignalData, so a search text left on this page still applies,
// while switch2Ipc starts the IPC page afresh.
void CSignalListWidget::switch2SignalSrc()
{
    if (!tabChanged(0))
        return;
    m_pIpcBtn->setChecked(false);
    m_pStackWidget->setCurrentWidget(m_pSignalWidget);
    updateSignalData();
}

// Runs on each change of the text and again from updateSignalData when new data arrives during a
// search. An emptied box returns to the full tree with every row open.
void CSignalListWidget::srcResearchFinish(const QString& text)
{
    if (text.isEmpty()) {
        InitSignalData();
        return;
    }
    m_pSignalData->updateSrcCompleterMode(text);
    m_pSignalTreeView->setModel(m_pSignalData->getModel());
    // A search result has its rows at the top level, so a root without rows means that nothing was
    // found.
    m_pSrcNoMatch->setVisible(m_pSignalData->getModel()->rowCount() == 0);
}

void CSignalListWidget::ipcResearchFinish(const QString& text)
{
    if (text.isEmpty()) {
        InitIPCData();
        return;
    }
    m_pIPCData->updateIpcCompleterMode(text);
    m_pIPCTreeView->setModel(m_pIPCData->getModel());
    m_pIpcNoMatch->setVisible(m_pIPCData->getModel()->rowCount() == 0);
}

// Returns null where no menu belongs: without the right to operate, on empty space, on a folder or
// on a search result. Otherwise the caller has to delete the menu.
QMenu* CSignalListWidget::buildSignalMenu(const QPoint& pos)
{
    if (!m_pSignalTreeView || !_hasHandleRight)
        return nullptr;
    // The id, the right and the name are read from column 0, whichever column was clicked.
    const QModelIndex index = m_pSignalTreeView->indexAt(pos).siblingAtColumn(0);
    // Folders and the rows of a search result have no parent row.
    if (!index.isValid() || !index.parent().isValid())
        return nullptr;
    // A row without an id yields 0 here, since an invalid value converts to 0, and gets no menu.
    const qint64 id = index.data(Qt::UserRole + 1).toLongLong();
    if (id <= 0)
        return nullptr;
    const bool editable = index.data(Qt::UserRole + 2).toInt() == e_all_right;
    const bool isClip = CSignalSource::getInstance()->IsClipSignal(id);

    auto* menu = new QMenu(this);
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    // The menu carries the row's values itself. While it is open its event loop runs on, and a
    // finished tree build may replace the model, so the index must not be used afterwards.
    menu->setProperty("signalID", id);
    menu->setProperty("signalName", index.data(Qt::DisplayRole).toString());
    menu->setProperty("editable", editable);
    auto add = [menu](const QString& icon, const QString& text, int action, bool enabled) {
        QAction* entry = menu->addAction(QIcon(icon), text);
        entry->setData(action);
        entry->setEnabled(enabled);
    };
    // A crop can be edited or deleted; any other signal can get a new crop instead, if
    // CSignalSource allows one more. Entries that do not apply to the operator's rights stay
    // visible but disabled.
    if (isClip) {
        add(QStringLiteral(":/res/res/image/menu/menu_clip.svg"), tr("裁剪"), e_menu_clip, editable);
        add(QStringLiteral(":/res/res/image/menu/menu_delete.svg"), tr("删除"), e_menu_delete, editable);
    } else {
        add(QStringLiteral(":/res/res/image/menu/menu_copy.svg"), tr("新增裁剪"), e_menu_add_clip,
            editable && CSignalSource::getInstance()->IsEnableAddClipSignal(id));
    }
    add(QStringLiteral(":/res/res/image/menu/menu_rename.svg"), tr("重命名"), e_menu_rename, editable);
    add(QStringLiteral(":/res/res/image/menu/menu_signal_osd.svg"), tr("台标叠加"), e_menu_osd, editable && !isClip);
    // Open to everyone: without the edit right the dialog still comes up, and openPropertyDlg
    // passes the missing right on to it.
    add(QStringLiteral(":/res/res/image/menu/menu_property.svg"), tr("属性"), e_menu_property, true);
    return menu;
}

void CSignalListWidget::signalTreeMenu(const QPoint& pos)
{
    QMenu* menu = buildSignalMenu(pos);
    if (!menu)
        return;
    // The entry's work runs after the menu has closed, not inside its loop.
    QAction* chosen = menu->exec(QCursor::pos());
    // Read before deleteLater, so that nothing below depends on the menu. An action of 0 stands
    // for a menu closed without a choice, so no entry may use 0 as its code.
    const qint64 id = menu->property("signalID").toLongLong();
    const QString name = menu->property("signalName").toString();
    const bool editable = menu->property("editable").toBool();
    const int action = chosen ? chosen->data().toInt() : 0;
    menu->deleteLater();
    if (action != 0)
        runMenuAction(action, id, name, editable);
}

void CSignalListWidget::runMenuAction(int action, qint64 signalID, const QString& name, bool editable)
{
    switch (action) {
    case e_menu_clip:
        openClipDlg(true, signalID);
        break;
    case e_menu_delete:
        OnDeleteClipSignal(signalID);
        break;
    case e_menu_add_clip:
        openClipDlg(false, signalID);
        break;
    case e_menu_rename:
        renameSignal(signalID, name);
        break;
    case e_menu_osd:
        openLogoDlg(signalID);
        break;
    case e_menu_property:
        openPropertyDlg(signalID, editable);
        break;
    default:
        break;
    }
}

// With isClip the id is that of the crop to edit, without it that of the source to crop. The
// groups are read again however the dialog was closed.
void CSignalListWidget::openClipDlg(bool isClip, qint64 signalID)
{
    CSignalClipDlg dlg(this);
    dlg.setFixedSize(636, 384);
    dlg.InitData(isClip, signalID);
    dlg.exec();
    (void)m_pSignalListJob->getSigSrcGroupInfo(false);
}

// Asks for the groups kRefreshDelayMs later instead of at once. The log text is copied because the
// lambda runs after this method has returned, and the widget as context cancels the call if it is
// destroyed first.
void CSignalListWidget::refreshGroupsLater(const char* failureLog)
{
    const QString failure = QString::fromUtf8(failureLog);
    QTimer::singleShot(kRefreshDelayMs, this, [failure] {
        // An exception must not leave a slot called by Qt's event loop, so it ends here in the
        // log.
        try {
            (void)CSignalListWidgetJob().getSigSrcGroupInfo(false);
        } catch (const std::exception&) {
            LOG_OUTPUT(2, "%s", failure.toUtf8().constData());
        }
    });
}

// Leaves the tree alone: the new name shows up when the groups read by refreshGroupsLater come in.
// A failed rename is told at once and asks for nothing.
void CSignalListWidget::renameSignal(qint64 signalID, const QString& name)
{
    CNewGroupItemDlg dlg(tr("重命名"), tr("信号源名称"));
    dlg.setNameList(m_pSignalData->getSignalNameList());
    dlg.setCurName(name);
    if (dlg.exec() != 1)
        return;
    const QString newName = dlg.getNewName();
    const bool res = m_pSignalListJob->signalRename(signalID, newName);
    LOG_OUTPUT(2, "Signal_Rename SetRes: %d, signalID: %lld, signalName: %s", res ? 0 : -1, (long long)signalID,
               newName.toUtf8().constData());
    if (res)
        refreshGroupsLater("rename signaName QTimer::singleShot 异常捕获");
    else
        CMessageDialog::showModal(tr("重命名失败"), e_warning);
}

void CSignalListWidget::openLogoDlg(qint64 signalID)
{
    CScrnOSDSetDlg dlg(nullptr);
    if (!dlg.InitOSDParam(signalID))
        return;
    if (dlg.exec() == QDialog::Rejected)
        (void)m_pSignalListJob->getSigSrcGroupInfo(false);
}

// An id the data does not know opens no dialog. The struct read for the dialog is also the one
// getSignalInfo writes the operator's values into and the one that is sent.
void CSignalListWidget::openPropertyDlg(qint64 signalID, bool editable)
{
    sSignalInfo info;
    if (!m_pSignalData->getSignalInfo(signalID, info))
        return;
    CSignalPropertyDlg dlg(info, nullptr);
    dlg.setFixedSize(480, 374);
    dlg.setWidgetEnable(editable);
    dlg.setSignalNameList(m_pSignalData->getSignalNameList());
    dlg.setNodeNameList(m_pSignalData->getNodeNameList());
    if (dlg.exec() != QDialog::Accepted)
        return;
    dlg.getSignalInfo(info);
    const bool res = m_pSignalListJob->setSignalInfo(info);
    LOG_OUTPUT(2,
               "Signal_Property SetRes: %d, signalID: %lld, signalName: %s, nodeName: %s, audioType: %d, volume: %d",
               res ? 0 : -1, (long long)info.signalID, info.signalName.c_str(), info.nodeName.c_str(),
               int(info.audioType), int(info.volume));
    if (res)
        refreshGroupsLater("Signal_Property QTimer::singleShot 异常捕获");
    else
        CMessageDialog::showModal(tr("保存失败"), e_warning);
}

// Asks first and sends nothing until the operator agrees. Then the windows that use the signal are
// closed, the basic screen list is read again, and the signal is deleted last.
void CSignalListWidget::OnDeleteClipSignal(qint64 signalID)
{
    QStringList scrnNames;
    QStringList sceneNames;
    std::vector<qint64> wndIDs;
    m_pScrnData->getNameList(signalID, scrnNames, sceneNames, wndIDs);
    // Only the kinds in use are listed: with two screen groups and no scene the text is one line
    // with both names, followed by the question.
    QString question;
    if (!scrnNames.isEmpty())
        question += tr("使用此信号源的屏组有") + QStringLiteral(" : ") + scrnNames.join(QStringLiteral("、"))
                    + QStringLiteral("; \n");
    if (!sceneNames.isEmpty())
        question += tr("使用此信号源的场景有") + QStringLiteral(" : ") + sceneNames.join(QStringLiteral("、"))
                    + QStringLiteral("; \n");
    question += tr("确认是否删除此信号源？");
    CDeleteConfirmDlg confirm(tr("删除裁剪信号源"), question);
    if (confirm.exec() != 1)
        return;
    // Each window is closed on its own screen: the windows may lie on any
    // screen the page has read, not only on the current one.
    CScrnWidgetJob wndJob(m_pScrnData);
    std::vector<sScrnSwitchBtn> screens;
    m_pScrnData->getScrnList(screens);
    for (qint64 wndID : wndIDs) {
        // The current screen is the fallback for a window found on none of the screens. If several
        // screens know the id, the last one in the list is taken.
        qint64 scrnID = m_pScrnData->getCurScrnID();
        for (const sScrnSwitchBtn& screen : screens) {
            if (m_pScrnData->getScrnWnd(screen.scrnID, wndID))
                scrnID = screen.scrnID;
        }
        wndJob.deleteWnd(scrnID, wndID);
    }
    // The basic list is what the workspace observer reads (the full list
    // 1501 reaches no one).
    (void)CScrnDataGetJob().getScrnBasicList(false);
    // Keeps the whole outcome, not just success or failure, because tellFailure needs it to word
    // the message. An answer that comes after the wait reaches the list through the
    // sigSignalGroupSync connection made in the constructor.
    const COutcome outcome = m_pSignalListJob->signalDelete(signalID);
    LOG_OUTPUT(2, "CopySignal_Delete SetRes: %d, signalID: %lld", outcome.isDone() ? 0 : -1, (long long)signalID);
    if (outcome.isDone()) {
        (void)m_pSignalListJob->getSigSrcGroupInfo(false);
        ToastDialog::popUp(tr("删除成功"), e_suc);
    } else {
        CUnansweredTip::tellFailure(outcome, tr("删除失败"));
    }
}
