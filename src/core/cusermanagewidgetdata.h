#pragma once
// What the users-and-rights page shows and edits: every user with its rights,
// the rights catalogue offered to a new user, and one page of the user table.
//
// Filled by CUserManageObserver on the socket thread and read by the page on
// the GUI thread: every operation takes the one lock, reads hand out copies,
// and a 10501 reply replaces the list in one locked step. The table model
// belongs to the GUI thread.

#include "cprotocoldata.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QString>

#include <memory>
#include <vector>

class CUserManageWidgetData
{
public:
    CUserManageWidgetData();
    ~CUserManageWidgetData();
    CUserManageWidgetData(const CUserManageWidgetData&) = delete;
    CUserManageWidgetData& operator=(const CUserManageWidgetData&) = delete;

    void DeleteAllUserInfo();
    void AddUserInfo(const sUserAllProfile& user);
    void SortUserList();
    // A 10501 reply: the list replaced and sorted in one step.
    void replaceUsers(const std::vector<sUserAllProfile>& users);
    bool SetUserInfo(const sUserAllProfile& userInfo);
    void SetAddUserRights(const UserRights* vUserRights);
    void GetAddUserInfo(sUserAllProfile& userInfo) const;

    // Users listed in the table: every user but the root user (role 0).
    int GetUserCount(const QString& name) const;
    int GetPrePageCount() const;
    // Values of 19 or less are stored as 20.
    void SetPrePageCount(int count);
    void UpdateUserModel(int page, const QString& name);

    bool GetSingleUserAllData(sUserAllProfile& userInfo, qint64 userID) const;
    int GetUserRole(qint64 userID) const;
    int GetCurLoginUserRole() const;
    bool CheckUserDuplicateName(qint64 userID, const QString& name) const;
    QString GetDefaultUserName() const;
    // True only for the logged-in user when `psssword` differs from this
    // session's login password.
    bool CurUserPswIsChanged(qint64 userID, const QString& psssword) const;
    void SetUserEnable(qint64 userID, int state);

    QStandardItemModel* getUserModel() const { return _userModel.get(); }

    static constexpr int kMinPageCount = 20;

private:
    bool duplicateNameLocked(qint64 userID, const std::string& name) const;

    mutable QMutex m_mutex;
    std::vector<sUserAllProfile> _vAccountInfo;
    UserRights _AddUserRights;
    std::unique_ptr<QStandardItemModel> _userModel;
    int _prePageCount = kMinPageCount;
};
