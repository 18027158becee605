/*
 * Holds the camera list as an immutable vector behind a shared pointer: readers work on a snapshot
 * without the lock while writers put a new vector in its place. A whole list goes through refill,
 * which checks ids, sorts by name and swaps only on a difference; single edits go through
 * editCameras. Look-ups by id scan one snapshot and give false or an empty text for an unknown
 * camera. The same mutex also guards one separate camera id, set by one call and taken by another.
 */
#include "cipcsignalsource.h"

#include "listdiff.h"
#include "listids.h"
#include "cnameorder.h"

#include <algorithm>

namespace {

using CameraList = std::vector<sIPCInfo>;

// The result points into the list, so callers keep their snapshot in a local variable for as long
// as they use it.
const sIPCInfo* findCamera(const CameraList& list, qint64 id)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [id](const sIPCInfo& c) { return c.signalID == id; });
    return it == list.end() ? nullptr : &*it;
}

void sortCameras(CameraList& list)
{
    // Stable, so cameras that compare equal by name keep the order in which they came.
    std::stable_sort(list.begin(), list.end(),
                     [](const sIPCInfo& a, const sIPCInfo& b) { return CompareByname(a.name, b.name); });
}

bool cameraChanged(const sIPCInfo& camera, const CameraList& stored)
{
    const sIPCInfo* found = findCamera(stored, camera.signalID);
    return !found || *found != camera;
}

// The id rules of listids.h: no camera with an id that names nothing, none twice.
CameraList validCameras(const CameraList& list)
{
    CameraList valid = list;
    listids::keepFirstValid(valid, [](const sIPCInfo& c) { return c.signalID; });
    return valid;
}

// Expects a list that went through validCameras; otherwise entries that refill drops would be
// reported as a change every time.
bool camerasDiffer(const CameraList& validList, const CameraList& stored)
{
    return listDiffers(validList, stored, [](const sIPCInfo& c) { return c.signalID; });
}

} // namespace

CIpcSignalSource* CIpcSignalSource::getInstance()
{
    // Left alive at exit, so a thread still running then can go on using it.
    static CIpcSignalSource* instance = new CIpcSignalSource; // never destroyed
    return instance;
}

// Starts with an empty list instead of a null pointer, because readers and editCameras dereference
// it without a test.
CIpcSignalSource::CIpcSignalSource()
    : m_vIpcSignalSrc(std::make_shared<const CameraList>())
{
}

// The edit runs on a copy with the mutex held, so it must not call back into this store. Snapshots
// already handed out keep the old vector.
template<class Edit>
void CIpcSignalSource::editCameras(Edit&& edit)
{
    std::lock_guard<std::mutex> locker(m_mtx);
    auto copy = std::make_shared<CameraList>(*m_vIpcSignalSrc);
    edit(*copy);
    m_vIpcSignalSrc = std::move(copy);
}

bool CIpcSignalSource::ipcSignalHasChange(const std::vector<sIPCInfo>& list) const
{
    const IpcSnapshot stored = getIpcSignalSrcList();
    return camerasDiffer(validCameras(list), *stored);
}

bool CIpcSignalSource::ipcSignalIsChange(const sIPCInfo& camera) const
{
    const IpcSnapshot stored = getIpcSignalSrcList();
    return cameraChanged(camera, *stored);
}

bool CIpcSignalSource::refill(const std::vector<sIPCInfo>& list)
{
    auto sorted = std::make_shared<CameraList>(validCameras(list));
    sortCameras(*sorted);
    // Comparison and swap share one lock, so no other writer can come between them; the costly
    // copy and sort are done before.
    std::lock_guard<std::mutex> locker(m_mtx);
    if (!camerasDiffer(*sorted, *m_vIpcSignalSrc))
        return false;
    m_vIpcSignalSrc = std::move(sorted);
    return true;
}

void CIpcSignalSource::deleteAllIpcSignalSrc()
{
    editCameras([](CameraList& list) { list.clear(); });
}

void CIpcSignalSource::addIpcSignalSrc(const sIPCInfo& camera)
{
    // Appends the camera as given, with no id check and no sorting, so SortIpcSignal belongs after
    // a run of adds.
    editCameras([&camera](CameraList& list) { list.push_back(camera); });
}

