/*
 * Sends the camera operations of the page to m_pIpcJob and reports how additions, deletions,
 * imports and exports ended. Marks live twice, in the model's items and in m_pIpcData, and are
 * written to both together; batch delete and export read them back from the items. Modal dialogs
 * let other events run while they are open, so operations that change cameras look at _handleRight
 * again once theirs has closed. Batch delete and import queue their requests with runBatch;
 * runNextStep works them off one at a time, and the finishing step reports through batchFinished.
 */
#include "dialog/systemsetting/ipcmanege/cipcsigsrclistwidget.h"

#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/cipcwidgetdata.h"
#include "core/itemroles.h"
#include "core/urlredaction.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/systemsetting/ipcmanege/caddipcsigsrcdlg.h"
#include "dialog/systemsetting/ipcmanege/cipcheaderview.h"
#include "dialog/systemsetting/ipcmanege/cipctableview.h"
#include "dialog/systemsetting/ipcmanege/onvifipcdectectdlg.h"
#include "job/cipcsigsrcwidgetjob.h"
#include "logger/clogger.h"
#include "observer/cmultidevsyncobserver.h"
#include "ui/overridecursor.h"
#include "ui/windowfill.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>

CIpcSigSrcListWidget::CIpcSigSrcListWidget(CIpcWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pIpcJob(std::make_unique<CIpcSigSrcWidgetJob>())
    , m_pIpcData(pData)
{
    fillWindow(this, QColor(17, 17, 17));

    m_pHeaderView = new CIpcHeaderView(this);
    m_pHeaderView->setFixedHeight(TABLE_ROW_H);
    m_pSignalTable = new CIpcTableView(this);
    m_pSignalTable->SetRowHeight(TABLE_ROW_H);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(m_pHeaderView);
    layout->addWidget(m_pSignalTable);

    // Marks pass through this widget in both directions: a click in the header or the table is
    // written to the model here, and the table's clicks go back to the header as AllSelect and a
    // count.
    connect(this, &CIpcSigSrcListWidget::AllSelect, m_pHeaderView, &CIpcHeaderView::AllSelectStateChange);
    connect(m_pHeaderView, &CIpcHeaderView::sigStateChanged, this, &CIpcSigSrcListWidget::OnAllSelectOrCancel);
    connect(m_pHeaderView, &CIpcHeaderView::SigHasIpcSelect, this, &CIpcSigSrcListWidget::SigHasIpcSelect);
    connect(m_pSignalTable, &CIpcTableView::sigItemCheck, this, &CIpcSigSrcListWidget::singleSelectOrCancel);
    connect(m_pSignalTable, &CIpcTableView::rowWidthChanged, m_pHeaderView, &CIpcHeaderView::setRowWidth);
    connect(m_pSignalTable, &CIpcTableView::sigDoubleClickItem, this, &CIpcSigSrcListWidget::setIpcSignal);
    connect(m_pSignalTable, &CIpcTableView::SigItemEdit, this, &CIpcSigSrcListWidget::setIpcSignal);
    connect(m_pSignalTable, &CIpcTableView::SigItemDelete, this, &CIpcSigSrcListWidget::DeleteSingleIpc);
    // A change of this page answered after its wait: read what the manager holds.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigIPCSync, this,
            &CIpcSigSrcListWidget::getWidgetData);
}

// Defaulted here and not in the header, because the unique_ptr needs the complete
// CIpcSigSrcWidgetJob to delete it and the header only declares that class.
CIpcSigSrcListWidget::~CIpcSigSrcListWidget() = default;

void CIpcSigSrcListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

// The header is disabled as a widget, but the table is only told about the right through its own
// SetEnabled: it must keep taking clicks, since a camera can still be opened read-only without the
// right.
void CIpcSigSrcListWidget::SetHandleRight(bool handleRight)
{
    _handleRight = handleRight;
    m_pHeaderView->setEnabled(handleRight);
    m_pSignalTable->SetEnabled(handleRight);
}

void CIpcSigSrcListWidget::getWidgetData()
{
    m_pIpcJob->getIpcSigSrcList();
}

void CIpcSigSrcListWidget::getDefIpcInfolList(std::vector<sIPCInfo>& list) const
{
    m_pIpcData->getDefIpcInfolList(list);
}

