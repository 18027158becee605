/*
 * Keeps the cameras matched by the last scan and answers questions about the one picked by id.
 * UpdateOnvifIpcIp replaces the list from the camera store, SetCurIpcId picks a camera, and the
 * getters look that id up again at each call. The list and the id share one mutex, but the item
 * model is used outside it and must stay on the thread of its views.
 */
#include "core/onvifipcctrldata.h"

#include "core/cipcsignalsource.h"
#include "core/itemroles.h"
#include "core/pagedatarules.h"

#include <algorithm>

OnvifIpcCtrlData::OnvifIpcCtrlData()
    : _onvifModel(std::make_unique<QStandardItemModel>())
{
}

OnvifIpcCtrlData::~OnvifIpcCtrlData() = default;

void OnvifIpcCtrlData::ClearOnvifIpcData()
{
    QMutexLocker lock(&m_mutex);
    _vOnvifIpc.clear();
}

void OnvifIpcCtrlData::UpdateOnvifIpcIp(const std::vector<std::string>& ips)
{
    // Collected without the lock and swapped in whole, so a reader gets either the old list or the
    // new one.
    std::vector<sIPCInfo> found;
    for (const sIPCInfo& camera : CIpcSignalSource::getInstance()->getIpcSignalSrcList()) {
        if (camera.isSupportPTZ && isShownRight(camera.right)
            && std::find(ips.begin(), ips.end(), camera.ip) != ips.end())
            found.push_back(camera);
    }
    QMutexLocker lock(&m_mutex);
    _vOnvifIpc.swap(found);
}

bool OnvifIpcCtrlData::UpdateOnvifModel(const QString& filter)
{
    // Works on a copy, so the lock is free again before the model changes and notifies its views.
    const std::vector<sIPCInfo> cameras = getOnvifIpcList();
    _onvifModel->clear();
    for (const sIPCInfo& camera : cameras) {
        // A match on either the name or the address is enough.
        if (!pagedata::passesFilter(camera.name, filter) && !pagedata::passesFilter(camera.ip, filter))
            continue;
        sListInfo info = pagedata::listInfo(camera.signalID, camera.name);
        info.itemIP = camera.ip;
        auto* item = new QStandardItem(QString::fromStdString(camera.name));
        item->setData(QVariant::fromValue(info), ItemIdRole);
        _onvifModel->appendRow(item);
    }
    return _onvifModel->rowCount() > 0;
}

qint64 OnvifIpcCtrlData::GetCurIpcId() const
{
    QMutexLocker lock(&m_mutex);
    return _curIpcID;
}

void OnvifIpcCtrlData::SetCurIpcId(qint64 id)
{
    QMutexLocker lock(&m_mutex);
    _curIpcID = id;
}

// The caller must hold m_mutex for as long as it uses the result, which points into _vOnvifIpc.
// Null when no entry has the current id, for example after the list was cleared.
const sIPCInfo* OnvifIpcCtrlData::currentLocked() const
{
    const auto it = std::find_if(_vOnvifIpc.begin(), _vOnvifIpc.end(),
                                 [this](const sIPCInfo& camera) { return camera.signalID == _curIpcID; });
    return it == _vOnvifIpc.end() ? nullptr : &*it;
}

// Leaves account as it was when the current camera is not in the list.
void OnvifIpcCtrlData::GetCurAccountInfo(sAccountPsw& account) const
{
    QMutexLocker lock(&m_mutex);
    if (const sIPCInfo* camera = currentLocked()) {
        account.ip = camera->ip;
        account.username = camera->userName;
        account.password = camera->password;
    }
}

// Changes only the entry held here; the next UpdateOnvifIpcIp replaces it with the store's record.
// The address in account is ignored.
void OnvifIpcCtrlData::UpdateCurAccountInfo(const sAccountPsw& account)
{
    QMutexLocker lock(&m_mutex);
    for (sIPCInfo& camera : _vOnvifIpc) {
        if (camera.signalID == _curIpcID) {
            camera.userName = account.username;
            camera.password = account.password;
            return;
        }
    }
}

QString OnvifIpcCtrlData::GetCurIpcName() const
{
    QMutexLocker lock(&m_mutex);
    const sIPCInfo* camera = currentLocked();
    return camera ? QString::fromStdString(camera->name) : QString();
}

// As with the account, info is left untouched when there is no current camera.
void OnvifIpcCtrlData::GetCurIpcInfo(sIPCInfo& info) const
{
    QMutexLocker lock(&m_mutex);
    if (const sIPCInfo* camera = currentLocked())
        info = *camera;
}

std::vector<sIPCInfo> OnvifIpcCtrlData::getOnvifIpcList() const
{
    QMutexLocker lock(&m_mutex);
    return _vOnvifIpc;
}
