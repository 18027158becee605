/*
 * Keeps the KVM groups with their cells in memory, edits them there and fills two item models from
 * them and from the signal and camera stores. Group edits look the group up by id under one mutex
 * and do nothing when it is absent. Some edits take the id as an argument, while binding or
 * removing a single cell works on the group chosen with setCurKvmID. Readers get copies, so the
 * models are built without the lock.
 */
#include "core/ckvmbindwidgetdata.h"

#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "core/pagedatarules.h"
#include "utils.h"

#include <algorithm>
#include <memory>

namespace {

// Captures the id by value, so the returned predicate stays valid after this function ends.
auto groupWithId(qint64 kvmID)
{
    return [kvmID](const sKvmInfo& kvm) { return kvm.kvmID == kvmID; };
}

} // namespace

CKvmBindWidgetData::CKvmBindWidgetData()
    : m_pKvmModel(std::make_unique<QStandardItemModel>())
    , m_pNodeModel(std::make_unique<CNodeMode>())
{
}

CKvmBindWidgetData::~CKvmBindWidgetData() = default;

void CKvmBindWidgetData::deleteKvmAllInfo()
{
    QMutexLocker lock(&m_mutex);
    vKvmSigSrcGroup.clear();
}

void CKvmBindWidgetData::addKvmInfo(const sKvmInfo& kvm)
{
    QMutexLocker lock(&m_mutex);
    vKvmSigSrcGroup.push_back(kvm);
}

// The current group id is left as it is. If the new list lacks that group, transferNode and
// deleteCurBindNode change nothing until another id is set.
void CKvmBindWidgetData::replaceKvmInfo(const std::vector<sKvmInfo>& groups)
{
    QMutexLocker lock(&m_mutex);
    vKvmSigSrcGroup = groups;
}

// Works from a copy: getKvmAllInfo takes the mutex itself, and QMutex is not recursive by default,
// so this must not be called with the lock held.
void CKvmBindWidgetData::updateKvmListModel()
{
    const std::vector<sKvmInfo> groups = getKvmAllInfo();
    m_pKvmModel->clear();
    for (const sKvmInfo& kvm : groups) {
        m_pKvmModel->appendRow(
            pagedata::newListItem(QString::fromStdString(kvm.name), pagedata::listInfo(kvm.kvmID, kvm.name), false));
    }
}

bool CKvmBindWidgetData::updateNodeModel(const QString& filter)
{
    m_pNodeModel->clear();
    // The prototype only serves as a pattern for the rows and never enters the model, so the
    // unique_ptr has to free it.
    const std::unique_ptr<QStandardItem> prototype(pagedata::newListItem(QString(), sListInfo(), true));
    QList<QStandardItem*> rows;
    for (const sSignalInfo& signal : CSignalSource::getInstance()->getAllSignal()) {
        if (signal.sourceID != 0 || !isShownRight(signal.right) || !pagedata::passesFilter(signal.signalName, filter))
            continue;
        sListInfo info = pagedata::listInfo(signal.signalID, signal.signalName);
        // Input signals carry an image path in itemtype; the camera rows below are built without
        // one.
        info.itemtype = getSignalImageURL(signal).toStdString();
        rows.append(pagedata::listItemFrom(*prototype, QString::fromStdString(signal.signalName), info));
    }
    for (const sIPCInfo& camera : CIpcSignalSource::getInstance()->getIpcSignalSrcList()) {
        if (!isShownRight(camera.right) || !pagedata::passesFilter(camera.name, filter))
            continue;
        rows.append(pagedata::listItemFrom(*prototype, QString::fromStdString(camera.name),
                                           pagedata::listInfo(camera.signalID, camera.name)));
    }
    pagedata::appendRows(*m_pNodeModel, rows);
    return m_pNodeModel->rowCount() > 0;
}

qint64 CKvmBindWidgetData::getCurKvmID() const
{
    QMutexLocker lock(&m_mutex);
    return m_curKvmID;
}

void CKvmBindWidgetData::setCurKvmID(qint64 kvmID)
{
    QMutexLocker lock(&m_mutex);
    m_curKvmID = kvmID;
}

// Starts the grid afresh, so earlier bindings in the group are lost. Cells get indexes from 0 in
// one run: 2 rows by 3 columns give 0 to 5, each with signal 0, meaning unbound. A zero count
// leaves no cells.
void CKvmBindWidgetData::setKvmLayout(qint64 kvmID, int rowCount, int colCount)
{
    if (kvmID < 1)
        return;
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vKvmSigSrcGroup.begin(), vKvmSigSrcGroup.end(), groupWithId(kvmID));
    if (it == vKvmSigSrcGroup.end())
        return;
    it->row = rowCount;
    it->column = colCount;
    it->vKvmBindInfo.clear();
    for (int index = 0; index < rowCount * colCount; ++index)
        it->vKvmBindInfo.push_back(sKvmBindInfo{0, index});
}

