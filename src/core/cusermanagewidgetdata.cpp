/*
 * Holds the user list, the rights offered to a new user and the page size behind one mutex, and
 * builds one filtered page of the list for the table. The list is filled by replaceUsers or by a
 * clear, add and sort sequence; later edits find their entry by userID and change it in place. A
 * stored root user can be found by id and takes part in name checks, but is left out of the count
 * and the table. The logged-in user's role, id and password come from CConfig instead of the list.
 */
#include "core/cusermanagewidgetdata.h"

#include "core/cconfig.h"
#include "core/cnameorder.h"
#include "core/pagedatarules.h"

#include <algorithm>

namespace {

// GetUserCount and UpdateUserModel share this test, so the count and the table rows agree. Roles
// from 1 up pass; the root role and negative values do not.
bool isListed(const sUserAllProfile& user)
{
    return user.basicInfo.role > e_root_user;
}

// The sort is stable, so users whose names compare equal keep their earlier order.
void sortUsers(std::vector<sUserAllProfile>& users)
{
    std::stable_sort(users.begin(), users.end(), [](const sUserAllProfile& a, const sUserAllProfile& b) {
        return CompareByname(a.basicInfo.username, b.basicInfo.username);
    });
}

} // namespace

CUserManageWidgetData::CUserManageWidgetData()
    : _userModel(std::make_unique<QStandardItemModel>())
{
}

CUserManageWidgetData::~CUserManageWidgetData() = default;

void CUserManageWidgetData::DeleteAllUserInfo()
{
    QMutexLocker lock(&m_mutex);
    _vAccountInfo.clear();
}

void CUserManageWidgetData::AddUserInfo(const sUserAllProfile& user)
{
    QMutexLocker lock(&m_mutex);
    _vAccountInfo.push_back(user);
}

void CUserManageWidgetData::SortUserList()
{
    QMutexLocker lock(&m_mutex);
    sortUsers(_vAccountInfo);
}

// Copying and sorting happen before the lock is taken, so other threads wait only for the swap.
void CUserManageWidgetData::replaceUsers(const std::vector<sUserAllProfile>& users)
{
    std::vector<sUserAllProfile> sorted = users;
    sortUsers(sorted);
    QMutexLocker lock(&m_mutex);
    _vAccountInfo.swap(sorted);
}

// Replaces the entry without sorting: after a rename the order changes only with the next
// SortUserList or replaceUsers. An unknown id adds nothing and returns false.
bool CUserManageWidgetData::SetUserInfo(const sUserAllProfile& userInfo)
{
    QMutexLocker lock(&m_mutex);
    for (sUserAllProfile& user : _vAccountInfo) {
        if (user.basicInfo.userID == userInfo.basicInfo.userID) {
            user = userInfo;
            return true;
        }
    }
    return false;
}

void CUserManageWidgetData::SetAddUserRights(const UserRights* vUserRights)
{
    // Null leaves the earlier catalogue in place.
    if (!vUserRights)
        return;
    QMutexLocker lock(&m_mutex);
    _AddUserRights = *vUserRights;
}

// Overwrites only the three rights lists; basicInfo stays as the caller filled it.
void CUserManageWidgetData::GetAddUserInfo(sUserAllProfile& userInfo) const
{
    QMutexLocker lock(&m_mutex);
    userInfo.vScrnRights = _AddUserRights.vScrnRights;
    userInfo.vSeatRights = _AddUserRights.vSeatRights;
    userInfo.vSignalRights = _AddUserRights.vSignalRights;
}

int CUserManageWidgetData::GetUserCount(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(_vAccountInfo.begin(), _vAccountInfo.end(), [&name](const sUserAllProfile& user) {
        return isListed(user) && pagedata::passesFilter(user.basicInfo.username, name);
    }));
}

int CUserManageWidgetData::GetPrePageCount() const
{
    QMutexLocker lock(&m_mutex);
    return _prePageCount;
}

