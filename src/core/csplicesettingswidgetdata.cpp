/*
 * Keeps the screen groups and the output nodes in two lists behind one mutex and answers the
 * settings page from them. Replies come in through the replace methods, or through a clear, add
 * and sort sequence; later edits look a group up by scrnID and work on the first match. Groups and
 * nodes are linked only by decoderID: a channel stores the id, while the node list records
 * separately which nodes are used. No method here changes both, so callers must keep them in step.
 * Display rows are built from both lists under the lock and put into the models after it is
 * released.
 */
#include "core/csplicesettingswidgetdata.h"

#include "core/outputnodelists.h"
#include "core/pagedatarules.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Predicate for the lookups by id below. It captures scrnID by value, so it stays valid after this
// function returns.
auto groupWithId(qint64 scrnID)
{
    return [scrnID](const sScrnLayoutInfo& group) { return group.scrnID == scrnID; };
}

} // namespace

CSpliceSettingsWidgetData::CSpliceSettingsWidgetData()
    : m_pUsedNodeModel(std::make_unique<CNodeMode>())
    , m_pUnusedNodeModel(std::make_unique<CNodeMode>())
{
}

CSpliceSettingsWidgetData::~CSpliceSettingsWidgetData() = default;

std::vector<sChannelInfo> CSpliceSettingsWidgetData::evenGridChannels(const sScrnLayoutInfo& layout)
{
    std::vector<sChannelInfo> channels;
    const int rows = layout.rowCount;
    const int columns = layout.colCount;
    // A layout without rows or columns yields no channels; the check also keeps the divisions
    // below from dividing by zero.
    if (rows <= 0 || columns <= 0)
        return channels;
    // Whole-pixel cell size: a 3840 x 2160 wall with 2 rows and 2 columns gives 1920 x 1080 cells,
    // and the cell at r = 1, c = 0 becomes channel 3 at x = 0, y = 1080.
    const int width = layout.scrnWidth / columns;
    const int height = layout.scrnHeight / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            sChannelInfo channel;
            // Channels are numbered from 1 everywhere: the wall canvases look
            // channel p + 1 up for output p.
            channel.index = r * columns + c + 1;
            // -1 marks a channel without a node; scrnHasBindDecoder counts only ids above 0 as
            // bound.
            channel.decoderID = -1;
            channel.x = double(width) * c;
            channel.y = double(height) * r;
            channel.w = width;
            channel.h = height;
            channels.push_back(channel);
        }
    }
    return channels;
}

void CSpliceSettingsWidgetData::deleteScrnLayoutInfo()
{
    QMutexLocker lock(&m_mutex);
    vScrnGrpLayoutInfo.clear();
}

// The grid is written into the caller's object as well, since the argument is a non-const
// reference. The new entry stays last until SortScrnLayoutList runs.
void CSpliceSettingsWidgetData::addScrnLayoutInfo(sScrnLayoutInfo& scrnLayoutInfo)
{
    if (scrnLayoutInfo.vChannelInfo.empty())
        scrnLayoutInfo.vChannelInfo = evenGridChannels(scrnLayoutInfo);
    QMutexLocker lock(&m_mutex);
    vScrnGrpLayoutInfo.push_back(scrnLayoutInfo);
}

void CSpliceSettingsWidgetData::SortScrnLayoutList()
{
    QMutexLocker lock(&m_mutex);
    pagedata::sortByName(vScrnGrpLayoutInfo, &sScrnLayoutInfo::scrnName);
}

// The new list is copied, completed and sorted before the lock is taken, so readers see either the
// old list or the finished new one and wait only for the swap. The old groups end up in the local
// vector, which is declared before the lock and therefore freed after the mutex is released.
void CSpliceSettingsWidgetData::replaceScrnLayouts(const std::vector<sScrnLayoutInfo>& layouts)
{
    std::vector<sScrnLayoutInfo> groups(layouts.rbegin(), layouts.rend());
    for (sScrnLayoutInfo& group : groups) {
        if (group.vChannelInfo.empty())
            group.vChannelInfo = evenGridChannels(group);
    }
    pagedata::sortByName(groups, &sScrnLayoutInfo::scrnName);
    QMutexLocker lock(&m_mutex);
    vScrnGrpLayoutInfo.swap(groups);
}