void CKvmBindWidgetData::clearCurKvmAllNode(qint64 kvmID)
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vKvmSigSrcGroup.begin(), vKvmSigSrcGroup.end(), groupWithId(kvmID));
    if (it == vKvmSigSrcGroup.end())
        return;
    // Cells keep their place and index, so the grid keeps its shape; deleteCellsLocked by contrast
    // takes the cell out.
    for (sKvmBindInfo& cell : it->vKvmBindInfo) {
        if (cell.signalID > 0)
            cell.signalID = 0;
    }
}

// The caller must hold m_mutex. Erasing does not renumber: removing index 1 from cells 0, 1, 2
// leaves 0 and 2, so a cell must be found by its index field and not by its position in the
// vector.
void CKvmBindWidgetData::deleteCellsLocked(int index)
{
    for (sKvmInfo& kvm : vKvmSigSrcGroup) {
        if (kvm.kvmID != m_curKvmID)
            continue;
        auto& cells = kvm.vKvmBindInfo;
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [index](const sKvmBindInfo& cell) { return cell.index == index; }),
                    cells.end());
    }
}

void CKvmBindWidgetData::deleteCurBindNode(int index)
{
    QMutexLocker lock(&m_mutex);
    deleteCellsLocked(index);
}

// Removing first keeps one cell per index; otherwise getDefKvmBindInfo would find the old binding
// before the new one. The new cell goes to the end, so rebinding index 1 of 0, 1, 2 gives the
// order 0, 2, 1.
void CKvmBindWidgetData::transferNode(int index, qint64 newNodeID)
{
    QMutexLocker lock(&m_mutex);
    deleteCellsLocked(index);
    const auto it = std::find_if(vKvmSigSrcGroup.begin(), vKvmSigSrcGroup.end(), groupWithId(m_curKvmID));
    if (it != vKvmSigSrcGroup.end())
        it->vKvmBindInfo.push_back(sKvmBindInfo{newNodeID, index});
}

void CKvmBindWidgetData::deleteKvm(qint64 kvmID)
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vKvmSigSrcGroup.begin(), vKvmSigSrcGroup.end(), groupWithId(kvmID));
    if (it != vKvmSigSrcGroup.end())
        vKvmSigSrcGroup.erase(it);
}

// An unknown id leaves the output as the caller passed it.
void CKvmBindWidgetData::getDefKvmInfo(qint64 kvmID, sKvmInfo& kvm) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vKvmSigSrcGroup.begin(), vKvmSigSrcGroup.end(), groupWithId(kvmID));
    if (it != vKvmSigSrcGroup.end())
        kvm = *it;
}

// The output is also left unchanged when the group exists but has no cell with this index, as
// after deleteCurBindNode.
void CKvmBindWidgetData::getDefKvmBindInfo(qint64 kvmID, int index, sKvmBindInfo& cell) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vKvmSigSrcGroup.begin(), vKvmSigSrcGroup.end(), groupWithId(kvmID));
    if (it == vKvmSigSrcGroup.end())
        return;
    const auto found = std::find_if(it->vKvmBindInfo.begin(), it->vKvmBindInfo.end(),
                                    [index](const sKvmBindInfo& c) { return c.index == index; });
    if (found != it->vKvmBindInfo.end())
        cell = *found;
}

std::vector<sKvmInfo> CKvmBindWidgetData::getKvmAllInfo() const
{
    QMutexLocker lock(&m_mutex);
    return vKvmSigSrcGroup;
}

QStringList CKvmBindWidgetData::getKvmNameList() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const sKvmInfo& kvm : vKvmSigSrcGroup)
        names.append(QString::fromStdString(kvm.name));
    return names;
}

QString CKvmBindWidgetData::getKvmName(qint64 kvmID) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vKvmSigSrcGroup.begin(), vKvmSigSrcGroup.end(), groupWithId(kvmID));
    return it == vKvmSigSrcGroup.end() ? QString() : QString::fromStdString(it->name);
}

// Needs no lock, since it asks the shared signal lookup and not the groups; a failed lookup gives
// an empty string.
QString CKvmBindWidgetData::getNodeName(qint64 nodeID)
{
    sISBasicInfo info;
    return getIPCSignalBasicInfo(nodeID, info) ? QString::fromStdString(info.signalName) : QString();
}
