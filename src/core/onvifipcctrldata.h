#pragma once
// The camera pan-tilt-zoom page: the PTZ-capable cameras that the last scan
// found reachable, the camera being steered and its account.
//
// The scan reply is written by OnvifIpcObserver on the socket thread and
// read by the page on the GUI thread: one lock, copies out.

#include "cprotocoldata.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class OnvifIpcCtrlData
{
public:
    OnvifIpcCtrlData();
    ~OnvifIpcCtrlData();
    OnvifIpcCtrlData(const OnvifIpcCtrlData&) = delete;
    OnvifIpcCtrlData& operator=(const OnvifIpcCtrlData&) = delete;

    void ClearOnvifIpcData();
    // The cameras of the store that support PTZ, are not hidden and answered the scan.
    void UpdateOnvifIpcIp(const std::vector<std::string>& ips);
    bool UpdateOnvifModel(const QString& filter);
    qint64 GetCurIpcId() const;
    void SetCurIpcId(qint64 id);
    void GetCurAccountInfo(sAccountPsw& account) const;
    void UpdateCurAccountInfo(const sAccountPsw& account);
    QString GetCurIpcName() const;
    void GetCurIpcInfo(sIPCInfo& info) const;
    std::vector<sIPCInfo> getOnvifIpcList() const;

    QStandardItemModel* getModel() const { return _onvifModel.get(); }

private:
    const sIPCInfo* currentLocked() const;

    mutable QMutex m_mutex;
    qint64 _curIpcID = -1;
    std::vector<sIPCInfo> _vOnvifIpc;
    std::unique_ptr<QStandardItemModel> _onvifModel;
};
