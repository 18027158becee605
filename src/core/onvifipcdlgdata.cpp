/*
 * Tracks discovered camera addresses from the scan through login to the record that adds one as a
 * signal. Scan replies create entries by address, login replies fill in their details or state,
 * UpdateOnvifModel shows one page of them, and GetAddToProxyOnvifIpcInfo turns a logged-in entry
 * into a new record. Entries, handed-out names and page size share one mutex. The model is changed
 * outside it, on the thread that shows it.
 */
#include "core/onvifipcdlgdata.h"

#include "core/cipcsignalsource.h"
#include "core/itemroles.h"
#include "core/pagedatarules.h"
#include "idgen/idgenerator.h"

#include <algorithm>

OnvifIpcDlgData::OnvifIpcDlgData()
    : _onvifModel(std::make_unique<QStandardItemModel>())
{
}

OnvifIpcDlgData::~OnvifIpcDlgData() = default;

void OnvifIpcDlgData::ClearOnvifIpcData()
{
    QMutexLocker lock(&m_mutex);
    _vOnvifIpc.clear();
}

// Touches no member, so it runs without the lock. Each new entry joins the list that the next
// address is checked against, so an address repeated in ips is added once.
std::vector<sOnvifIpcInfo> OnvifIpcDlgData::withNewAddresses(std::vector<sOnvifIpcInfo> list,
                                                             const std::vector<std::string>& ips)
{
    const CIpcSignalSource* store = CIpcSignalSource::getInstance();
    for (const std::string& ip : ips) {
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [&ip](const sOnvifIpcInfo& entry) { return entry.ip == ip; });
        // Cameras added by URL are offered again; ONVIF cameras of the store are not.
        if (listed || store->OnvifipcIsExist(ip))
            continue;
        sOnvifIpcInfo entry;
        entry.ip = ip;
        entry.state = e_no_add;
        list.push_back(entry);
    }
    return list;
}

void OnvifIpcDlgData::UpdateOnvifIpcIp(const std::vector<std::string>& ips)
{
    const std::vector<sOnvifIpcInfo> list = withNewAddresses(getOnvifIpcList(), ips);
    QMutexLocker lock(&m_mutex);
    _vOnvifIpc = list;
}

void OnvifIpcDlgData::replaceOnvifIpcIp(const std::vector<std::string>& ips)
{
    // Starts from an empty list, so states and login details from the scan before are dropped.
    std::vector<sOnvifIpcInfo> list = withNewAddresses({}, ips);
    QMutexLocker lock(&m_mutex);
    _vOnvifIpc.swap(list);
}

// Overwrites the whole entry, its state included; an address that is not listed is ignored, never
// added.
void OnvifIpcDlgData::UpdateOnvifIpcData(const sOnvifIpcInfo& info)
{
    QMutexLocker lock(&m_mutex);
    for (sOnvifIpcInfo& entry : _vOnvifIpc) {
        if (entry.ip == info.ip) {
            entry = info;
            return;
        }
    }
}

void OnvifIpcDlgData::SetOnvifIpcState(const std::string& ip, EOnvifIpcState state)
{
    QMutexLocker lock(&m_mutex);
    for (sOnvifIpcInfo& entry : _vOnvifIpc) {
        if (entry.ip == ip) {
            entry.state = state;
            return;
        }
    }
}

bool OnvifIpcDlgData::IsExistIp(const std::string& ip) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(_vOnvifIpc.begin(), _vOnvifIpc.end(),
                       [&ip](const sOnvifIpcInfo& entry) { return entry.ip == ip; });
}

