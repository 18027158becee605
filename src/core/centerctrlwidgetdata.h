#pragma once
// What the environmental-control page shows: the command groups (with the
// all-commands entry, id 0) and the commands of the group fetched last, both
// in name order, and one page of the command list.
//
// Filled by CenterCtrlObserver on the socket thread and read by the page on
// the GUI thread: every operation takes the one lock, reads hand out copies,
// and each reply replaces its list in one locked step. The models belong to
// the GUI thread.

#include "cprotocoldata.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CenterCtrlWidgetData
{
public:
    // Roles of a command row beyond the id role: check mark, name, device
    // node name, node IP, device kind, connection kind, group name.
    enum ECmdRole : int {
        CmdCheckRole = Qt::UserRole + 2,
        CmdNameRole,
        CmdNodeNameRole,
        CmdNodeIpRole,
        CmdDevTypeRole,
        CmdConnTypeRole,
        CmdGroupNameRole,
    };

    CenterCtrlWidgetData();
    ~CenterCtrlWidgetData();
    CenterCtrlWidgetData(const CenterCtrlWidgetData&) = delete;
    CenterCtrlWidgetData& operator=(const CenterCtrlWidgetData&) = delete;

    // Writers of the observer.
    void DeleteAllCmdGroup();
    void AddCmdGroup(const CenterCtrlCmdGroup& cmdGroup);
    void SortCmdGroup();
    void DeleteAllCmdData();
    void AddCmdData(const CenterCtrlCmd& cmdData);
    void SortCmdData();
    // A 15606 / 15607 reply: the list replaced (groups with the all-commands
    // entry) and sorted in one step.
    void replaceCmdGroups(const std::vector<CenterCtrlCmdGroup>& groups);
    void replaceCmdData(const std::vector<CenterCtrlCmd>& commands);

    bool UpdateGroupModel();
    bool UpdateCmdCompleterMode(int page, const QString& name);
    int GetCmdCount(const QString& name) const;
    QString GetGroupName(qint64 groupID) const;
    qint64 GetGroupIDFromName(const QString& groupName) const;
    bool GetCmdDataFromCmdID(CenterCtrlCmd& cmdData, qint64 cmdID) const;
    static QString GetCtrlDevType(int controlType);
    static QString GetCtrlCmdType(int cmdType);
    bool IsGroupNameDuplicate(const QString& groupName) const;
    bool IsCmdNameDuplicate(const QString& cmdName) const;
    QStringList GetCmdGroupList() const;
    int GetPrePageCount() const;
    void SetPrePageCount(int count);
    qint64 GetCurCmdGroupID() const;
    void SetCurCmdGroupID(qint64 groupID);

    QStandardItemModel* getCmdModel() const { return _cmdModel.get(); }
    QStandardItemModel* getGroupModel() const { return _groupModel.get(); }

private:
    static CenterCtrlCmdGroup allCommandsEntry();
    QString groupNameLocked(qint64 groupID) const;

    mutable QMutex m_mutex;
    qint64 _curGroupID = 0;
    std::vector<CenterCtrlCmdGroup> _vCmdGroup;
    std::vector<CenterCtrlCmd> _vCmdData;
    std::unique_ptr<QStandardItemModel> _cmdModel;
    std::unique_ptr<QStandardItemModel> _groupModel;
    int _prePageCount = 20;
};
