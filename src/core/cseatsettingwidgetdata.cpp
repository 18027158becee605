/*
 * Holds the seats twice, as an edited list and a saved one, next to the used and free node lists,
 * all behind one mutex. Public operations take the lock and then call the helpers ending in
 * Locked, which expect it to be held already. The mutex is not recursive, so a locked section that
 * called a locking method would deadlock. Edits change only the stored lists; the item models
 * follow when updateSeatListModel or updateNodeListModel is called, and both fill them after the
 * lock is released.
 */
#include "core/cseatsettingwidgetdata.h"

#include "core/outputnodelists.h"
#include "core/pagedatarules.h"

#include <algorithm>

namespace {

// The trailing return type gives a const_iterator for a const list and a plain iterator otherwise,
// so const getters and editing methods share it. No match gives end() of that same list. The
// iterator must not be used after the lock is released, because another thread may then change the
// list.
template<class List, class Pred>
auto findFirst(List& list, Pred pred) -> decltype(list.begin())
{
    return std::find_if(list.begin(), list.end(), pred);
}

auto seatWithId(qint64 seatID)
{
    // The id is captured by value, since the predicate is used after this function has returned.
    return [seatID](const sSeatAllInfo& seat) { return seat.seatID == seatID; };
}

} // namespace

CSeatSettingWidgetData::CSeatSettingWidgetData()
    : m_pUsedNodeModel(std::make_unique<CNodeMode>())
    , m_pUnusedNodeModel(std::make_unique<CNodeMode>())
    , m_pSeatModel(std::make_unique<QStandardItemModel>())
{
}

CSeatSettingWidgetData::~CSeatSettingWidgetData() = default;

void CSeatSettingWidgetData::deleteSeatAllInfo()
{
    // One lock covers both clears, so no reader sees an empty working list beside a filled saved
    // one. Nodes and the current seat id stay as they are.
    std::lock_guard<std::mutex> lock(m_mutex);
    vSeatAllInfo.clear();
    vSeatAllInfoBackup.clear();
}

// A received seat keeps only cells that are bound (decoder id 1 or more),
// inside its grid, and not already held by an earlier copy of the same seat
// in this list (a reply listing one seat twice).
sSeatAllInfo CSeatSettingWidgetData::cleanedLocked(const sSeatAllInfo& seat) const
{
    // Widening before the multiplication keeps large row and column counts from overflowing int. A
    // grid of 3 by 4 gives 12, so indexes 0 to 11 pass; a grid with zero rows keeps no cell.
    const qint64 count = qint64(seat.rowCount) * seat.colCount;
    // Only the working list is searched, so what it holds at this moment decides which cells are
    // dropped. Callers must clean a seat before pushing it, or it would find itself here.
    const auto earlier = std::find_if(vSeatAllInfo.begin(), vSeatAllInfo.end(), seatWithId(seat.seatID));
    sSeatAllInfo cleaned = seat;
    cleaned.vSeatDecoderInfo.clear();
    for (const sSeatDecoderInfo& cell : seat.vSeatDecoderInfo) {
        if (cell.decoderID < 1 || cell.index < 0 || cell.index >= count)
            continue;
        // The position alone decides: if the earlier copy holds index 5, an incoming cell at index
        // 5 is dropped whatever its decoder, while one at index 6 is kept.
        if (earlier != vSeatAllInfo.end()
            && std::any_of(earlier->vSeatDecoderInfo.begin(), earlier->vSeatDecoderInfo.end(),
                           [&cell](const sSeatDecoderInfo& held) { return held.index == cell.index; }))
            continue;
        cleaned.vSeatDecoderInfo.push_back(cell);
    }
    return cleaned;
}

void CSeatSettingWidgetData::addSeatAllInfo(const sSeatAllInfo& seat)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const sSeatAllInfo cleaned = cleanedLocked(seat);
    // Both lists get the same cleaned copy, so a seat just added does not count as changed.
    vSeatAllInfo.push_back(cleaned);
    vSeatAllInfoBackup.push_back(cleaned);
}

void CSeatSettingWidgetData::SortSeatList()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    pagedata::sortByName(vSeatAllInfo, &sSeatAllInfo::seatName);
    pagedata::sortByName(vSeatAllInfoBackup, &sSeatAllInfo::seatName);
}

void CSeatSettingWidgetData::replaceSeats(const std::vector<sSeatAllInfo>& seats)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Must come before the loop: cleanedLocked would otherwise take seats of the previous reply
    // for earlier copies and drop their cells from the new one.
    vSeatAllInfo.clear();
    for (const sSeatAllInfo& seat : seats)
        vSeatAllInfo.push_back(cleanedLocked(seat));
    pagedata::sortByName(vSeatAllInfo, &sSeatAllInfo::seatName);
    // Copied after cleaning and sorting, so both lists start out identical. Edits not yet saved
    // are gone at this point.
    vSeatAllInfoBackup = vSeatAllInfo;
}