void CIpcSignalSource::SortIpcSignal()
{
    editCameras(sortCameras);
}

CIpcSignalSource::IpcSnapshot CIpcSignalSource::getIpcSignalSrcList() const
{
    std::lock_guard<std::mutex> locker(m_mtx);
    return IpcSnapshot(m_vIpcSignalSrc);
}

CIpcSignalSource::IpcSnapshot CIpcSignalSource::GetIpcInfo() const
{
    return getIpcSignalSrcList();
}

bool CIpcSignalSource::getDefIpcSignal(qint64 id, sIPCInfo& out) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    const sIPCInfo* found = findCamera(*list, id);
    if (!found)
        return false;
    // Written only on success; for an unknown id the caller's record stays as it was.
    out = *found;
    return true;
}

QString CIpcSignalSource::getIpcSignalName(qint64 id) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    const sIPCInfo* found = findCamera(*list, id);
    return found ? QString::fromStdString(found->name) : QString();
}

QString CIpcSignalSource::GetIpcSignalType(qint64 id) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    const sIPCInfo* found = findCamera(*list, id);
    return found ? QString::fromStdString(found->protocolType) : QString();
}

bool CIpcSignalSource::getIpcSignalIsOnline(qint64 id) const
{
    return ipcSignalIsExist(id);
}

bool CIpcSignalSource::ipcSignalIsExist(qint64 id) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    return findCamera(*list, id) != nullptr;
}

bool CIpcSignalSource::OnvifipcIsExist(const std::string& ip) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    return std::any_of(list->begin(), list->end(), [&ip](const sIPCInfo& c) {
        // Both must match: a camera at the same address with another protocol does not count.
        return c.ip == ip && c.protocolType == "onvif";
    });
}

bool CIpcSignalSource::IpcNameIsExist(const std::string& name) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    return std::any_of(list->begin(), list->end(), [&name](const sIPCInfo& c) { return c.name == name; });
}

std::string CIpcSignalSource::GetMainStreamURL(qint64 id) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    const sIPCInfo* found = findCamera(*list, id);
    return found ? found->mainStreamUrl : std::string();
}

std::string CIpcSignalSource::GetSubStreamURL(qint64 id) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    const sIPCInfo* found = findCamera(*list, id);
    return found ? found->subStreamUrl : std::string();
}

// Appends to what the caller's vector already holds, in list order, and includes cameras whose URL
// is empty.
void CIpcSignalSource::GetAllIpcSubStream(std::vector<std::string>& IPCUrlList) const
{
    const IpcSnapshot list = getIpcSignalSrcList();
    for (const sIPCInfo& c : *list)
        IPCUrlList.push_back(c.subStreamUrl);
}

void CIpcSignalSource::setIpcCheckState(qint64 id, bool select)
{
    editCameras([id, select](CameraList& list) {
        for (sIPCInfo& c : list) {
            if (c.signalID == id)
                c.check = select;
        }
    });
}

void CIpcSignalSource::setDefIpcInfol(qint64 id)
{
    std::lock_guard<std::mutex> locker(m_mtx);
    // There is one slot, so a second id overwrites one not yet taken.
    _IpcChangeID = id;
}

void CIpcSignalSource::getIpcChangeInfo(qint64& id) const
{
    std::lock_guard<std::mutex> locker(m_mtx);
    id = _IpcChangeID;
}

void CIpcSignalSource::initIpcChangeInfo()
{
    std::lock_guard<std::mutex> locker(m_mtx);
    _IpcChangeID = -1;
}

bool CIpcSignalSource::takeIpcChangeInfo(qint64 id)
{
    std::lock_guard<std::mutex> locker(m_mtx);
    // Test and reset happen under one lock, so an id is taken once. After setDefIpcInfol(7),
    // asking for 5 gives false and leaves 7 in place, asking for 7 gives true, and asking for 7
    // again gives false.
    if (_IpcChangeID != id)
        return false;
    _IpcChangeID = -1;
    return true;
}
