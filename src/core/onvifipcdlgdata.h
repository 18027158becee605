#pragma once
// The ONVIF discovery dialog: the addresses a scan found, each with its add
// state and, after a login, the camera's details; paged rows; the record that
// adds a found camera as a signal.
//
// Scan and login replies are written by OnvifIpcObserver on the socket
// thread and read by the dialog on the GUI thread: one lock, copies out.

#include "cprotocoldata.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class OnvifIpcDlgData
{
public:
    OnvifIpcDlgData();
    ~OnvifIpcDlgData();
    OnvifIpcDlgData(const OnvifIpcDlgData&) = delete;
    OnvifIpcDlgData& operator=(const OnvifIpcDlgData&) = delete;

    void ClearOnvifIpcData();
    // Appends each new address, except those of ONVIF cameras already stored.
    void UpdateOnvifIpcIp(const std::vector<std::string>& ips);
    // A scan reply: the list cleared and filled in one step.
    void replaceOnvifIpcIp(const std::vector<std::string>& ips);
    void UpdateOnvifIpcData(const sOnvifIpcInfo& info);
    void SetOnvifIpcState(const std::string& ip, EOnvifIpcState state);
    bool IsExistIp(const std::string& ip) const;
    bool UpdateOnvifModel(int page);
    // The record that adds a found camera whose login succeeded; it takes a
    // new id and the next default name.
    bool GetAddToProxyOnvifIpcInfo(const std::string& ip, sIPCInfo& out);
    // "ONVIF_IPC" and a counter of at least three digits: the first one that
    // neither a stored camera nor a camera named in this dialog's run has.
    QString GetDefaultName() const;
    int GetIpcCount() const;
    void SetPrePageCount(int count);
    bool GetIpcAddState(const std::string& ip) const;
    std::vector<sOnvifIpcInfo> getOnvifIpcList() const;

    QStandardItemModel* getModel() const { return _onvifModel.get(); }

private:
    QString defaultNameLocked(const std::vector<sIPCInfo>& stored) const;
    static std::vector<sOnvifIpcInfo> withNewAddresses(std::vector<sOnvifIpcInfo> list,
                                                       const std::vector<std::string>& ips);

    mutable QMutex m_mutex;
    std::vector<sOnvifIpcInfo> _vOnvifIpc;
    QStringList m_givenNames; // names handed out for adding during this run
    std::unique_ptr<QStandardItemModel> _onvifModel;
    int _prePageCount = 1;
};
