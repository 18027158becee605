#pragma once
// Central-control page: the command groups on the left, the paged and
// searched commands of the chosen group on the right, with new, execute and
// delete. Lists arrive through the observer; changes go through the job.
//
// GUI thread only. The job's changing requests wait up to 2000 ms.

#include <QWidget>

#include <cstdint>
#include <vector>

#include "commonDefine.h"
#include "sender/coutcome.h"

class BtnPageListWidget;
class CBorderButton;
class CResearchEdit;
class CenterCtrlJob;
class CenterCtrlListview;
class CenterCtrlObserver;
class CenterCtrlWidgetData;
class CustomListView;

class CenterCtrlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CenterCtrlWidget(QWidget* parent = nullptr);
    ~CenterCtrlWidget() override;

    void SetEnableCtl(bool enable);
    bool GetWidgetData();

    CenterCtrlWidgetData* widgetData() const { return _cmdData; }
    CenterCtrlListview* groupList() const { return _commandList; }
    CResearchEdit* researchEdit() const { return _researchEdit; }
    CBorderButton* addButton() const { return _AddCmdBtn; }
    CBorderButton* batchSendButton() const { return _BatchSendBtn; }
    CBorderButton* deleteButton() const { return _deleteBtn; }
    BtnPageListWidget* pageBar() const { return _btnListWidget; }
    CustomListView* commandTable() const { return _centerListView; }

signals:
    void SigUpdatePageBtns(int total, int prePageCount);

private slots:
    void OnResearchFinished(QString text = QString());
    void OnAddSetCmd(int64_t cmdID = 0);
    void OnBatchSend(int64_t cmdID = 0);
    void OnBatchDelete(int64_t cmdID = 0);
    void OnOperateBtnEnabled(bool enable);
    void OnSwitchCmdGroup(int64_t groupID);
    void OnDeleteCmdGroup(int64_t groupID);
    void OnRenameCmdGroup(int64_t groupID);
    void OnAddCmdGroup();
    void OnSelectPrePageCount(int count);
    void OnClickPageBtn(int page);
    void OnUpdateCmdGroupModel();
    void OnCmdListArrived();
    void OnListItemClicked(ClickType type, int64_t cmdID);

private:
    void InitWidgetLayout();
    void UpdateBtnLayout();
    bool isEditable() const;
    // The ids a row action or a batch button acts on; false when there is
    // nothing to act on (an empty table, or no row checked).
    bool targetIds(int64_t cmdID, std::vector<qint64>& ids) const;
    void showResult(COutcome outcome, const QString& success, const QString& failure);

    CenterCtrlListview* _commandList = nullptr;
    CResearchEdit* _researchEdit = nullptr;
    CBorderButton* _AddCmdBtn = nullptr;
    CBorderButton* _BatchSendBtn = nullptr;
    CBorderButton* _deleteBtn = nullptr;
    BtnPageListWidget* _btnListWidget = nullptr;
    CustomListView* _centerListView = nullptr;
    CenterCtrlObserver* _cmdObserver = nullptr;
    CenterCtrlWidgetData* _cmdData = nullptr;
    CenterCtrlJob* _cmdJob = nullptr;
    bool _enabled = false;
};
