/*
 * Keeps command groups and commands in two vectors behind one mutex and turns them into rows of
 * two Qt models. The replace calls prepare a sorted copy and swap it in, while the Delete, Add and
 * Sort calls do that work in separate locked steps, in that order, so a reader can see the list
 * between them. The Update calls copy what they need under the lock, release it and rebuild their
 * model from the copy. A model therefore shows the lists as they were at its last Update call.
 */
#include "core/centerctrlwidgetdata.h"

#include "core/cdevicenodedata.h"
#include "core/pagedatarules.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The class is no QObject, so this helper supplies the translation context that its texts are
// looked up under.
QString tr(const char* text)
{
    return QCoreApplication::translate("CenterCtrlWidgetData", text);
}

QString orDashes(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("--") : text;
}

} // namespace

// Both lists start empty, without even the all-commands entry, so UpdateGroupModel returns false
// until the groups are first filled.
CenterCtrlWidgetData::CenterCtrlWidgetData()
    : _cmdModel(std::make_unique<QStandardItemModel>())
    , _groupModel(std::make_unique<QStandardItemModel>())
{
}

CenterCtrlWidgetData::~CenterCtrlWidgetData() = default;

CenterCtrlCmdGroup CenterCtrlWidgetData::allCommandsEntry()
{
    CenterCtrlCmdGroup all;
    all.groupID = 0;
    all.groupName = tr("全部指令").toStdString();
    return all;
}

void CenterCtrlWidgetData::DeleteAllCmdGroup()
{
    QMutexLocker lock(&m_mutex);
    // Leaves exactly one element, the entry with id 0, so groups added afterwards join it rather
    // than replace it.
    _vCmdGroup.assign(1, allCommandsEntry());
}

void CenterCtrlWidgetData::AddCmdGroup(const CenterCtrlCmdGroup& cmdGroup)
{
    QMutexLocker lock(&m_mutex);
    _vCmdGroup.push_back(cmdGroup);
}

void CenterCtrlWidgetData::SortCmdGroup()
{
    QMutexLocker lock(&m_mutex);
    pagedata::sortByName(_vCmdGroup, &CenterCtrlCmdGroup::groupName);
}

void CenterCtrlWidgetData::DeleteAllCmdData()
{
    QMutexLocker lock(&m_mutex);
    _vCmdData.clear();
}

void CenterCtrlWidgetData::AddCmdData(const CenterCtrlCmd& cmdData)
{
    QMutexLocker lock(&m_mutex);
    _vCmdData.push_back(cmdData);
}

void CenterCtrlWidgetData::SortCmdData()
{
    QMutexLocker lock(&m_mutex);
    pagedata::sortByName(_vCmdData, &CenterCtrlCmd::cmdName);
}

void CenterCtrlWidgetData::replaceCmdGroups(const std::vector<CenterCtrlCmdGroup>& groups)
{
    // The all-commands entry goes in before the sort, so it takes part in the name order like the
    // received groups.
    std::vector<CenterCtrlCmdGroup> sorted{allCommandsEntry()};
    sorted.insert(sorted.end(), groups.begin(), groups.end());
    pagedata::sortByName(sorted, &CenterCtrlCmdGroup::groupName);
    // Taken only for the swap, after copying and sorting. As the lock is declared after the
    // vector, it is released before the old list is freed.
    QMutexLocker lock(&m_mutex);
    _vCmdGroup.swap(sorted);
}

void CenterCtrlWidgetData::replaceCmdData(const std::vector<CenterCtrlCmd>& commands)
{
    std::vector<CenterCtrlCmd> sorted = commands;
    pagedata::sortByName(sorted, &CenterCtrlCmd::cmdName);
    QMutexLocker lock(&m_mutex);
    _vCmdData.swap(sorted);
}

bool CenterCtrlWidgetData::UpdateGroupModel()
{
    std::vector<CenterCtrlCmdGroup> groups;
    {
        QMutexLocker lock(&m_mutex);
        groups = _vCmdGroup;
    }
    _groupModel->clear();
    for (const CenterCtrlCmdGroup& group : groups) {
        auto* item = new QStandardItem;
        // The role holds a record of id and name here, whereas the command rows store the bare
        // command id under the same role.
        item->setData(QVariant::fromValue(pagedata::listInfo(group.groupID, group.groupName)), ItemIdRole);
        _groupModel->appendRow(item);
    }
    return _groupModel->rowCount() > 0;
}

bool CenterCtrlWidgetData::UpdateCmdCompleterMode(int page, const QString& name)
{
    std::vector<CenterCtrlCmd> rows;
    std::vector<QString> groupNames;
    {
        QMutexLocker lock(&m_mutex);
        // Counts matching commands from 1, not positions in the list: if only the first and third
        // commands pass the filter, they get numbers 1 and 2. Pages thus stay full while a search
        // is active.
        qint64 number = 0;
        for (const CenterCtrlCmd& cmd : _vCmdData) {
            if (!pagedata::passesFilter(cmd.cmdName, name))
                continue;
            if (pagedata::isOnPage(++number, page, _prePageCount)) {
                rows.push_back(cmd);
                // Resolved under the same lock as the row, so command and group name come from one
                // state of the lists. GetGroupName would lock the non-recursive mutex again and
                // deadlock.
                groupNames.push_back(groupNameLocked(cmd.cmdGroupID));
            }
        }
    }
    // The node store has its own lock; it is read with this one released.
    const CDeviceNodeData* nodes = CDeviceNodeData::getInstance();
    _cmdModel->clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        const CenterCtrlCmd& cmd = rows[i];
        auto* item = new QStandardItem(QString::fromStdString(cmd.cmdName));
        item->setData(cmd.cmdID, ItemIdRole);
        item->setData(false, CmdCheckRole);
        item->setData(QString::fromStdString(cmd.cmdName), CmdNameRole);
        // A node look-up that gives an empty text shows as two dashes; a group name that is not
        // found stays empty.
        item->setData(orDashes(nodes->GetNodeNameFromID(cmd.controlDevice)), CmdNodeNameRole);
        item->setData(orDashes(nodes->GetNodeIPFromID(cmd.controlDevice)), CmdNodeIpRole);
        item->setData(GetCtrlDevType(cmd.controlType), CmdDevTypeRole);
        item->setData(GetCtrlCmdType(cmd.cmdType), CmdConnTypeRole);
        item->setData(groupNames[i], CmdGroupNameRole);
        _cmdModel->appendRow(item);
    }
    return _cmdModel->rowCount() > 0;
}

