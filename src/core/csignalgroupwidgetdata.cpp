/*
 * Copies groups, signals and cameras from the stores, builds the item models from those copies and
 * edits group membership in them. The load methods come first, because the model builders, the
 * drop check and the name lookups see only what was loaded. The check list is derived once more,
 * from the group whose id is m_groupID, by updateCurGroupInfo. Membership edits change the groups
 * alone, so the check list stays as it was until that method runs again. Nothing here locks.
 */
#include "core/csignalgroupwidgetdata.h"

#include "core/cipcsignalsource.h"
#include "core/dragpayload.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "core/pagedatarules.h"
#include "core/cnameorder.h"
#include "utils.h"

#include <algorithm>
#include <memory>

namespace {

// Removes one occurrence at most and keeps the order of the rest; an absent id changes nothing.
void removeFirst(std::vector<qint64>& ids, qint64 id)
{
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end())
        ids.erase(it);
}

} // namespace

CSignalGroupWidgetData::CSignalGroupWidgetData()
    : m_pSigGrpModel(std::make_unique<QStandardItemModel>())
    , m_pSignalModel(std::make_unique<CSignalListMode>())
    , m_pIpcModel(std::make_unique<CSignalListMode>())
{
}

CSignalGroupWidgetData::~CSignalGroupWidgetData() = default;

void CSignalGroupWidgetData::updateSigSrcGroup()
{
    // Overwrites the working groups, so membership edits not yet saved are lost.
    m_vGroupInfo = CSignalSource::getInstance()->getAllGroup().copy();
}

void CSignalGroupWidgetData::updateSigSrc()
{
    m_vSignal.clear();
    for (const sSignalInfo& signal : CSignalSource::getInstance()->getAllSignal()) {
        // Signals with another sourceID are left out here, so the source list, the name lookups
        // and the drop check do not know them.
        if (signal.sourceID == 0)
            m_vSignal.push_back(signal);
    }
}

void CSignalGroupWidgetData::updateIpcSigSrc()
{
    m_vIpcSignalSrc = CIpcSignalSource::getInstance()->getIpcSignalSrcList().copy();
}

bool CSignalGroupWidgetData::updateSigSrcModel(const QString& filter)
{
    m_pSignalModel->clear();
    // One prototype serves for all rows. It never joins a model, which would take ownership, so
    // the unique_ptr has to free it.
    const std::unique_ptr<QStandardItem> prototype(pagedata::newListItem(QString(), sListInfo(), true));
    QList<QStandardItem*> rows;
    for (const sSignalInfo& signal : m_vSignal) {
        if (!isShownRight(signal.right) || !pagedata::passesFilter(signal.signalName, filter))
            continue;
        sListInfo info = pagedata::listInfo(signal.signalID, signal.signalName);
        info.itemtype = getSignalImageURL(signal).toStdString();
        info.itemIP = signal.signalIP;
        rows.append(pagedata::listItemFrom(*prototype, QString::fromStdString(signal.signalName), info));
    }
    pagedata::appendRows(*m_pSignalModel, rows);
    // False means that no signal passed the right check and the filter, which can happen with
    // signals loaded.
    return m_pSignalModel->rowCount() > 0;
}

bool CSignalGroupWidgetData::updateIpcSigSrcModel(const QString& filter)
{
    m_pIpcModel->clear();
    for (const sIPCInfo& camera : m_vIpcSignalSrc) {
        // The same two tests as for signals, so one filter text acts alike on both lists.
        if (!isShownRight(camera.right) || !pagedata::passesFilter(camera.name, filter))
            continue;
        sListInfo info = pagedata::listInfo(camera.signalID, camera.name);
        info.itemtype = getIPCSignalImageURL(camera).toStdString();
        info.itemIP = camera.ip;
        m_pIpcModel->appendRow(pagedata::newListItem(QString::fromStdString(camera.name), info, true));
    }
    return m_pIpcModel->rowCount() > 0;
}

void CSignalGroupWidgetData::updateSigGroupModel()
{
    m_pSigGrpModel->clear();
    for (const sSignalGroupInfo& group : m_vGroupInfo) {
        m_pSigGrpModel->appendRow(pagedata::newListItem(QString::fromStdString(group.groupName),
                                                        pagedata::listInfo(group.groupID, group.groupName), false));
    }
}

int CSignalGroupWidgetData::addGroupSignalID(qint64 groupID, qint64 signalID)
{
    // A signal belongs to one group at most.
    for (const sSignalGroupInfo& group : m_vGroupInfo) {
        // This search covers all groups before the target is looked up. With signal 7 in group 2,
        // adding it to group 2 gives e_innernal_exist and adding it to group 3 gives
        // e_external_exist, even if there is no group 3.
        if (std::find(group.vSignalID.begin(), group.vSignalID.end(), signalID) != group.vSignalID.end())
            return group.groupID == groupID ? e_innernal_exist : e_external_exist;
    }
    for (sSignalGroupInfo& group : m_vGroupInfo) {
        if (group.groupID == groupID) {
            group.vSignalID.push_back(signalID);
            return e_success;
        }
    }
    // Reached only when no group holds the signal and the target group does not exist.
    return e_failed;
}

bool CSignalGroupWidgetData::clearGroupSignal(qint64 groupID)
{
    for (sSignalGroupInfo& group : m_vGroupInfo) {
        if (group.groupID == groupID) {
            group.vSignalID.clear();
            // True means the group was found, even if it was empty already.
            return true;
        }
    }
    return false;
}

