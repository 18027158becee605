#pragma once
// The KVM-binding page: named KVM groups, each a grid of cells with one
// input signal or camera bound to each cell, and a draggable list of signals
// and cameras. Edits stay here until the page saves a group.
//
// A 13030 reply is written by CKvmBindObserver on the socket thread; the page
// reads and edits on the GUI thread: one lock, copies out. Models belong to
// the GUI thread.

#include "core/cnodemode.h"
#include "cprotocoldata.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CKvmBindWidgetData
{
public:
    CKvmBindWidgetData();
    ~CKvmBindWidgetData();
    CKvmBindWidgetData(const CKvmBindWidgetData&) = delete;
    CKvmBindWidgetData& operator=(const CKvmBindWidgetData&) = delete;

    void deleteKvmAllInfo();
    void addKvmInfo(const sKvmInfo& kvm);
    // A 13030 reply: every group replaced in one step (unsaved edits too).
    void replaceKvmInfo(const std::vector<sKvmInfo>& groups);
    void updateKvmListModel();
    bool updateNodeModel(const QString& filter);
    qint64 getCurKvmID() const;
    void setCurKvmID(qint64 kvmID);

    // Grid edits.
    void setKvmLayout(qint64 kvmID, int rowCount, int colCount);
    void clearCurKvmAllNode(qint64 kvmID);
    void transferNode(int index, qint64 newNodeID);
    void deleteCurBindNode(int index);
    void deleteKvm(qint64 kvmID);

    void getDefKvmInfo(qint64 kvmID, sKvmInfo& kvm) const;
    void getDefKvmBindInfo(qint64 kvmID, int index, sKvmBindInfo& cell) const;
    std::vector<sKvmInfo> getKvmAllInfo() const;
    QStringList getKvmNameList() const;
    QString getKvmName(qint64 kvmID) const;
    static QString getNodeName(qint64 nodeID);

    QStandardItemModel* getKvmModel() const { return m_pKvmModel.get(); }
    CNodeMode* getNodeModel() const { return m_pNodeModel.get(); }

private:
    void deleteCellsLocked(int index);

    mutable QMutex m_mutex;
    qint64 m_curKvmID = -1;
    std::vector<sKvmInfo> vKvmSigSrcGroup;
    std::unique_ptr<QStandardItemModel> m_pKvmModel;
    std::unique_ptr<CNodeMode> m_pNodeModel;
};
