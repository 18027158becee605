#pragma once
// The users-and-rights tab of the settings: one page of the account list at
// a time, search by name, marks, switching an account on or off, deleting
// one or the marked accounts, resetting the marked accounts' passwords and
// adding or editing an account in the drawer that slides in from the right.
// Who may act on whom follows the roles (a smaller number is stronger): only
// accounts of a weaker role than the operator's are marked, switched or
// deleted, the own account is only opened, root is never listed. The
// manager enforces the same; these gates spare the operator a refusal.

#include <QWidget>

#include <memory>
#include <vector>

#include "commonDefine.h"
#include "cprotocoldata.h"

class QPropertyAnimation;
class BtnPageListWidget;
class CBorderButton;
class CResearchEdit;
class CUserManageObserver;
class CUserManageWidgetData;
class CUserManageWidgetJob;
class RightHeaderView;
class RightMainTableView;
class RightSettingDrawer;

class RightManageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RightManageWidget(QWidget* parent = nullptr);
    ~RightManageWidget() override;

    void SetEnableCtl(bool enable);

    // For tests and the shell's screenshots.
    RightMainTableView* tableView() const { return _rightTableView; }
    RightHeaderView* headerView() const { return _rightHeaderView; }
    RightSettingDrawer* drawer() const { return _rightSetDrawer; }
    BtnPageListWidget* pager() const { return _btnListWIdget; }
    CResearchEdit* searchEdit() const { return _researchEdit; }
    CBorderButton* addButton() const { return _manualAddBtn; }
    CBorderButton* deleteButton() const { return _deleteBtn; }
    CBorderButton* resetButton() const { return _resettingBtn; }
    CUserManageWidgetData* userData() const { return _userData; }
    bool isDrawerShown() const { return _isShowDrawer; }
    // Slide time of the drawer (500 ms); tests shorten it.
    void setDrawerAnimationMs(int durationMs);

signals:
    void SigAllSelect(bool state);
    void SigUpdatePageBtns(int total, int prePageCount);

public slots:
    void SyncUserCmdReceive();
    void GetWidgetData();

private slots:
    void OnAllUserDataBack();
    void OnSingleUserDataBack();
    void OnAddNewUserDataBack();
    void OnClickPageBtn(int curPage);
    void OnSelectPrePageCount(int count);
    void OnResearch(const QString& userName);
    void UpdateUserModel();
    void OnClickedAddUserBtn();
    void OnBatchDeleteUser();
    void OnResetUser();
    void OnAllselectOrCancel(bool isChecked);
    void OnItemClicked(ClickType type, qint64 userID);
    void OnOpenOrCloseSetDrawer(bool saveSuc);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitBtnListLayout();
    void BatchSelectUser(std::vector<qint64>& vUserID);
    void SignalSelectOrCancel(qint64 userID);
    void SetUserEnableState(qint64 userID);
    void EditSingleUser(sUserAllProfile* userInfo, bool isAddUser);
    void DeleteSingleUser(qint64 userID);
    void SetBatchBtnEnable(bool enable);
    bool CompareUserOperateRight(int role);
    int markedCount() const;

    CResearchEdit* _researchEdit = nullptr;
    CBorderButton* _resettingBtn = nullptr;
    CBorderButton* _manualAddBtn = nullptr;
    CBorderButton* _deleteBtn = nullptr;
    QWidget* _operateWidget = nullptr;
    RightHeaderView* _rightHeaderView = nullptr;
    RightMainTableView* _rightTableView = nullptr;
    BtnPageListWidget* _btnListWIdget = nullptr;
    RightSettingDrawer* _rightSetDrawer = nullptr;
    QPropertyAnimation* _animation = nullptr;
    QWidget* _maskWidget = nullptr;
    CUserManageWidgetData* _userData = nullptr;
    CUserManageObserver* _userObserver = nullptr;
    CUserManageWidgetJob* _userJob = nullptr;
    const int DRAWER_WIDTH = 600;
    bool _isShowDrawer = false;
    bool _editable = true;        // last SetEnableCtl
    bool _awaitingRights = false; // this page's 505 succeeded or is unanswered; its catalogue opens the drawer
};