void CUserManageWidgetData::SetPrePageCount(int count)
{
    QMutexLocker lock(&m_mutex);
    _prePageCount = count < kMinPageCount ? kMinPageCount : count;
}

void CUserManageWidgetData::UpdateUserModel(int page, const QString& name)
{
    std::vector<sUserInfo> rows;
    {
        QMutexLocker lock(&m_mutex);
        qint64 number = 0;
        for (const sUserAllProfile& user : _vAccountInfo) {
            if (!isListed(user) || !pagedata::passesFilter(user.basicInfo.username, name))
                continue;
            // number counts only users that passed the tests above, starting from 1, so hidden
            // users leave no gaps in a page. If the second of five users is root and no filter
            // removes others, the third user gets number 2.
            if (pagedata::isOnPage(++number, page, _prePageCount))
                rows.push_back(user.basicInfo);
        }
    }
    // The model is rebuilt from the copied rows with the mutex released, since views reacting to
    // the change may call methods that lock it.
    _userModel->clear();
    for (const sUserInfo& user : rows) {
        auto* item = new QStandardItem(QString::fromStdString(user.username));
        // The role carries the whole sUserInfo, not just an id; appendRow then passes ownership of
        // the item to the model.
        item->setData(QVariant::fromValue(user), ItemIdRole);
        _userModel->appendRow(item);
    }
}

bool CUserManageWidgetData::GetSingleUserAllData(sUserAllProfile& userInfo, qint64 userID) const
{
    QMutexLocker lock(&m_mutex);
    for (const sUserAllProfile& user : _vAccountInfo) {
        if (user.basicInfo.userID == userID) {
            userInfo = user;
            return true;
        }
    }
    return false;
}

// -1 means that no such user is stored; 0 is a real answer, the root role.
int CUserManageWidgetData::GetUserRole(qint64 userID) const
{
    QMutexLocker lock(&m_mutex);
    for (const sUserAllProfile& user : _vAccountInfo) {
        if (user.basicInfo.userID == userID)
            return user.basicInfo.role;
    }
    return -1;
}

int CUserManageWidgetData::GetCurLoginUserRole() const
{
    return CConfig::getInstance()->GetUserRole();
}

// The caller must hold m_mutex. The entry with this userID is skipped, so a user's own stored name
// does not count against it.
bool CUserManageWidgetData::duplicateNameLocked(qint64 userID, const std::string& name) const
{
    for (const sUserAllProfile& user : _vAccountInfo) {
        if (user.basicInfo.userID == userID)
            continue;
        // "admin" is reserved; it is refused as soon as another user is stored.
        if (user.basicInfo.username == name || name == "admin")
            return true;
    }
    return false;
}

bool CUserManageWidgetData::CheckUserDuplicateName(qint64 userID, const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    return duplicateNameLocked(userID, name.toStdString());
}

QString CUserManageWidgetData::GetDefaultUserName() const
{
    QMutexLocker lock(&m_mutex);
    return pagedata::firstFreeName(QStringLiteral("USER"), [this](const QString& name) {
        // -1 skips nobody as long as stored ids are not negative, so all stored names count as
        // taken. The lock is already held here, hence the Locked variant.
        return duplicateNameLocked(-1, name.toStdString());
    });
}

bool CUserManageWidgetData::CurUserPswIsChanged(qint64 userID, const QString& psssword) const
{
    const CConfig* config = CConfig::getInstance();
    return userID == config->getUserID() && psssword != config->GetSessionPassword();
}

void CUserManageWidgetData::SetUserEnable(qint64 userID, int state)
{
    QMutexLocker lock(&m_mutex);
    for (sUserAllProfile& user : _vAccountInfo) {
        if (user.basicInfo.userID == userID) {
            // States above 1 are stored as e_user_disable: 2 becomes that value, while 0 and 1 are
            // kept as given.
            user.basicInfo.state = state > 1 ? e_user_disable : state;
            return;
        }
    }
}
