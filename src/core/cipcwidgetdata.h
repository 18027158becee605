#pragma once
// The IP-camera settings page's paged table: a working copy of the camera
// store with the operator's check marks, one page of rows at a time,
// filtered by name. GUI thread; it copies the store's snapshot.

#include "cprotocoldata.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QString>

#include <memory>
#include <vector>

class CIpcWidgetData
{
public:
    CIpcWidgetData();
    ~CIpcWidgetData();
    CIpcWidgetData(const CIpcWidgetData&) = delete;
    CIpcWidgetData& operator=(const CIpcWidgetData&) = delete;

    // Writes the check marks back to the store, then copies the store.
    void updateIpcData();
    bool updateModel(int page, const QString& filter);
    int GetIpcCount(const QString& filter) const;
    int GetIpcCount() const;
    int GetPrePageCount() const;
    void SetPrePageCount(int count);
    void setIpcCheckState(qint64 signalID, bool check);
    void setAllIpcCheckState(bool check);
    void getSelectIpcID(std::vector<qint64>& ids) const;
    sIPCInfo getDefIpcInfol(qint64 signalID) const;
    void getDefIpcInfolList(std::vector<sIPCInfo>& list) const;

    QStandardItemModel* getModel() const { return m_pModel.get(); }

private:
    std::vector<sIPCInfo> m_vIpcInfo;
    mutable QMutex m_mtx;
    std::unique_ptr<QStandardItemModel> m_pModel;
    int _prePageCount = 20;
};