int CenterCtrlWidgetData::GetCmdCount(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    // Uses the same filter as UpdateCmdCompleterMode, so the count fits its paging: 45 matches at
    // 20 per page make three pages.
    return int(std::count_if(_vCmdData.begin(), _vCmdData.end(),
                             [&name](const CenterCtrlCmd& cmd) { return pagedata::passesFilter(cmd.cmdName, name); }));
}

// The caller must hold m_mutex. An unknown id gives an empty string.
QString CenterCtrlWidgetData::groupNameLocked(qint64 groupID) const
{
    for (const CenterCtrlCmdGroup& group : _vCmdGroup) {
        if (group.groupID == groupID)
            return QString::fromStdString(group.groupName);
    }
    return QString();
}

QString CenterCtrlWidgetData::GetGroupName(qint64 groupID) const
{
    QMutexLocker lock(&m_mutex);
    return groupNameLocked(groupID);
}

qint64 CenterCtrlWidgetData::GetGroupIDFromName(const QString& groupName) const
{
    const std::string name = groupName.toStdString();
    QMutexLocker lock(&m_mutex);
    for (const CenterCtrlCmdGroup& group : _vCmdGroup) {
        if (group.groupName == name)
            return group.groupID;
    }
    // An unknown name gives 0, which is also the id of the all-commands entry, so the result alone
    // does not tell the two apart.
    return 0;
}

// Copies the command out, so the caller can use it after the lock is gone; cmdData is left
// untouched when the id is not found.
bool CenterCtrlWidgetData::GetCmdDataFromCmdID(CenterCtrlCmd& cmdData, qint64 cmdID) const
{
    QMutexLocker lock(&m_mutex);
    for (const CenterCtrlCmd& cmd : _vCmdData) {
        if (cmd.cmdID == cmdID) {
            cmdData = cmd;
            return true;
        }
    }
    return false;
}

QString CenterCtrlWidgetData::GetCtrlDevType(int controlType)
{
    switch (controlType) {
    case E_CTRL_AC: return tr("空调");
    case E_CTRL_MULTI_FUNC_CARD: return tr("多功能卡");
    case E_CTRL_RELAY: return tr("继电器");
    case E_CTRL_PC: return tr("电脑");
    default: return tr("其他");
    }
}

QString CenterCtrlWidgetData::GetCtrlCmdType(int cmdType)
{
    switch (cmdType) {
    case E_CMD_RS232: return QStringLiteral("RS232");
    case E_CMD_RS485: return QStringLiteral("RS485");
    case E_CMD_LAN: return QStringLiteral("LAN");
    case E_CMD_RELAY: return QStringLiteral("RELAY");
    case E_CMD_IR: return QStringLiteral("IR");
    case E_CMD_PC: return QStringLiteral("PC");
    default: return tr("其他");
    }
}

// Compares the whole name, case included. The all-commands entry is in the list too once it is
// filled, so its name counts as taken.
bool CenterCtrlWidgetData::IsGroupNameDuplicate(const QString& groupName) const
{
    const std::string name = groupName.toStdString();
    QMutexLocker lock(&m_mutex);
    return std::any_of(_vCmdGroup.begin(), _vCmdGroup.end(),
                       [&name](const CenterCtrlCmdGroup& group) { return group.groupName == name; });
}

bool CenterCtrlWidgetData::IsCmdNameDuplicate(const QString& cmdName) const
{
    const std::string name = cmdName.toStdString();
    QMutexLocker lock(&m_mutex);
    return std::any_of(_vCmdData.begin(), _vCmdData.end(),
                       [&name](const CenterCtrlCmd& cmd) { return cmd.cmdName == name; });
}

QStringList CenterCtrlWidgetData::GetCmdGroupList() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const CenterCtrlCmdGroup& group : _vCmdGroup)
        names.append(QString::fromStdString(group.groupName));
    return names;
}

int CenterCtrlWidgetData::GetPrePageCount() const
{
    QMutexLocker lock(&m_mutex);
    return _prePageCount;
}

void CenterCtrlWidgetData::SetPrePageCount(int count)
{
    QMutexLocker lock(&m_mutex);
    // Models already built keep their rows; the new size applies from the next
    // UpdateCmdCompleterMode.
    _prePageCount = count;
}

qint64 CenterCtrlWidgetData::GetCurCmdGroupID() const
{
    QMutexLocker lock(&m_mutex);
    return _curGroupID;
}

void CenterCtrlWidgetData::SetCurCmdGroupID(qint64 groupID)
{
    // Only remembered for the callers: the filters and look-ups here do not use it.
    QMutexLocker lock(&m_mutex);
    _curGroupID = groupID;
}