// firstFreeName runs the check while m_mutex is held, so the lambda reads the list directly;
// calling a locking method such as getScrnNameList from it would deadlock, as QMutex is not
// recursive.
QString CSpliceSettingsWidgetData::genDefScrnName() const
{
    const QString base = QCoreApplication::translate("CSpliceSettingsWidgetData", "屏组");
    QMutexLocker lock(&m_mutex);
    return pagedata::firstFreeName(base, [this](const QString& name) {
        const std::string text = name.toStdString();
        return std::any_of(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(),
                           [&text](const sScrnLayoutInfo& group) { return group.scrnName == text; });
    });
}

int CSpliceSettingsWidgetData::GetScrnCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(vScrnGrpLayoutInfo.size());
}

QStringList CSpliceSettingsWidgetData::getScrnNameList() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const sScrnLayoutInfo& group : vScrnGrpLayoutInfo)
        names.append(QString::fromStdString(group.scrnName));
    return names;
}

// An unknown id gives an empty string, just like a group whose name is empty; scrnIsExist tells
// the two apart.
QString CSpliceSettingsWidgetData::getScrnName(qint64 scrnID) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(), groupWithId(scrnID));
    return it == vScrnGrpLayoutInfo.end() ? QString() : QString::fromStdString(it->scrnName);
}

int CSpliceSettingsWidgetData::getScrnType(qint64 scrnID) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(), groupWithId(scrnID));
    return it == vScrnGrpLayoutInfo.end() ? -1 : it->scrnType;
}

bool CSpliceSettingsWidgetData::scrnIsExist(qint64 scrnID) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(), groupWithId(scrnID));
}

// False for an unknown group as well as for one whose channels are all unbound.
bool CSpliceSettingsWidgetData::scrnHasBindDecoder(qint64 scrnID) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(), groupWithId(scrnID));
    return it != vScrnGrpLayoutInfo.end()
           && std::any_of(it->vChannelInfo.begin(), it->vChannelInfo.end(),
                          [](const sChannelInfo& channel) { return channel.decoderID > 0; });
}

std::vector<sScrnLayoutInfo> CSpliceSettingsWidgetData::getAllScrnGroup() const
{
    QMutexLocker lock(&m_mutex);
    return vScrnGrpLayoutInfo;
}

// scrnInfo is written only when the group is found; on false the caller still has its earlier
// contents.
bool CSpliceSettingsWidgetData::getScrnGroup(sScrnLayoutInfo& scrnInfo, qint64 scrnID) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(), groupWithId(scrnID));
    if (it == vScrnGrpLayoutInfo.end())
        return false;
    scrnInfo = *it;
    return true;
}

// Unlike addScrnLayoutInfo, this stores the channels as given, even when there are none. The id is
// not checked: with a duplicate scrnID the lookups return whichever entry comes first.
void CSpliceSettingsWidgetData::createScrnGroup(const sScrnLayoutInfo& scrnLayoutInfo)
{
    QMutexLocker lock(&m_mutex);
    vScrnGrpLayoutInfo.push_back(scrnLayoutInfo);
}

// Overwrites the whole entry, channels included, at its present position, so a changed name does
// not move the group until the list is sorted again.
bool CSpliceSettingsWidgetData::saveScrnGroup(const sScrnLayoutInfo& scrnLayoutInfo)
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(),
                                 groupWithId(scrnLayoutInfo.scrnID));
    if (it == vScrnGrpLayoutInfo.end())
        return false;
    *it = scrnLayoutInfo;
    return true;
}

// Removes only the group and leaves m_pNodeList alone. ClearScrnGroupDecoder reads the group's
// channels, so it has to run before this.
void CSpliceSettingsWidgetData::deleteScrnGroup(qint64 scrnID)
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(), groupWithId(scrnID));
    if (it != vScrnGrpLayoutInfo.end())
        vScrnGrpLayoutInfo.erase(it);
}