void CSeatSettingWidgetData::updateSeatListModel()
{
    // Working on a copy leaves the mutex free while the model changes. The model emits signals,
    // and a connected slot may call back into this class.
    const std::vector<sSeatAllInfo> seats = getSeatAllInfo();
    m_pSeatModel->clear();
    for (const sSeatAllInfo& seat : seats) {
        m_pSeatModel->appendRow(pagedata::newListItem(QString::fromStdString(seat.seatName),
                                                      pagedata::listInfo(seat.seatID, seat.seatName), false));
    }
}

int CSeatSettingWidgetData::GetSeatCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(vSeatAllInfo.size());
}

QStringList CSeatSettingWidgetData::getSeatNameList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList names;
    for (const sSeatAllInfo& seat : vSeatAllInfo)
        names.append(QString::fromStdString(seat.seatName));
    return names;
}

QString CSeatSettingWidgetData::getSeatName(qint64 seatID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = findFirst(vSeatAllInfo, seatWithId(seatID));
    return it == vSeatAllInfo.end() ? QString() : QString::fromStdString(it->seatName);
}

void CSeatSettingWidgetData::getDefSeatInfo(qint64 seatID, sSeatAllInfo& seatInfo) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = findFirst(vSeatAllInfo, seatWithId(seatID));
    // For an unknown id seatInfo keeps what the caller put in it, and nothing reports the miss.
    if (it != vSeatAllInfo.end())
        seatInfo = *it;
}

bool CSeatSettingWidgetData::getBackupSeatInfo(qint64 seatID, sSeatAllInfo& seatInfo) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = findFirst(vSeatAllInfoBackup, seatWithId(seatID));
    if (it == vSeatAllInfoBackup.end())
        return false;
    seatInfo = *it;
    return true;
}

std::vector<sSeatAllInfo> CSeatSettingWidgetData::getSeatAllInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return vSeatAllInfo;
}

bool CSeatSettingWidgetData::GetSeatLayout(qint64 seatID, QSize& type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = findFirst(vSeatAllInfo, seatWithId(seatID));
    if (it == vSeatAllInfo.end())
        return false;
    // Rows go into the width and columns into the height: 3 rows by 4 columns gives QSize(3, 4),
    // so width() reads 3.
    type = QSize(it->rowCount, it->colCount);
    return true;
}

void CSeatSettingWidgetData::setSeatLayout(qint64 seatID, int rowCount, int colCount)
{
    if (seatID < 1)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = findFirst(vSeatAllInfo, seatWithId(seatID));
    if (it == vSeatAllInfo.end())
        return;
    it->rowCount = rowCount;
    it->colCount = colCount;
    // This drops the bindings without touching m_nodeList. clearCurSeatAllNode reads the old
    // cells, so it can hand their decoders back only if it runs before this.
    it->vSeatDecoderInfo.clear();
    for (int r = 0; r < rowCount; ++r) {
        // Cells are numbered row by row: in a grid of 2 by 3, row 1 and column 2 give 1 * 3 + 2 =
        // 5, the last index. Decoder id 0 marks an unbound cell.
        for (int c = 0; c < colCount; ++c)
            it->vSeatDecoderInfo.push_back(sSeatDecoderInfo{0, r * colCount + c});
    }
}

void CSeatSettingWidgetData::RestoreCurSeatData(qint64 seatID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto working = findFirst(vSeatAllInfo, seatWithId(seatID));
    const auto saved = findFirst(vSeatAllInfoBackup, seatWithId(seatID));
    // Both copies must exist, so a seat removed by deleteSeat is not brought back. The node lists
    // are not rolled back with it.
    if (working != vSeatAllInfo.end() && saved != vSeatAllInfoBackup.end())
        *working = *saved;
}

bool CSeatSettingWidgetData::IsChangedSeatLayoutData(const std::vector<sSeatDecoderInfo>& seat1,
                                                     const std::vector<sSeatDecoderInfo>& seat2)
{
    // One direction only: is there a bound cell in seat1 without an equal in seat2? Unbound cells
    // are skipped because setSeatLayout creates them while received seats carry none. With seat1
    // holding decoder 7 and seat2 holding 7 and 9, the answer is false; only the swapped call
    // notices the 9.
    return std::any_of(seat1.begin(), seat1.end(), [&seat2](const sSeatDecoderInfo& cell) {
        return cell.decoderID != 0 && std::find(seat2.begin(), seat2.end(), cell) == seat2.end();
    });
}

bool CSeatSettingWidgetData::IsChangedSeatInfo(const sSeatAllInfo& seatInfo) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto saved = findFirst(vSeatAllInfoBackup, seatWithId(seatInfo.seatID));
    // A seat without a saved copy counts as changed.
    if (saved == vSeatAllInfoBackup.end())
        return true;
    // The cells are compared both ways, since a new binding shows up in the first call and a
    // removed one in the second. The static helper takes no lock, so it can run here.
    return saved->seatName != seatInfo.seatName || saved->rowCount != seatInfo.rowCount
           || saved->colCount != seatInfo.colCount
           || IsChangedSeatLayoutData(seatInfo.vSeatDecoderInfo, saved->vSeatDecoderInfo)
           || IsChangedSeatLayoutData(saved->vSeatDecoderInfo, seatInfo.vSeatDecoderInfo);
}

