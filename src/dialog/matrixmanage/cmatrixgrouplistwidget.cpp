/*
 * Shows the presets held by the page's data object and turns menu choices into requests to the
 * page's job. The model is never edited here: after a successful rename or delete the list is
 * asked for again, and the page calls updateGroupData() when it has come. Double-clicks are only
 * passed on as sigCurrentItemChanged, so recalling a preset is left to the page. A note above the
 * list tells why it may still be empty.
 */
#include "dialog/matrixmanage/cmatrixgrouplistwidget.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "core/cmatrixmanagewidgetdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/customUI/cunansweredtip.h"
#include "job/cmatrixmanagewidgetjob.h"
#include "logger/clogger.h"
#include "ui/clistview.h"
#include "ui/windowfill.h"

CMatrixGroupListWidget::CMatrixGroupListWidget(CMatrixManageWidgetData* data, CMatrixManageWidgetJob* job,
                                               QWidget* parent)
    : QWidget(parent)
    , m_pData(data)
    , m_pJob(job)
{
    fillWindow(this, QColor(54, 58, 64));

    auto* titleBar = new QWidget(this);
    titleBar->setFixedSize(200, 32);
    fillWindow(titleBar, QColor(54, 58, 64));
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(12, 0, 12, 0);
    titleRow->addWidget(new QLabel(tr("场景列表"), titleBar), 0, Qt::AlignVCenter);

    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    fillWindow(line, QColor(17, 17, 17));

    m_pNote = new QLabel(this);
    m_pNote->setObjectName(QStringLiteral("matrixSceneNote"));
    m_pNote->setStyleSheet(
        QStringLiteral("QLabel#matrixSceneNote{ color: rgb(153, 153, 153); padding: 8px 8px 4px 8px;}"));
    m_pNote->setTextFormat(Qt::PlainText);
    m_pNote->setWordWrap(true);
    m_pNote->hide();

    m_pListView = new CListView(false, this);
    m_pListView->setRightMouseEnable(true);
    m_pListView->setDoubleClickedEnable(true);
    m_pListView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* listBox = new QVBoxLayout;
    listBox->setContentsMargins(5, 2, 5, 2);
    listBox->addWidget(m_pListView);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar);
    column->addWidget(line);
    column->addWidget(m_pNote);
    column->addLayout(listBox);

    connect(m_pListView, &CListView::sigCurGroupChanged, this, &CMatrixGroupListWidget::sigCurrentItemChanged);
    connect(m_pListView, &CListView::sigRightBtnclicked, this, &CMatrixGroupListWidget::dispalyMenu);
}

void CMatrixGroupListWidget::updateGroupData()
{
    // The model is set only when it is another object, since a Qt view starts with a fresh
    // selection model on each setModel(). The current id therefore has to be set after it, and is
    // set on every call.
    if (m_pListView->model() != m_pData->getSceneModel()) {
        m_pListView->setModel(m_pData->getSceneModel());
    }
    m_pListView->setCurGroupId(m_pData->getCurSceneID());
}

void CMatrixGroupListWidget::showReadState(bool came, bool refused)
{
    // An arrived list wins over a refusal: with both flags true the note is cleared and hidden.
    if (came)
        m_pNote->clear();
    else if (refused)
        m_pNote->setText(tr("管理设备拒绝了场景列表的读取或发来的数据无法解析，正在重新读取…"));
    else
        m_pNote->setText(tr("场景列表尚未从管理设备返回"));
    m_pNote->setVisible(!came);
}

QString CMatrixGroupListWidget::noteText() const
{
    // isHidden() tells whether the note itself was hidden. isVisible() would also be false while
    // the page is not on screen and would lose the text.
    return m_pNote->isHidden() ? QString() : m_pNote->text();
}

void CMatrixGroupListWidget::dispalyMenu(int64_t groupID)
{
    if (!isEnabled()) {
        return;
    }
    QMenu menu;
    menu.setWindowFlags(menu.windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu.setAttribute(Qt::WA_TranslucentBackground);
    QAction* rename = menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_rename.svg")), tr("重命名"));
    QAction* remove = menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_delete.svg")), tr("删除"));
    // Blocks in its own event loop until the menu closes. Dismissing it gives null, which matches
    // neither action, so nothing happens.
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == rename) {
        renameScene(groupID);
    } else if (chosen == remove) {
        deleteScene(groupID);
    }
}

void CMatrixGroupListWidget::renameScene(int64_t sceneID)
{
    // Tested again although the menu tests it too: this method is public, and the list may have
    // been disabled while the menu was open.
    if (!isEnabled()) {
        return;
    }
    CNewGroupItemDlg dialog(tr("重命名"), tr("场景名称"));
    dialog.setNameList(m_pData->getSceneNameList());
    dialog.setCurName(m_pData->getSceneName(sceneID));
    // A cancelled dialog and an empty name both end here, before anything is sent.
    if (dialog.exec() != QDialog::Accepted || dialog.getNewName().isEmpty()) {
        return;
    }
    const QString name = dialog.getNewName();
    const COutcome outcome = m_pJob->renameScene(sceneID, name);
    if (outcome.isDone()) {
        m_pJob->getSceneList();
    } else {
        CUnansweredTip::tellFailure(outcome, tr("重命名失败"));
    }
    LOG_OUTPUT(2, "MatrixScene_Rename SetRes: %d, sceneID: %lld, sceneName: %s", outcome.isDone() ? 1 : 0, qlonglong(sceneID),
               name.toUtf8().constData());
}

void CMatrixGroupListWidget::deleteScene(int64_t sceneID)
{
    if (!isEnabled()) {
        return;
    }
    CDeleteConfirmDlg confirm(tr("删除场景"), tr("是否删除所选场景?"));
    if (confirm.exec() != QDialog::Accepted) {
        return;
    }
    const COutcome outcome = m_pJob->deleteScene(sceneID);
    if (outcome.isDone()) {
        // Deleting the current preset leaves 0, meaning none is current. With 7 current, deleting
        // 7 gives 0, while deleting 5 leaves 7. This is done before the list is asked for, so the
        // refresh that follows does not highlight the deleted id.
        if (m_pData->getCurSceneID() == sceneID) {
            m_pData->setCurSceneID(0);
        }
        m_pJob->getSceneList();
    } else {
        CUnansweredTip::tellFailure(outcome, tr("删除失败"));
    }
    // The result is 1 only for a request that was done. One left unanswered is logged as 0, like a
    // refusal.
    LOG_OUTPUT(2, "MatrixScene_Delete SetRes: %d, sceneID: %lld", outcome.isDone() ? 1 : 0, qlonglong(sceneID));
}
