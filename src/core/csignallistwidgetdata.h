#pragma once
// The signal tab of the signal list panel: a three-level tree (folders, main
// signals, clips) or, while the operator searches, a flat list. After the
// first build the tree follows the signal store by applying only the
// differences to its rows.
//
// GUI thread only: it reads snapshots of the stores, which the socket
// thread refills (doc/threading.md).

#include "core/csignallistmode.h"
#include "cprotocoldata.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QStandardItem;

class CSignalListWidgetData
{
public:
    CSignalListWidgetData();
    ~CSignalListWidgetData();
    CSignalListWidgetData(const CSignalListWidgetData&) = delete;
    CSignalListWidgetData& operator=(const CSignalListWidgetData&) = delete;

    CSignalListMode* getModel() const { return m_pModel.get(); }

    // Full rebuild of the tree from the stores.
    void InitTreeMode();
    // Brings the tree up to date with the stores by differences.
    void UpdateTreeMode();
    // Flat search list of every visible signal whose name holds `text`; true when it has rows.
    bool updateSrcCompleterMode(const QString& text);

    bool getSignalInfo(qint64 signalID, sSignalInfo& info) const;
    QString getSignalName(qint64 signalID) const;
    QStringList getSignalNameList() const;
    QStringList getNodeNameList() const;

    // Tree operations.
    void AddModelGroupItem(qint64 groupID, const std::vector<sSignalGroupInfo>& groups,
                           const std::vector<sSignalInfo>& signalList);
    void AddModelMainSignalItem(qint64 signalID, qint64 groupID, const std::vector<sSignalInfo>& signalList);
    void AddModelCopySignalItem(qint64 signalID, const std::vector<sSignalInfo>& signalList);
    void ModifyModelItem(qint64 itemID, const std::vector<sSignalGroupInfo>& groups,
                         const std::vector<sSignalInfo>& signalList);
    void DeleteModelEveryItemFromID(qint64 itemID);
    void DeleteGroupSigleItem(qint64 itemID, qint64 groupID);
    static bool GetGroupInfo(qint64 groupID, sSignalGroupInfo& group, const std::vector<sSignalGroupInfo>& groups);
    static bool GetSignalInfo(qint64 signalID, sSignalInfo& signal, const std::vector<sSignalInfo>& signalList);
    static qint64 GetItemID(const QStandardItem* item);
    void UpdateSignalData();

private:
    QStandardItem* newFolderItem(const QString& text, qint64 id, bool withKind) const;
    QStandardItem* newSignalItem(const sSignalInfo& signal, bool clip) const;
    void setSignalItem(QStandardItem* item, const sSignalInfo& signal, bool clip) const;

    std::unique_ptr<CSignalListMode> m_pModel;
    std::vector<sSignalInfo> m_vSignal;     // visible signals at the last build or update
    std::vector<sSignalGroupInfo> m_vGroup; // groups at the last build or update
};