void CIpcSigSrcListWidget::InitListLayout(QString text)
{
    emit SigUpdatePageBtns(m_pIpcData->GetIpcCount(text), m_pIpcData->GetPrePageCount());
}

// Does nothing while the page is hidden, so the table then keeps the model it has.
void CIpcSigSrcListWidget::updateListModel(QStandardItemModel* pModel)
{
    if (!isVisible())
        return;
    // Setting a model resets the view, with its scroll position and current row, so the same model
    // is not set again on a refresh.
    if (m_pSignalTable->model() != pModel)
        m_pSignalTable->setModel(pModel);
    // No camera is meant by -1: nothing is toggled, and the call just recounts the marks and
    // brings the header up to date.
    singleSelectOrCancel(-1);
}

// Toggles the mark of the camera with this id, then derives the header's state from all rows in
// the same pass. With 3 rows of which 1 is marked, a click on another gives a count of 2 and
// AllSelect(false); a click on the last one gives 3 and AllSelect(true).
void CIpcSigSrcListWidget::singleSelectOrCancel(int64_t signalID)
{
    QStandardItemModel* model = m_pIpcData->getModel();
    int rows = model->rowCount();
    int marked = 0;
    for (int row = 0; row < rows; ++row) {
        QStandardItem* item = model->item(row);
        // This is a copy, so a changed mark has to be put back with setData, and into the store as
        // well, or the two would disagree.
        sIPCInfo camera = item->data(ItemIdRole).value<sIPCInfo>();
        if (camera.signalID == signalID) {
            camera.check = !camera.check;
            item->setData(QVariant::fromValue(camera), ItemIdRole);
            m_pIpcData->setIpcCheckState(camera.signalID, camera.check);
        }
        if (camera.check)
            ++marked;
    }
    // Without the test for rows an empty table would compare 0 with 0 and show "all selected".
    emit AllSelect(rows > 0 && marked == rows);
    m_pHeaderView->UpdateSelectCount(marked);
    m_pSignalTable->viewport()->update();
}

// Runs from the header's own state change, so AllSelect is not sent back to it; just the count is.
// It reaches the rows of the current model and no others.
void CIpcSigSrcListWidget::OnAllSelectOrCancel(bool isChecked)
{
    QStandardItemModel* model = m_pIpcData->getModel();
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        QStandardItem* item = model->item(row);
        sIPCInfo camera = item->data(ItemIdRole).value<sIPCInfo>();
        camera.check = isChecked;
        item->setData(QVariant::fromValue(camera), ItemIdRole);
        m_pIpcData->setIpcCheckState(camera.signalID, isChecked);
    }
    m_pHeaderView->UpdateSelectCount(isChecked ? rows : 0);
    m_pSignalTable->viewport()->update();
}

// Copies the marked cameras out of the current model, in row order. Marks the store may hold for
// cameras without a row here are not collected, so batch delete and export act on the model's rows
// alone.
std::vector<sIPCInfo> CIpcSigSrcListWidget::markedRows() const
{
    std::vector<sIPCInfo> marked;
    QStandardItemModel* model = m_pIpcData->getModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const sIPCInfo camera = model->item(row)->data(ItemIdRole).value<sIPCInfo>();
        if (camera.check)
            marked.push_back(camera);
    }
    return marked;
}

void CIpcSigSrcListWidget::showMessage(EDialogType type, const QString& text)
{
    // Kept before the dialog opens, so lastMessage() already gives the new text while the message
    // is up.
    m_lastMessage = text;
    CMessageDialog::showModal(text, type, this);
}

void CIpcSigSrcListWidget::showFailure(COutcome outcome, const QString& text)
{
    // When the tip has dealt with the outcome, no second message follows and lastMessage() keeps
    // its earlier text.
    if (!CUnansweredTip::shownFor(outcome))
        showMessage(e_warning, text);
}

void CIpcSigSrcListWidget::showToast(const QString& text)
{
    m_lastMessage = text;
    ToastDialog::popUp(text, e_suc);
}

bool CIpcSigSrcListWidget::confirm(const QString& title, const QString& text)
{
    CDeleteConfirmDlg dialog(title, text, this);
    return dialog.exec() == QDialog::Accepted;
}

