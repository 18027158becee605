#pragma once
// The input-group settings page: working copies of the signals, groups and
// cameras, the two draggable source lists (signals, cameras) with a name
// filter, the check list of the group being edited, and membership edits on
// the working copy of the groups, which the page then saves through its job.
//
// GUI thread only: it copies snapshots of the stores, which the socket
// thread refills (doc/threading.md).

#include "core/csignallistmode.h"
#include "cprotocoldata.h"

#include <QRectF>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One member of the group being edited, as the page paints it.
struct sSingleInfo
{
    sISBasicInfo basicInfo;
    bool isCheck = false;
    QRectF rectPosition; // where the page painted the member's tile
};

class QMimeData;

class CSignalGroupWidgetData
{
public:
    CSignalGroupWidgetData();
    ~CSignalGroupWidgetData();
    CSignalGroupWidgetData(const CSignalGroupWidgetData&) = delete;
    CSignalGroupWidgetData& operator=(const CSignalGroupWidgetData&) = delete;

    // Working copies from the stores.
    void updateSigSrcGroup();
    void updateSigSrc();
    void updateIpcSigSrc();

    bool updateSigSrcModel(const QString& filter);
    bool updateIpcSigSrcModel(const QString& filter);
    void updateSigGroupModel();

    const std::vector<sSignalInfo>* getSigSrcInfo() const { return &m_vSignal; }
    const std::vector<sSignalGroupInfo>* getSigSrcGroupInfo() const { return &m_vGroupInfo; }
    std::vector<sSignalGroupInfo>* getSigSrcGroupInfo() { return &m_vGroupInfo; }

    qint64 getCurGroupID() const { return m_groupID; }
    void setCurGroupID(qint64 groupID) { m_groupID = groupID; }

    // Membership edits on the working copy. addGroupSignalID answers
    // EState: 0 added, 1 no such group, 2 already in that group, 3 in another group.
    int addGroupSignalID(qint64 groupID, qint64 signalID);
    // Takes the first occurrence of the id out of that group (a drop whose
    // immediate save failed).
    void removeGroupSignalID(qint64 groupID, qint64 signalID);
    bool clearGroupSignal(qint64 groupID);
    void deleteCurGroupSelectSignal();
    void deleteSingleSignal(qint64 signalID);

    // The check list of the group being edited.
    void updateCurGroupInfo();
    std::vector<sSingleInfo>* getCurGroupInfo() { return &vCurSignalInfo; }
    void GetCurShowRightGroupInfo(std::vector<sSingleInfo>& out) const;
    bool CurGroupHasChecked() const;
    void SortCurSignalInfo();

    // The id a "signalDrag" carries, when it is the record form of the
    // page's own lists and names a main signal or a camera of the working
    // copies; other forms, short payloads and unknown ids give false.
    bool readDroppedSigSrc(const QMimeData& mime, qint64& signalID) const;

    QString getGroupName(qint64 groupID) const;
    QStringList getListAllGroupName() const;
    void getSignalName(const std::vector<qint64>& ids, std::vector<QString>& names) const;
    void getSignalNameList(qint64 groupID, std::vector<QString>& names) const;

    QStandardItemModel* getSigGrpModel() const { return m_pSigGrpModel.get(); }
    CSignalListMode* getSignalModel() const { return m_pSignalModel.get(); }
    CSignalListMode* getIpcModel() const { return m_pIpcModel.get(); }

private:
    qint64 m_groupID = -1;
    std::vector<sSignalInfo> m_vSignal;
    std::vector<sSignalGroupInfo> m_vGroupInfo;
    std::vector<sIPCInfo> m_vIpcSignalSrc;
    std::vector<sSingleInfo> vCurSignalInfo;
    std::unique_ptr<QStandardItemModel> m_pSigGrpModel;
    std::unique_ptr<CSignalListMode> m_pSignalModel;
    std::unique_ptr<CSignalListMode> m_pIpcModel;
};