// Does for each channel what deleteSingleUsedDecoderBind does for one node. The channels keep
// their decoderID; only the node list is passed for change. It calls outputnodes::transfer
// directly because transferDecoder would lock m_mutex a second time.
void CSpliceSettingsWidgetData::ClearScrnGroupDecoder(qint64 scrnID)
{
    QMutexLocker lock(&m_mutex);
    const auto it = std::find_if(vScrnGrpLayoutInfo.begin(), vScrnGrpLayoutInfo.end(), groupWithId(scrnID));
    if (it == vScrnGrpLayoutInfo.end())
        return;
    for (const sChannelInfo& channel : it->vChannelInfo)
        outputnodes::transfer(m_pNodeList, 0, channel.decoderID);
}

// The caller must hold m_mutex; no lock is taken here, so updateNodeListModel can call this for
// its rows inside its own locked block. The first group in list order with a matching channel
// wins, and a node bound nowhere gives an empty name.
std::string CSpliceSettingsWidgetData::nodeScrnNameLocked(qint64 decoderID) const
{
    for (const sScrnLayoutInfo& group : vScrnGrpLayoutInfo) {
        for (const sChannelInfo& channel : group.vChannelInfo) {
            if (channel.decoderID == decoderID)
                return group.scrnName;
        }
    }
    return std::string();
}

std::string CSpliceSettingsWidgetData::GetNodeScrnName(qint64 decoderID) const
{
    QMutexLocker lock(&m_mutex);
    return nodeScrnNameLocked(decoderID);
}

void CSpliceSettingsWidgetData::deleteNodeBasicInfo()
{
    QMutexLocker lock(&m_mutex);
    m_pNodeList = sNodeListInfo();
}

void CSpliceSettingsWidgetData::addUsedNodeInfo(const sNodeBasicInfo& node)
{
    QMutexLocker lock(&m_mutex);
    m_pNodeList.vUsedNode.push_back(node);
}

void CSpliceSettingsWidgetData::addUnusedNodeInfo(const sNodeBasicInfo& node)
{
    QMutexLocker lock(&m_mutex);
    m_pNodeList.vNotusedNode.push_back(node);
}

void CSpliceSettingsWidgetData::SortNodeList()
{
    QMutexLocker lock(&m_mutex);
    outputnodes::sort(m_pNodeList);
}

// Sorting works on a private copy outside the lock, so other threads wait only for the move.
void CSpliceSettingsWidgetData::replaceNodes(const sNodeListInfo& nodes)
{
    sNodeListInfo sorted = nodes;
    outputnodes::sort(sorted);
    QMutexLocker lock(&m_mutex);
    m_pNodeList = std::move(sorted);
}

sNodeListInfo CSpliceSettingsWidgetData::getNodeList() const
{
    QMutexLocker lock(&m_mutex);
    return m_pNodeList;
}

bool CSpliceSettingsWidgetData::updateNodeListModel(const QString& name)
{
    outputnodes::Rows rows;
    {
        QMutexLocker lock(&m_mutex);
        rows = outputnodes::rows(m_pNodeList, name, [this](const sNodeBasicInfo& node) {
            // The lists draw itemName: the node name with its model in brackets.
            sListInfo info = pagedata::listInfo(
                node.decoderID, node.name + " " + GetNodeModelName(node.model).toStdString());
            info.groupName = nodeScrnNameLocked(node.decoderID);
            info.itemIP = node.ip;
            return info;
        });
    }
    // Filled only after the block above has released the mutex: a view or slot reacting to the
    // model change may call back into this object and would otherwise deadlock on a lock its own
    // thread holds.
    return outputnodes::fillModels(rows, *m_pUnusedNodeModel, *m_pUsedNodeModel);
}

// The free node's id comes first, the used node's second; the two wrappers below pass 0 for the
// side that is not involved.
void CSpliceSettingsWidgetData::transferDecoder(qint64 notUsedDecoderID, qint64 usedDecoderID)
{
    QMutexLocker lock(&m_mutex);
    outputnodes::transfer(m_pNodeList, notUsedDecoderID, usedDecoderID);
}

// Takes no lock itself, because transferDecoder does and the mutex cannot be locked twice by one
// thread.
void CSpliceSettingsWidgetData::deleteSingleUsedDecoderBind(qint64 decoderID)
{
    transferDecoder(0, decoderID);
}

void CSpliceSettingsWidgetData::addDecoderToBind(qint64 decoderID)
{
    transferDecoder(decoderID, 0);
}