void CIpcSigSrcListWidget::ManualAddIpcSigSrc()
{
    // At 9999 cameras one more can still be added; at 10000 the dialog does not open.
    if (m_pIpcData->GetIpcCount() >= IPC_MAX) {
        showMessage(e_tip, tr("IPC最大数量为 %1").arg(QString::number(IPC_MAX)));
        return;
    }
    // Declared before the dialog, which receives a pointer to it: locals are destroyed in reverse
    // order, so the list outlives the dialog.
    std::vector<sIPCInfo> cameras;
    m_pIpcData->getDefIpcInfolList(cameras);
    CAddIpcSigSrcDlg dialog(tr("添加IPC"));
    dialog.setFixedSize(480, 508);
    dialog.setIPCInfoList(&cameras, true, 0);
    dialog.setDefaultName(QStringLiteral("IPC"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The right may have been lowered while the dialog was open.
    if (!_handleRight)
        return;
    sIPCInfo record;
    dialog.getIPCInfo(record);
    const COutcome outcome = m_pIpcJob->addIpcSigSrc(record);
    if (outcome.isDone()) {
        m_pIpcJob->getIpcSigSrcList();
        showToast(tr("添加成功"));
    } else {
        showFailure(outcome, tr("添加IPC失败"));
    }
    // Stream addresses can carry a user name and password, so the address goes to the log through
    // redactUrl.
    LOG_OUTPUT(2, "IPC_New: %d, IpcID: %lld, IpcName: %s, IpcURL: %s", outcome.isDone(), static_cast<long long>(record.signalID),
               record.name.c_str(), redactUrl(record.mainStreamUrl).c_str());
}

void CIpcSigSrcListWidget::OnlineAddIpcSigSrc()
{
    if (!_handleRight)
        return;
    m_pIpcJob->getIpcSigSrcList();
    OnvifIpcDectectDlg dialog;
    dialog.setFixedSize(560, 504);
    dialog.Exec();
}

// Opens the properties of one camera, from the edit icon or a double click. It works without the
// right too, but the dialog is then set to viewing and its result is not sent.
void CIpcSigSrcListWidget::setIpcSignal(int64_t ipcID)
{
    std::vector<sIPCInfo> cameras;
    m_pIpcData->getDefIpcInfolList(cameras);
    CAddIpcSigSrcDlg dialog(tr("IPC属性"));
    dialog.setFixedSize(480, 508);
    dialog.setIPCInfoList(&cameras, false, ipcID);
    if (!_handleRight)
        dialog.SetViewRight();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Read-only: viewing sends nothing; a right lowered meanwhile counts too.
    if (accepted && _handleRight) {
        // Start from the stored camera, so what the dialog does not show
        // (PTZ support, account) goes out unchanged.
        sIPCInfo record = m_pIpcData->getDefIpcInfol(ipcID);
        record.check = false;
        // Must come after the stored camera was read, since it writes the dialog's values over
        // that copy. The copy is taken after the dialog has closed, so it also holds what the
        // store learned in the meantime.
        dialog.getIPCInfo(record);
        const COutcome outcome = m_pIpcJob->setIpcSigSrc(record);
        if (outcome.isDone()) {
            CIpcSignalSource::getInstance()->setDefIpcInfol(ipcID);
            m_pIpcJob->getIpcSigSrcList();
        } else {
            showFailure(outcome, tr("修改IPC失败"));
        }
    }
    // The table highlighted this row before it sent the signal; id 0 takes the highlight away,
    // whether the dialog was accepted or cancelled.
    m_pSignalTable->SetCurGroupId(0);
}

void CIpcSigSrcListWidget::DeleteSingleIpc(int64_t ipcID)
{
    if (!_handleRight)
        return;
    // The right is tested a second time after the answer, because it may have been withdrawn while
    // the question was open.
    if (confirm(tr("删除"), tr("是否删除所选IPC?")) && _handleRight) {
        const COutcome outcome = m_pIpcJob->deleteIpcSigSrc(ipcID);
        if (outcome.isDone()) {
            m_pIpcJob->getIpcSigSrcList();
            showToast(tr("删除成功"));
        } else {
            showFailure(outcome, tr("删除IPC失败"));
        }
    }
    m_pSignalTable->SetCurGroupId(0);
}

// Deletes the marked cameras with one request each. A failed deletion does not stop the ones after
// it; the worst outcome is kept and shown once at the end.
void CIpcSigSrcListWidget::BatchDeleteIpc()
{
    if (!_handleRight || isBusy())
        return;
    // The ids are fixed before the question is asked, so marks that change while it is open do not
    // alter what is deleted.
    std::vector<int64_t> ids;
    for (const sIPCInfo& camera : markedRows())
        ids.push_back(camera.signalID);
    if (ids.empty()) {
        showMessage(e_tip, tr("请选择将要删除的IPC"));
        return;
    }
    if (!confirm(tr("批量删除IPC"), tr("是否删除所选IPC?")) || !_handleRight)
        return;
    // A refusal outweighs a deletion not answered in time.
    auto worst = std::make_shared<COutcome>(COutcome::done());
    // The steps run after this function has returned, which is why they hold the id by value and
    // share ownership of the worst outcome.
    std::deque<std::function<void()>> steps;
    for (int64_t id : ids) {
        steps.push_back([this, id, worst] {
            const COutcome outcome = m_pIpcJob->deleteIpcSigSrc(id);
            switch (outcome.kind()) {
            case COutcome::EKind::Done:
                return;
            case COutcome::EKind::Unanswered:
                // Replaces a success but not an earlier refusal. The outcomes Done, Unanswered,
                // Refused, Unanswered thus leave Refused, and the operator is told of that one.
                if (worst->isDone())
                    *worst = outcome;
                break;
            case COutcome::EKind::Refused:
            case COutcome::EKind::NotSent:
                *worst = outcome;
                break;
            }
            // Reached by failures alone, since a completed deletion has returned above; hence the
            // constant 0.
            LOG_OUTPUT(2, "IPC_Delete: %d, IpcID: %lld", 0, static_cast<long long>(id));
        });
    }
    runBatch(std::move(steps), [this, worst] {
        const bool allDeleted = worst->isDone();
        if (allDeleted) {
            m_pIpcJob->getIpcSigSrcList();
            showToast(tr("删除成功"));
        } else {
            showFailure(*worst, tr("删除IPC失败"));
        }
        emit batchFinished(allDeleted);
    });
}

// The caller must have made sure that isBusy() is false, because the steps and the finish of a
// running batch would be replaced. Nothing runs before control is back in the event loop, so
// batchFinished cannot arrive during this call. The timer is bound to this widget and does not
// fire once it is destroyed.
void CIpcSigSrcListWidget::runBatch(std::deque<std::function<void()>> steps, std::function<void()> finish)
{
    m_steps = std::move(steps);
    m_finish = std::move(finish);
    m_batchRunning = true;
    setOverrideCursorShape(Qt::WaitCursor);
    QTimer::singleShot(0, this, &CIpcSigSrcListWidget::runNextStep);
}

void CIpcSigSrcListWidget::runNextStep()
{
    // One request per event-loop turn: the page repaints between the waits.
    if (!m_steps.empty()) {
        // Taken out of the queue before it runs, so the queue is already consistent if events are
        // handled while the step waits for its reply. The next turn is requested after the step
        // has returned, so two steps do not overlap.
        const std::function<void()> step = std::move(m_steps.front());
        m_steps.pop_front();
        step();
        QTimer::singleShot(0, this, &CIpcSigSrcListWidget::runNextStep);
        return;
    }
    // Cursor and busy flag are reset before the finish, which may open a dialog and whose
    // listeners may start another batch.
    setOverrideCursorShape(Qt::ArrowCursor);
    m_batchRunning = false;
    const std::function<void()> finish = std::move(m_finish);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly. Doing it
    // before the call matters: a new batch started from the finish stores its own m_finish, which
    // must not be wiped afterwards.
    m_finish = nullptr;
    if (finish)
        finish();
}

void CIpcSigSrcListWidget::imporIpcSigSrc()
{
    if (!_handleRight)
        return;
    QFileDialog dialog(nullptr, tr("选择单个文件"), QDir::currentPath());
    dialog.setNameFilters({tr("Excel 工作簿(*.xlsx)"), tr("Excel 97-2003工作簿(*.xls)")});
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::FileName, tr("文件名:"));
    dialog.setLabelText(QFileDialog::Reject, tr("取消"));
    dialog.setLabelText(QFileDialog::Accept, tr("打开"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        LOG_OUTPUT(2, "IPC_Import: selectedFiles erro");
        return;
    }
    importFile(files.first());
}

// Reads the whole workbook first and then imports it row by row as a batch. While another batch
// runs the call returns without a message or a signal.
void CIpcSigSrcListWidget::importFile(const QString& file)
{
    if (isBusy())
        return;
    std::vector<sIPCInfo> rows;
    QString error;
    if (!m_pIpcJob->readExcelFile(file, rows, &error)) {
        // The workbook could not be read at all: nothing was imported. The
        // reader's reason tells the operator what to mend in the file.
        showMessage(e_warning, error.isEmpty() ? tr("导入失败") : tr("导入失败") + QLatin1Char('\n') + error);
        LOG_OUTPUT(2, "IPC_Import: %d", 0);
        // No batch was started, but whoever waits for batchFinished still hears that the import is
        // over.
        emit batchFinished(false);
        return;
    }
    // Shared by the row steps, so they all work on one set that starts with the ids of the stored
    // cameras. It and the results are held by shared_ptr because the steps outlive this function.
    auto ids = std::make_shared<std::set<qint64>>();
    std::vector<sIPCInfo> cameras;
    m_pIpcData->getDefIpcInfolList(cameras);
    for (const sIPCInfo& camera : cameras)
        ids->insert(camera.signalID);
    auto results = std::make_shared<std::vector<importInfo>>();
    std::deque<std::function<void()>> steps;
    for (const sIPCInfo& row : rows)
        steps.push_back([this, row, ids, results] { results->push_back(m_pIpcJob->importRow(row, *ids)); });
    runBatch(std::move(steps), [this, results] {
        const int added = int(std::count_if(results->begin(), results->end(),
                                            [](const importInfo& r) { return r.status == 0; }));
        // Rows with status 0 count as added. If 3 of 5 rows have it, ok is false: the list is read
        // again for those 3, and the form shows the result of all 5.
        const bool ok = added == int(results->size());
        if (ok) {
            m_pIpcJob->getIpcSigSrcList();
            showToast(tr("导入成功"));
        } else {
            if (added > 0)
                m_pIpcJob->getIpcSigSrcList();
            // The form is built from the row results and does not pass through showMessage, so the
            // text for lastMessage() is set here.
            m_lastMessage = CIpcSigSrcWidgetJob::importRate(added, int(results->size()));
            CMessageDialog form(*results, this);
            form.exec();
        }
        LOG_OUTPUT(2, "IPC_Import: %d", ok);
        emit batchFinished(ok);
    });
}

void CIpcSigSrcListWidget::exportIpcSigSrc()
{
    if (!_handleRight)
        return;
    // Collected before the file dialog opens, so the export holds the cameras that were marked
    // when it was asked for.
    const std::vector<sIPCInfo> cameras = markedRows();
    if (cameras.empty()) {
        showMessage(e_tip, tr("请选择将要导出的IPC"));
        return;
    }
    QFileDialog dialog(nullptr, tr("IPC导出"),
                       CConfig::getInstance()->getConfigPath() + QStringLiteral("/Korvane_IPC"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Only .xlsx: nothing here writes the older format.
    dialog.setNameFilters({tr("Excel 工作簿(*.xlsx)")});
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setLabelText(QFileDialog::FileType, tr("文件类型:"));
    dialog.setLabelText(QFileDialog::FileName, tr("文件名:"));
    dialog.setLabelText(QFileDialog::Reject, tr("取消"));
    dialog.setLabelText(QFileDialog::Accept, tr("打开"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        LOG_OUTPUT(2, "IPC_Export: selectedFiles erro");
        return;
    }
    exportFile(files.first(), cameras);
}

// Appends the suffix unless the name already ends in it, in either case: "list" becomes
// "list.xlsx", "LIST.XLSX" stays, and "list.xls" becomes "list.xls.xlsx", so the name matches the
// format written.
void CIpcSigSrcListWidget::exportFile(const QString& file, const std::vector<sIPCInfo>& cameras)
{
    QString path = file;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    const bool ok = m_pIpcJob->exportIpcSigSrc(path, cameras);
    if (ok)
        showToast(tr("导出成功"));
    else
        showMessage(e_warning, tr("导出失败"));
    LOG_OUTPUT(2, "IPC_Export: %d", ok);
}
