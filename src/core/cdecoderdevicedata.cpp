/*
 * Keeps decoder devices in the order they were added and finds them by id with a linear scan from
 * the front. If an id is present twice, the earlier entry answers the lookups and is the one
 * deleted.
 */
#include "core/cdecoderdevicedata.h"

#include <algorithm>

namespace {

auto deviceWithId(qint64 id)
{
    return [id](const sDecoderInfo& device) { return device.id == id; };
}

} // namespace

// Appends without looking for an entry with the same id.
void CDecoderDeviceData::addDeviceInfo(const sDecoderInfo& device)
{
    QMutexLocker lock(&m_mtx);
    m_vDeviceInfo.push_back(device);
}

void CDecoderDeviceData::deleteAllDeviceInfo()
{
    QMutexLocker lock(&m_mtx);
    m_vDeviceInfo.clear();
}

void CDecoderDeviceData::deleteDeviceInfo(qint64 id)
{
    QMutexLocker lock(&m_mtx);
    const auto it = std::find_if(m_vDeviceInfo.begin(), m_vDeviceInfo.end(), deviceWithId(id));
    if (it != m_vDeviceInfo.end())
        m_vDeviceInfo.erase(it);
}

std::vector<sDecoderInfo> CDecoderDeviceData::getDeviceInfoList() const
{
    QMutexLocker lock(&m_mtx);
    return m_vDeviceInfo;
}

// An unknown id yields a default-constructed sDecoderInfo. Asking deviceInfoIsExist first does not
// rule that out, as the lock is released between the two calls.
sDecoderInfo CDecoderDeviceData::getDefDeviceInfol(qint64 id) const
{
    QMutexLocker lock(&m_mtx);
    const auto it = std::find_if(m_vDeviceInfo.begin(), m_vDeviceInfo.end(), deviceWithId(id));
    return it == m_vDeviceInfo.end() ? sDecoderInfo() : *it;
}

bool CDecoderDeviceData::deviceInfoIsExist(qint64 id) const
{
    QMutexLocker lock(&m_mtx);
    return std::any_of(m_vDeviceInfo.begin(), m_vDeviceInfo.end(), deviceWithId(id));
}

QString CDecoderDeviceData::getDeviceName(qint64 id) const
{
    QMutexLocker lock(&m_mtx);
    const auto it = std::find_if(m_vDeviceInfo.begin(), m_vDeviceInfo.end(), deviceWithId(id));
    return it == m_vDeviceInfo.end() ? QString() : QString::fromStdString(it->name);
}
