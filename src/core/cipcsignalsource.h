#pragma once
// The process-wide store of IP cameras, filled from the camera list reply
// (11003) on the socket thread and read everywhere; it also keeps the page's
// check marks and the id of the camera the operator edited last, whose
// preview has not been reopened yet.
//
// Threads (doc/threading.md): one lock; the list is an immutable snapshot
// that a refill replaces as a whole. Kept in the program's name order
// (stable).

#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cprotocoldata.h"
#include "snapshot.h"

class CIpcSignalSource
{
public:
    using IpcSnapshot = Snapshot<sIPCInfo>;

    static CIpcSignalSource* getInstance();

    // Camera equality is sIPCInfo::operator== (identity and streams only).
    bool ipcSignalHasChange(const std::vector<sIPCInfo>& list) const;
    bool ipcSignalIsChange(const sIPCInfo& camera) const;
    // Replaces the list with `list` sorted, in one step, when
    // ipcSignalHasChange(list); otherwise keeps list, order and check marks.
    // True when it replaced. The camera observer passes the reply's cameras
    // from the last to the first, so equal names stand in reverse reply order.
    bool refill(const std::vector<sIPCInfo>& list);

    // Single steps, each one locked swap; a reply is stored with refill().
    void deleteAllIpcSignalSrc();
    void addIpcSignalSrc(const sIPCInfo& camera);
    void SortIpcSignal();

    // Reading (any thread).
    IpcSnapshot getIpcSignalSrcList() const;
    IpcSnapshot GetIpcInfo() const;
    bool getDefIpcSignal(qint64 id, sIPCInfo& out) const;
    QString getIpcSignalName(qint64 id) const;
    QString GetIpcSignalType(qint64 id) const;
    // A stored camera counts as online; its isOnline field is not consulted.
    bool getIpcSignalIsOnline(qint64 id) const;
    bool ipcSignalIsExist(qint64 id) const;
    bool OnvifipcIsExist(const std::string& ip) const;
    bool IpcNameIsExist(const std::string& name) const;
    std::string GetMainStreamURL(qint64 id) const;
    std::string GetSubStreamURL(qint64 id) const;
    // Appends; the vector is not cleared first.
    void GetAllIpcSubStream(std::vector<std::string>& IPCUrlList) const;

    // Client-side state.
    void setIpcCheckState(qint64 id, bool select);
    void setDefIpcInfol(qint64 id);
    void getIpcChangeInfo(qint64& id) const;
    void initIpcChangeInfo();
    // True, and the marker reset, when the marker names `id`: the read and the
    // reset in one locked step, so a newer edit is never reset unseen.
    bool takeIpcChangeInfo(qint64 id);

private:
    CIpcSignalSource();

    template<class Edit>
    void editCameras(Edit&& edit);

    mutable std::mutex m_mtx; // std::mutex: ThreadSanitizer sees its ordering
    std::shared_ptr<const std::vector<sIPCInfo>> m_vIpcSignalSrc;
    qint64 _IpcChangeID = -1;
};