bool CSeatSettingWidgetData::IndexExist(qint64 seatID, int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unbound cells count too: after setSeatLayout each index of the grid exists, while a freshly
    // received seat has only its bound ones.
    return std::any_of(vSeatAllInfo.begin(), vSeatAllInfo.end(), [seatID, index](const sSeatAllInfo& seat) {
        return seat.seatID == seatID
               && std::any_of(seat.vSeatDecoderInfo.begin(), seat.vSeatDecoderInfo.end(),
                              [index](const sSeatDecoderInfo& cell) { return cell.index == index; });
    });
}

// The caller holds the mutex and passes an id of 1 or more, because 0 would match the first
// unbound cell. If several seats hold the decoder, the first in list order wins.
std::string CSeatSettingWidgetData::nodeSeatNameLocked(qint64 decoderID) const
{
    for (const sSeatAllInfo& seat : vSeatAllInfo) {
        for (const sSeatDecoderInfo& cell : seat.vSeatDecoderInfo) {
            if (cell.decoderID == decoderID)
                return seat.seatName;
        }
    }
    return std::string();
}

std::string CSeatSettingWidgetData::GetNodeSeatName(qint64 decoderID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return nodeSeatNameLocked(decoderID);
}

void CSeatSettingWidgetData::deleteSeat(qint64 seatID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = findFirst(vSeatAllInfo, seatWithId(seatID));
    // Only the working copy goes; getBackupSeatInfo still finds the seat. Its decoders are not
    // moved in m_nodeList.
    if (it != vSeatAllInfo.end())
        vSeatAllInfo.erase(it);
}

void CSeatSettingWidgetData::clearCurSeatAllNode(qint64 seatID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = findFirst(vSeatAllInfo, seatWithId(seatID));
    if (it == vSeatAllInfo.end())
        return;
    for (sSeatDecoderInfo& cell : it->vSeatDecoderInfo) {
        if (cell.decoderID > 0) {
            // The Locked form is needed because the mutex is already held here. The cell stays in
            // the grid with id 0, so its index still exists.
            transferLocked(0, cell.decoderID);
            cell.decoderID = 0;
        }
    }
}

void CSeatSettingWidgetData::deleteNodeBasicInfo()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nodeList = sNodeListInfo();
}

void CSeatSettingWidgetData::addUsedNodeInfo(const sNodeBasicInfo& node)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Appended unsorted; SortNodeList puts the lists in order once the adding is done.
    m_nodeList.vUsedNode.push_back(node);
}

void CSeatSettingWidgetData::addUnusedNodeInfo(const sNodeBasicInfo& node)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nodeList.vNotusedNode.push_back(node);
}

void CSeatSettingWidgetData::SortNodeList()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    outputnodes::sort(m_nodeList);
}

void CSeatSettingWidgetData::replaceNodes(const sNodeListInfo& nodes)
{
    // Copying and sorting happen before the lock is taken, so other threads wait only for the
    // move.
    sNodeListInfo sorted = nodes;
    outputnodes::sort(sorted);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nodeList = std::move(sorted);
}

sNodeListInfo CSeatSettingWidgetData::getNodeList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nodeList;
}

bool CSeatSettingWidgetData::updateNodeListModel(const QString& name)
{
    outputnodes::Rows rows;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The callback runs under the lock and so uses nodeSeatNameLocked; GetNodeSeatName would
        // lock a second time. Nodes and seat names thus come from the same moment.
        rows = outputnodes::rows(m_nodeList, name, [this](const sNodeBasicInfo& node) {
            sListInfo info = pagedata::listInfo(node.decoderID, node.name);
            info.groupName = nodeSeatNameLocked(node.decoderID);
            info.itemIP = node.ip;
            return info;
        });
    }
    // Runs after the inner scope has released the mutex. The unused model goes first, and as both
    // have the same type the compiler would not notice a swap.
    return outputnodes::fillModels(rows, *m_pUnusedNodeModel, *m_pUsedNodeModel);
}

void CSeatSettingWidgetData::transferLocked(qint64 notUsedDecoderID, qint64 usedDecoderID)
{
    outputnodes::transfer(m_nodeList, notUsedDecoderID, usedDecoderID);
}

void CSeatSettingWidgetData::transferDecoder(qint64 notUsedDecoderID, qint64 usedDecoderID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    transferLocked(notUsedDecoderID, usedDecoderID);
}

void CSeatSettingWidgetData::deleteSingleUsedDecoderBind(qint64 decoderID)
{
    transferDecoder(0, decoderID);
}

std::string CSeatSettingWidgetData::getDecoderIp(qint64 decoderID) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return outputnodes::ipOf(m_nodeList, decoderID);
}

qint64 CSeatSettingWidgetData::getCurSeatID() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_curSeatID;
}

void CSeatSettingWidgetData::setCurSeatID(qint64 seatID)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The id is stored unchecked, and deleteSeat does not reset it.
    m_curSeatID = seatID;
}
