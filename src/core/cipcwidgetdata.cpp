/*
 * Holds a working copy of the camera list and turns it into one page of table rows. A refresh
 * pushes the copy's check marks to the store and then takes a new snapshot; mark edits and
 * selection queries touch just the copy. One mutex guards the copy and the page size, while the
 * item model is filled with that mutex released.
 */
#include "core/cipcwidgetdata.h"

#include "core/cipcsignalsource.h"
#include "core/itemroles.h"
#include "core/pagedatarules.h"

#include <algorithm>

CIpcWidgetData::CIpcWidgetData()
    : m_pModel(std::make_unique<QStandardItemModel>())
{
    updateIpcData();
}

CIpcWidgetData::~CIpcWidgetData() = default;

// The marks go out before the copy comes in, because the assignment replaces the whole list and
// would drop marks the store has not been given. On the first call, from the constructor, the list
// is empty and nothing is written back.
void CIpcWidgetData::updateIpcData()
{
    CIpcSignalSource* store = CIpcSignalSource::getInstance();
    std::vector<sIPCInfo> marked;
    getDefIpcInfolList(marked);
    // The store has its own lock: it is called with this one released.
    for (const sIPCInfo& camera : marked)
        store->setIpcCheckState(camera.signalID, camera.check);
    const auto snapshot = store->getIpcSignalSrcList();
    QMutexLocker lock(&m_mtx);
    m_vIpcInfo = *snapshot;
}

bool CIpcWidgetData::updateModel(int page, const QString& filter)
{
    std::vector<sIPCInfo> rows;
    {
        QMutexLocker lock(&m_mtx);
        // Counts from 1, and just the cameras that pass both tests, so a hidden or filtered camera
        // takes no place on a page.
        qint64 number = 0;
        for (const sIPCInfo& camera : m_vIpcInfo) {
            if (!isShownRight(camera.right) || !pagedata::passesFilter(camera.name, filter))
                continue;
            if (pagedata::isOnPage(++number, page, _prePageCount))
                rows.push_back(camera);
        }
    }
    m_pModel->clear();
    for (const sIPCInfo& camera : rows) {
        auto* item = new QStandardItem(QString::fromStdString(camera.name));
        item->setData(QVariant::fromValue(camera), ItemIdRole);
        m_pModel->appendRow(item);
    }
    // False means no row landed on this page, for instance when no name passes the filter.
    return m_pModel->rowCount() > 0;
}

int CIpcWidgetData::GetIpcCount(const QString& filter) const
{
    QMutexLocker lock(&m_mtx);
    // Hidden cameras count too: the page count may include pages with fewer rows.
    return int(std::count_if(m_vIpcInfo.begin(), m_vIpcInfo.end(),
                             [&filter](const sIPCInfo& camera) { return pagedata::passesFilter(camera.name, filter); }));
}

int CIpcWidgetData::GetIpcCount() const
{
    QMutexLocker lock(&m_mtx);
    return int(m_vIpcInfo.size());
}

int CIpcWidgetData::GetPrePageCount() const
{
    QMutexLocker lock(&m_mtx);
    return _prePageCount;
}

void CIpcWidgetData::SetPrePageCount(int count)
{
    QMutexLocker lock(&m_mtx);
    _prePageCount = count;
}

void CIpcWidgetData::setIpcCheckState(qint64 signalID, bool check)
{
    QMutexLocker lock(&m_mtx);
    for (sIPCInfo& camera : m_vIpcInfo) {
        if (camera.signalID == signalID)
            camera.check = check;
    }
}

void CIpcWidgetData::setAllIpcCheckState(bool check)
{
    QMutexLocker lock(&m_mtx);
    for (sIPCInfo& camera : m_vIpcInfo)
        camera.check = check;
}

// Appends in list order; ids already in the vector stay.
void CIpcWidgetData::getSelectIpcID(std::vector<qint64>& ids) const
{
    QMutexLocker lock(&m_mtx);
    for (const sIPCInfo& camera : m_vIpcInfo) {
        if (camera.check)
            ids.push_back(camera.signalID);
    }
}

// An unknown id gives a default-constructed camera, with no separate sign of failure.
sIPCInfo CIpcWidgetData::getDefIpcInfol(qint64 signalID) const
{
    QMutexLocker lock(&m_mtx);
    for (const sIPCInfo& camera : m_vIpcInfo) {
        if (camera.signalID == signalID)
            return camera;
    }
    return sIPCInfo();
}

void CIpcWidgetData::getDefIpcInfolList(std::vector<sIPCInfo>& list) const
{
    QMutexLocker lock(&m_mtx);
    list = m_vIpcInfo;
}