bool OnvifIpcDlgData::UpdateOnvifModel(int page)
{
    std::vector<sOnvifIpcInfo> rows;
    {
        QMutexLocker lock(&m_mutex);
        // Entries are numbered from 0 here: entry k is on page p when (p-1)n <= k < pn.
        for (size_t k = 0; k < _vOnvifIpc.size(); ++k) {
            // isOnPage counts from 1, hence k + 1. With two entries per page, k = 2 is the third
            // entry and lands on page 2.
            if (pagedata::isOnPage(qint64(k) + 1, page, _prePageCount))
                rows.push_back(_vOnvifIpc[k]);
        }
    }
    _onvifModel->clear();
    // Every page opens with this row of id -1, even when the list is empty, so the model has one
    // row more than the page has cameras.
    sIPCInfo placeholder;
    placeholder.signalID = -1;
    auto* first = new QStandardItem;
    first->setData(QVariant::fromValue(placeholder), ItemIdRole);
    _onvifModel->appendRow(first);
    // In these rows signalID is only the position on the page, starting at 1 again on each page;
    // it is not an id of the store.
    qint64 row = 1;
    for (const sOnvifIpcInfo& entry : rows) {
        sIPCInfo camera;
        camera.signalID = row++;
        camera.ip = entry.ip;
        camera.subStreamUrl = entry.rtspUrl2;
        camera.state = entry.state;
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue(camera), ItemIdRole);
        _onvifModel->appendRow(item);
    }
    return true;
}

// The caller must hold m_mutex, which guards m_givenNames.
QString OnvifIpcDlgData::defaultNameLocked(const std::vector<sIPCInfo>& stored) const
{
    return pagedata::firstFreeName(QStringLiteral("ONVIF_IPC"), [this, &stored](const QString& name) {
        // The store is not refreshed during a run: names given in it count as taken.
        const std::string text = name.toStdString();
        return m_givenNames.contains(name)
               || std::any_of(stored.begin(), stored.end(), [&text](const sIPCInfo& c) { return c.name == text; });
    });
}

// Only looks: the name is not reserved, so a second call can return the same one.
QString OnvifIpcDlgData::GetDefaultName() const
{
    // Fetched before locking, so m_mutex is not held during the call into the store.
    const auto stored = CIpcSignalSource::getInstance()->getIpcSignalSrcList();
    QMutexLocker lock(&m_mutex);
    return defaultNameLocked(*stored);
}

bool OnvifIpcDlgData::GetAddToProxyOnvifIpcInfo(const std::string& ip, sIPCInfo& out)
{
    if (ip.empty())
        return false;
    const auto stored = CIpcSignalSource::getInstance()->getIpcSignalSrcList();
    QMutexLocker lock(&m_mutex);
    // The entry needs an accepted password and a main stream address; one that was only scanned is
    // refused.
    const auto it = std::find_if(_vOnvifIpc.begin(), _vOnvifIpc.end(), [&ip](const sOnvifIpcInfo& entry) {
        return entry.state == e_psw_right && entry.ip == ip && !entry.rtspUrl1.empty();
    });
    if (it == _vOnvifIpc.end())
        return false;
    const QString name = defaultNameLocked(*stored);
    // Recorded at once so that the next camera gets another name, even before the store knows this
    // one. ClearOnvifIpcData does not forget these names.
    m_givenNames.append(name);
    // Id and name are taken only after all checks, so a refused call uses up neither. Fields not
    // set here keep the caller's values.
    out.signalID = NextId();
    out.ip = ip;
    out.name = name.toStdString();
    out.mainStreamUrl = it->rtspUrl1;
    out.subStreamUrl = it->rtspUrl2;
    out.protocolType = "onvif";
    out.manufactor = it->manufacturer;
    out.model = it->model;
    return true;
}

int OnvifIpcDlgData::GetIpcCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(_vOnvifIpc.size());
}

void OnvifIpcDlgData::SetPrePageCount(int count)
{
    QMutexLocker lock(&m_mutex);
    _prePageCount = count;
}

bool OnvifIpcDlgData::GetIpcAddState(const std::string& ip) const
{
    return CIpcSignalSource::getInstance()->OnvifipcIsExist(ip);
}

std::vector<sOnvifIpcInfo> OnvifIpcDlgData::getOnvifIpcList() const
{
    QMutexLocker lock(&m_mutex);
    return _vOnvifIpc;
}