void CSignalGroupWidgetData::deleteCurGroupSelectSignal()
{
    for (sSignalGroupInfo& group : m_vGroupInfo) {
        if (group.groupID != m_groupID)
            continue;
        // The ticks come from the check list while the ids leave the group, so the vector being
        // looped over does not change. Removed members stay in the check list until
        // updateCurGroupInfo rebuilds it.
        for (const sSingleInfo& member : vCurSignalInfo) {
            if (member.isCheck)
                removeFirst(group.vSignalID, member.basicInfo.signalID);
        }
    }
}

void CSignalGroupWidgetData::deleteSingleSignal(qint64 signalID)
{
    removeGroupSignalID(m_groupID, signalID);
}

void CSignalGroupWidgetData::removeGroupSignalID(qint64 groupID, qint64 signalID)
{
    for (sSignalGroupInfo& group : m_vGroupInfo) {
        if (group.groupID == groupID)
            removeFirst(group.vSignalID, signalID);
    }
}

bool CSignalGroupWidgetData::readDroppedSigSrc(const QMimeData& mime, qint64& signalID) const
{
    // Reading into a local leaves the caller's signalID untouched on each path that returns false.
    qint64 id = 0;
    if (!DragPayload::readSignalRecord(mime, id))
        return false;
    // A well-formed record is not enough: the id must be in the loaded signals or cameras, so both
    // have to be loaded before a drop can succeed.
    const bool known = std::any_of(m_vSignal.begin(), m_vSignal.end(), [id](const sSignalInfo& s) { return s.signalID == id; })
                       || std::any_of(m_vIpcSignalSrc.begin(), m_vIpcSignalSrc.end(),
                                      [id](const sIPCInfo& c) { return c.signalID == id; });
    if (known)
        signalID = id;
    return known;
}

void CSignalGroupWidgetData::updateCurGroupInfo()
{
    // Members are built anew, so ticks and painted rectangles start over with each call.
    vCurSignalInfo.clear();
    for (const sSignalGroupInfo& group : m_vGroupInfo) {
        if (group.groupID != m_groupID)
            continue;
        for (qint64 id : group.vSignalID) {
            sSingleInfo member;
            // An id that cannot be resolved is skipped here but stays in the group, so the check
            // list can be shorter than vSignalID.
            if (getIPCSignalBasicInfo(id, member.basicInfo))
                vCurSignalInfo.push_back(member);
        }
    }
    SortCurSignalInfo();
}

void CSignalGroupWidgetData::SortCurSignalInfo()
{
    // The stable sort keeps members whose names compare equal in group order. Elements move, so
    // positions and pointers taken earlier no longer fit.
    std::stable_sort(vCurSignalInfo.begin(), vCurSignalInfo.end(), [](const sSingleInfo& a, const sSingleInfo& b) {
        return CompareByname(a.basicInfo.signalName, b.basicInfo.signalName);
    });
}

void CSignalGroupWidgetData::GetCurShowRightGroupInfo(std::vector<sSingleInfo>& out) const
{
    out.clear();
    for (const sSingleInfo& member : vCurSignalInfo) {
        // The output holds copies; a tick set on one of them does not reach vCurSignalInfo, which
        // the delete and the checked test read.
        if (isShownRight(member.basicInfo.right))
            out.push_back(member);
    }
}

bool CSignalGroupWidgetData::CurGroupHasChecked() const
{
    // The check list can outlive its group when the groups are reloaded without it. This test
    // keeps leftover ticks from counting as a selection.
    const bool groupExists = std::any_of(m_vGroupInfo.begin(), m_vGroupInfo.end(),
                                         [this](const sSignalGroupInfo& g) { return g.groupID == m_groupID; });
    return groupExists && std::any_of(vCurSignalInfo.begin(), vCurSignalInfo.end(),
                                      [](const sSingleInfo& member) { return member.isCheck; });
}

QString CSignalGroupWidgetData::getGroupName(qint64 groupID) const
{
    for (const sSignalGroupInfo& group : m_vGroupInfo) {
        if (group.groupID == groupID)
            return QString::fromStdString(group.groupName);
    }
    // An unknown id gives a null QString, with no error reported.
    return QString();
}

QStringList CSignalGroupWidgetData::getListAllGroupName() const
{
    QStringList names;
    for (const sSignalGroupInfo& group : m_vGroupInfo)
        names.append(QString::fromStdString(group.groupName));
    return names;
}

void CSignalGroupWidgetData::getSignalName(const std::vector<qint64>& ids, std::vector<QString>& names) const
{
    names.clear();
    // The loop runs over the signals, so names come in their order and not in that of ids: for ids
    // 9 and 4 with signals loaded as 4, 9, the name of 4 comes first. Cameras and unknown ids add
    // nothing, so names cannot be paired with ids by position.
    for (const sSignalInfo& signal : m_vSignal) {
        if (std::find(ids.begin(), ids.end(), signal.signalID) != ids.end())
            names.push_back(QString::fromStdString(signal.signalName));
    }
}

void CSignalGroupWidgetData::getSignalNameList(qint64 groupID, std::vector<QString>& names) const
{
    // Cleared up front so that an unknown group gives an empty list and not the caller's old
    // names.
    names.clear();
    for (const sSignalGroupInfo& group : m_vGroupInfo) {
        if (group.groupID == groupID) {
            getSignalName(group.vSignalID, names);
            return;
        }
    }
}
