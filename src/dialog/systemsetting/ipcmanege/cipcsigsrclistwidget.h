#pragma once
// The camera table of the camera page and every camera operation: add,
// edit, delete one or the marked ones, ONVIF discovery, workbook import and
// export. Requests go through the page's job; the list comes back through
// the camera store and the page reloads from it.

#include <QStandardItemModel>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "commonDefine.h"
#include "cprotocoldata.h"
#include "sender/coutcome.h"

class CIpcWidgetData;
class CIpcSigSrcWidgetJob;
class CIpcTableView;
class CIpcHeaderView;

class CIpcSigSrcListWidget : public QWidget
{
    Q_OBJECT
public:
    static const int IPC_MAX = 10000;
    static const int TABLE_ROW_H = 44;

    CIpcSigSrcListWidget(CIpcWidgetData* pData, QWidget* parent = nullptr);
    ~CIpcSigSrcListWidget() override;

    void SetHandleRight(bool handleRight);
    bool handleRight() const { return _handleRight; }
    void getWidgetData();
    void getDefIpcInfolList(std::vector<sIPCInfo>& list) const;
    void InitListLayout(QString text);

    CIpcTableView* tableView() const { return m_pSignalTable; }
    CIpcHeaderView* headerView() const { return m_pHeaderView; }
    // The text of the last message shown to the operator (tests, log).
    QString lastMessage() const { return m_lastMessage; }
    bool isBusy() const { return m_batchRunning; }
    // Import and export of a file already chosen in the file dialog.
    void importFile(const QString& file);
    void exportFile(const QString& file, const std::vector<sIPCInfo>& cameras);

signals:
    void AllSelect(bool state);
    void SigUpdatePageBtns(int total, int prePageCount);
    void SigHasIpcSelect(bool isSelect);
    // A batch run (delete, import) has finished.
    void batchFinished(bool success);

public slots:
    void OnAllSelectOrCancel(bool isChecked);
    void singleSelectOrCancel(int64_t signalID);
    void updateListModel(QStandardItemModel* pModel);
    void imporIpcSigSrc();
    void exportIpcSigSrc();
    void ManualAddIpcSigSrc();
    void OnlineAddIpcSigSrc();
    void BatchDeleteIpc();
    void setIpcSignal(int64_t ipcID);
    void DeleteSingleIpc(int64_t ipcID);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMessage(EDialogType type, const QString& text);
    // A request that did not go through: "not answered yet" when its wait
    // ran out (the late answer has the list read again), else `text`.
    void showFailure(COutcome outcome, const QString& text);
    void showToast(const QString& text);
    bool confirm(const QString& title, const QString& text);
    // Runs the steps one per event-loop turn (each may wait for one reply),
    // with the wait cursor, then `finish`.
    void runBatch(std::deque<std::function<void()>> steps, std::function<void()> finish);
    void runNextStep();
    std::vector<sIPCInfo> markedRows() const;

    CIpcTableView* m_pSignalTable = nullptr;
    CIpcHeaderView* m_pHeaderView = nullptr;
    std::unique_ptr<CIpcSigSrcWidgetJob> m_pIpcJob;
    CIpcWidgetData* m_pIpcData = nullptr;
    bool _handleRight = true;
    QString m_lastMessage;
    // The batch under way.
    std::deque<std::function<void()>> m_steps;
    std::function<void()> m_finish;
    bool m_batchRunning = false;

    friend class CIpcSignalSrcWidget;
};
