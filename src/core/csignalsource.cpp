/*
 * Keeps the signal list and the group list as shared vectors that are not changed once stored; a
 * change builds a new vector and swaps it in under the lock. refill does its id checks, sorting
 * and indexing before it locks, then compares and swaps both lists in one go. The single edits go
 * through editSignals and editGroups, which copy, change and swap with the lock held. Look-ups of
 * a signal by id use indexedSignals, which pairs a list with its own index; the others walk a
 * snapshot. Appending edits do not sort, so name order returns only with SortSignal or
 * SortSignalGroup.
 */
#include "csignalsource.h"

#include "cipcsignalsource.h"
#include "listdiff.h"
#include "listids.h"
#include "cnameorder.h"

#include <algorithm>
#include <unordered_map>

namespace {

using SignalList = std::vector<sSignalInfo>;
using GroupList = std::vector<sSignalGroupInfo>;

// Linear search that returns the first match, or null. The pointer points into `list`, so it is
// good only while that list lives and is not resized.
const sSignalInfo* findSignal(const SignalList& list, qint64 id)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [id](const sSignalInfo& s) { return s.signalID == id; });
    return it == list.end() ? nullptr : &*it;
}

// Works on a list the caller may change or only read.
template<class List>
auto findGroup(List& list, qint64 groupID) -> decltype(&list.front())
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [groupID](const sSignalGroupInfo& g) { return g.groupID == groupID; });
    return it == list.end() ? nullptr : &*it;
}

// Each name is read as text once, not at every comparison (a list of
// 10,000 signals takes some 140,000 comparisons); the records are moved
// once into their places.
void sortSignals(SignalList& list)
{
    // Pairs each name with its position before the sort. Names C, A, B give the keys (C,0), (A,1),
    // (B,2), which sort to positions 1, 2, 0, and the records are then moved out in that order.
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        keys.emplace_back(QString::fromStdString(list[i].signalName), i);
    std::stable_sort(keys.begin(), keys.end(), [](const std::pair<QString, size_t>& a,
                                                  const std::pair<QString, size_t>& b) {
        // Identical names answer false in both directions, which the sort needs from its
        // comparison and which leaves them in their earlier order.
        return a.first != b.first && CompareNamesAsText(a.first, b.first);
    });
    SignalList sorted;
    sorted.reserve(list.size());
    // Each position occurs in exactly one key, so no record is moved from twice.
    for (const auto& key : keys)
        sorted.push_back(std::move(list[key.second]));
    list = std::move(sorted);
}

// Groups by name; each group's members by the names of the signals, else of
// the cameras, they stand for. Members that name neither are dropped, except
// that a group none of whose members is known keeps its list unchanged.
void sortGroups(GroupList& groups, const SignalList& signalList, const std::vector<sIPCInfo>& cameras)
{
    std::stable_sort(groups.begin(), groups.end(), [](const sSignalGroupInfo& a, const sSignalGroupInfo& b) {
        return CompareByname(a.groupName, b.groupName);
    });

    // The first record of an id decides, as the single look-ups do.
    std::unordered_map<qint64, const std::string*> signalNames;
    // emplace does nothing when the id is already there, which is what makes the first record win.
    // The maps hold pointers to the names, so signalList and cameras must stay unchanged until the
    // function ends.
    for (const sSignalInfo& s : signalList)
        signalNames.emplace(s.signalID, &s.signalName);
    std::unordered_map<qint64, const std::string*> cameraNames;
    for (const sIPCInfo& c : cameras)
        cameraNames.emplace(c.signalID, &c.name);
    // A signal with an empty name counts as unnamed and falls through to the camera of the same
    // id; null means that neither store has a name for it.
    const auto nameOf = [&](qint64 id) -> const std::string* {
        const auto s = signalNames.find(id);
        if (s != signalNames.end() && !s->second->empty())
            return s->second;
        const auto c = cameraNames.find(id);
        if (c != cameraNames.end() && !c->second->empty())
            return c->second;
        return nullptr;
    };

    for (sSignalGroupInfo& group : groups) {
        std::vector<std::pair<qint64, const std::string*>> members;
        for (qint64 id : group.vSignalID) {
            if (const std::string* name = nameOf(id))
                members.emplace_back(id, name);
        }
        // Covers both an empty group and one with no known name. With 3 named "B", 7 named "A" and
        // 9 unknown, the members 3, 9, 7 become 7, 3; if all three were unknown they would stay 3,
        // 9, 7.
        if (members.empty())
            continue;
        std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
            return CompareByname(*a.second, *b.second);
        });
        group.vSignalID.clear();
        for (const auto& member : members)
            group.vSignalID.push_back(member.first);
    }
}

bool signalsDiffer(const SignalList& list, const SignalList& stored)
{
    return listDiffers(list, stored, [](const sSignalInfo& s) { return s.signalID; });
}

bool groupsDiffer(const GroupList& list, const GroupList& stored)
{
    return listDiffers(list, stored, [](const sSignalGroupInfo& g) { return g.groupID; });
}

// The id rules of listids.h, for whoever fills the store: no signal or group
// with an id that names nothing, none listed twice, no member twice.
SignalList validSignals(const SignalList& list)
{
    SignalList valid = list;
    listids::keepFirstValid(valid, [](const sSignalInfo& s) { return s.signalID; });
    return valid;
}

GroupList validGroups(const GroupList& list)
{
    GroupList valid = list;
    listids::keepFirstValid(valid, [](const sSignalGroupInfo& g) { return g.groupID; });
    for (sSignalGroupInfo& group : valid)
        listids::keepFirstValidIds(group.vSignalID);
    // Member lists are cleaned by the id rules alone; whether a member names a known signal or
    // camera is decided later, in sortGroups.
    return valid;
}

std::vector<sIPCInfo> cameraList()
{
    return CIpcSignalSource::getInstance()->getIpcSignalSrcList().copy();
}

} // namespace

struct CSignalSource::SignalIndex
{
    std::unordered_map<qint64, size_t> at;        // position of the first signal of each id
    std::unordered_map<qint64, qint64> firstClip; // main id -> id of its first clip, in list order
};

// Positions hold for exactly this list in this order, so the index must be made after sorting and
// again after any edit. For the records (id 5, source 0), (id 8, source 5), (id 9, source 5), `at`
// maps 5, 8, 9 to 0, 1, 2, and firstClip maps 5 to 8, because the later clip 9 does not replace
// it.
std::shared_ptr<const CSignalSource::SignalIndex> CSignalSource::makeIndex(const SignalList& list)
{
    auto index = std::make_shared<SignalIndex>();
    index->at.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const sSignalInfo& s = list[i];
        index->at.emplace(s.signalID, i);
        // sourceID 0 is "no main signal"; a signal is no clip of itself.
        if (s.sourceID > 0 && s.sourceID != s.signalID)
            index->firstClip.emplace(s.sourceID, s.signalID);
    }
    return index;
}

// The pointer leads into the snapshot held in `list`, so the caller must keep that snapshot for as
// long as it uses the record.
const sSignalInfo* CSignalSource::IndexedSignals::find(qint64 id) const
{
    const auto it = index->at.find(id);
    return it == index->at.end() ? nullptr : &(*list)[it->second];
}

// Returns 0 when there is no clip. The main signal itself is not looked up, so a clip is found
// even when its main signal is not in the list.
qint64 CSignalSource::IndexedSignals::clipOf(qint64 mainID) const
{
    // Ordinary signals carry sourceID 0: "none" has no clips.
    if (mainID <= 0)
        return 0;
    const auto it = index->firstClip.find(mainID);
    return it == index->firstClip.end() ? 0 : it->second;
}

bool CSignalSource::IndexedSignals::isClip(qint64 id) const
{
    const sSignalInfo* found = find(id);
    // sourceID 0 is "no main signal", never the id of one.
    return found && found->sourceID > 0 && found->sourceID != found->signalID && find(found->sourceID);
}

// List and index are copied under one lock. Taken in two steps, a refill in between could pair the
// positions of one list with the records of another.
CSignalSource::IndexedSignals CSignalSource::indexedSignals() const
{
    std::lock_guard<std::mutex> locker(m_mtx);
    return IndexedSignals{SignalSnapshot(m_vSignal), m_signalIndex};
}

CSignalSource* CSignalSource::getInstance()
{
    static CSignalSource* instance = new CSignalSource; // never destroyed
    return instance;
}

// Starts with empty lists rather than null pointers, because the edits and the comparison in
// refill dereference them without a test.
CSignalSource::CSignalSource()
    : m_vSignal(std::make_shared<const SignalList>())
    , m_signalIndex(makeIndex(SignalList()))
    , m_vGroupInfo(std::make_shared<const GroupList>())
{
}

// The edit runs with m_mtx held, and that mutex is not recursive: an edit that calls a locking
// method such as getAllSignal would deadlock. Each call copies the whole list and rebuilds the
// index, so adding many signals one by one costs far more than one refill.
template<class Edit>
void CSignalSource::editSignals(Edit&& edit)
{
    std::lock_guard<std::mutex> locker(m_mtx);
    auto copy = std::make_shared<SignalList>(*m_vSignal);
    edit(*copy);
    // The index is made from the edited copy before either member changes, so an exception up to
    // here leaves the stored list and index as they were.
    m_signalIndex = makeIndex(*copy);
    m_vSignal = std::move(copy);
}

// Works as editSignals does, without an index. A new list is stored even when the edit finds
// nothing to change.
template<class Edit>
void CSignalSource::editGroups(Edit&& edit)
{
    std::lock_guard<std::mutex> locker(m_mtx);
    auto copy = std::make_shared<GroupList>(*m_vGroupInfo);
    edit(*copy);
    m_vGroupInfo = std::move(copy);
}

CSignalSource::RefillResult CSignalSource::refill(const std::vector<sSignalInfo>& signalList,
                                                  const std::vector<sSignalGroupInfo>& groupList)
{
    auto signalsSorted = std::make_shared<SignalList>(validSignals(signalList));
    sortSignals(*signalsSorted);
    // Made after the sort, since it stores positions.
    std::shared_ptr<const SignalIndex> index = makeIndex(*signalsSorted);
    // Camera names are taken before this store's lock: the two locks never nest.
    auto groupsSorted = std::make_shared<GroupList>(validGroups(groupList));
    sortGroups(*groupsSorted, *signalsSorted, cameraList());

    // From here on there are only comparisons and pointer swaps. Comparing and swapping under the
    // same lock makes the result describe exactly the lists that were replaced, even if an edit
    // came in during the sorting.
    std::lock_guard<std::mutex> locker(m_mtx);
    RefillResult result;
    // Entries are matched by id, so the sorted list compares as the reply's.
    result.signalsChanged = signalsDiffer(*signalsSorted, *m_vSignal);
    result.groupsChanged = groupsDiffer(*groupsSorted, *m_vGroupInfo);
    // Must follow both comparisons, which still read the old lists and the new ones. Readers that
    // hold the old snapshot keep it alive until they let go of it.
    m_vSignal = std::move(signalsSorted);
    m_signalIndex = std::move(index);
    m_vGroupInfo = std::move(groupsSorted);
    return result;
}

bool CSignalSource::signalHasChange(const std::vector<sSignalInfo>& list) const
{
    const SignalSnapshot stored = getAllSignal();
    return signalsDiffer(validSignals(list), *stored);
}

bool CSignalSource::signalGroupHasChange(const std::vector<sSignalGroupInfo>& list) const
{
    // The members have to be sorted as the stored ones are, or a mere difference in their order
    // would count as a change. The names used for this are those of the signals stored now.
    GroupList sorted = validGroups(list);
    const SignalSnapshot signalList = getAllSignal();
    sortGroups(sorted, *signalList, cameraList());
    const GroupSnapshot stored = getAllGroup();
    return groupsDiffer(sorted, *stored);
}

int CSignalSource::FindSingleSignal(const sSignalInfo& s, const std::vector<sSignalInfo>& list)
{
    const sSignalInfo* found = findSignal(list, s.signalID);
    if (!found)
        return 0;
    return *found == s ? 1 : 2;
}

int CSignalSource::FindSingleSignalGroup(const sSignalGroupInfo& g, const std::vector<sSignalGroupInfo>& list)
{
    const sSignalGroupInfo* found = findGroup(list, g.groupID);
    if (!found)
        return 0;
    if (*found == g)
        return 1;
    // The name decides before the members: a group whose name and members both differ gives 2, not
    // 3.
    return found->groupName == g.groupName ? 3 : 2;
}

void CSignalSource::deleteAllSignal()
{
    editSignals([](SignalList& list) { list.clear(); });
}

// Appends at the end without checking the id. If the id is already stored, look-ups keep finding
// the earlier record.
void CSignalSource::addSignal(const sSignalInfo& signal)
{
    editSignals([&signal](SignalList& list) { list.push_back(signal); });
}

void CSignalSource::SortSignal()
{
    editSignals(sortSignals);
}

void CSignalSource::deleteAllGroup()
{
    editGroups([](GroupList& list) { list.clear(); });
}

void CSignalSource::addGroupInfo(const sSignalGroupInfo& group)
{
    editGroups([&group](GroupList& list) { list.push_back(group); });
}

void CSignalSource::SortSignalGroup()
{
    // The camera list is fetched before editGroups takes the lock, which keeps the two locks from
    // nesting.
    const std::vector<sIPCInfo> cameras = cameraList();
    // Reads m_vSignal directly because editGroups already holds the lock that guards it;
    // getAllSignal would lock it a second time.
    editGroups([this, &cameras](GroupList& list) { sortGroups(list, *m_vSignal, cameras); });
}

CSignalSource::SignalSnapshot CSignalSource::getAllSignal() const
{
    std::lock_guard<std::mutex> locker(m_mtx);
    return SignalSnapshot(m_vSignal);
}

CSignalSource::GroupSnapshot CSignalSource::getAllGroup() const
{
    std::lock_guard<std::mutex> locker(m_mtx);
    return GroupSnapshot(m_vGroupInfo);
}

bool CSignalSource::getDefSignal(qint64 id, sSignalInfo& out) const
{
    // The named copy keeps the snapshot alive while `found` points into it. `out` is left
    // untouched when the id is unknown.
    const IndexedSignals signalsNow = indexedSignals();
    const sSignalInfo* found = signalsNow.find(id);
    if (!found)
        return false;
    out = *found;
    return true;
}

QString CSignalSource::getSignalName(qint64 id) const
{
    const IndexedSignals signalsNow = indexedSignals();
    const sSignalInfo* found = signalsNow.find(id);
    return found ? QString::fromStdString(found->signalName) : QString();
}

bool CSignalSource::getSignalIsOnline(qint64 id) const
{
    const IndexedSignals signalsNow = indexedSignals();
    const sSignalInfo* found = signalsNow.find(id);
    // An unknown id gives false, the same answer as a signal that is not online.
    return found && found->status == e_online;
}

bool CSignalSource::GetSignalRight(qint64 id, int& right) const
{
    const IndexedSignals signalsNow = indexedSignals();
    const sSignalInfo* found = signalsNow.find(id);
    if (!found)
        return false;
    right = found->right;
    return true;
}

std::string CSignalSource::getStreamURL(qint64 id) const
{
    const IndexedSignals signalsNow = indexedSignals();
    const sSignalInfo* found = signalsNow.find(id);
    return found ? found->streamURL : std::string();
}

void CSignalSource::getAllSignalURL(std::vector<std::string>& signalUrlList) const
{
    const SignalSnapshot list = getAllSignal();
    for (const sSignalInfo& s : *list)
        signalUrlList.push_back(s.streamURL);
}

bool CSignalSource::IsSignalID(qint64 id) const
{
    // The temporary snapshot ends with this statement, which is enough for a null test; code that
    // wants to read the record must keep the IndexedSignals in a variable.
    return indexedSignals().find(id) != nullptr;
}

bool CSignalSource::IsClipSignal(qint64 id) const
{
    return indexedSignals().isClip(id);
}

qint64 CSignalSource::GetClipSignalID(qint64 mainID) const
{
    return indexedSignals().clipOf(mainID);
}

bool CSignalSource::IsEnableAddClipSignal(qint64 id) const
{
    // Tests only that no clip refers to the id. An id that belongs to no signal can give true as
    // well, so this does not show that the signal exists.
    return GetClipSignalID(id) == 0;
}

bool CSignalSource::isDuplicateSignalName(const QString& name, qint64 id) const
{
    // Compares exact UTF-8 bytes, so case and spaces count. The signal with the given id is
    // skipped, so keeping its own name is not a duplicate.
    const std::string bytes = name.toStdString();
    const SignalSnapshot list = getAllSignal();
    return std::any_of(list->begin(), list->end(), [&](const sSignalInfo& s) {
        return s.signalID != id && s.signalName == bytes;
    });
}

// Returns false both for an unknown group and for an id that is already a member. A new member
// goes to the end, out of name order until the groups are sorted again.
bool CSignalSource::addSignalID(qint64 groupID, qint64 signalID)
{
    bool added = false;
    editGroups([&](GroupList& list) {
        sSignalGroupInfo* group = findGroup(list, groupID);
        if (!group)
            return;
        auto& members = group->vSignalID;
        if (std::find(members.begin(), members.end(), signalID) != members.end())
            return;
        members.push_back(signalID);
        added = true;
    });
    return added;
}

// Removes only the first record of the id and leaves the groups alone. A group that lists the id
// keeps it until SortSignalGroup, which drops it unless a camera gives it a name or no member of
// the group has one.
void CSignalSource::deleteSignal(qint64 id)
{
    editSignals([id](SignalList& list) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [id](const sSignalInfo& s) { return s.signalID == id; });
        if (it != list.end())
            list.erase(it);
    });
}

void CSignalSource::deleteGroupInfo(qint64 groupID)
{
    editGroups([groupID](GroupList& list) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [groupID](const sSignalGroupInfo& g) { return g.groupID == groupID; });
        if (it != list.end())
            list.erase(it);
    });
}

void CSignalSource::deleteGroupInnerAllSignal(qint64 groupID)
{
    editGroups([groupID](GroupList& list) {
        if (sSignalGroupInfo* group = findGroup(list, groupID))
            group->vSignalID.clear();
    });
}

void CSignalSource::deleteGroupInnerSingleSignal(qint64 groupID, qint64 signalID)
{
    editGroups([groupID, signalID](GroupList& list) {
        sSignalGroupInfo* group = findGroup(list, groupID);
        if (!group)
            return;
        auto& members = group->vSignalID;
        const auto it = std::find(members.begin(), members.end(), signalID);
        if (it != members.end())
            members.erase(it);
    });
}

int CSignalSource::getDefSignalRight(qint64 id) const
{
    // GetSignalRight writes `right` only when it finds the signal, so this starting value is the
    // answer for an unknown id.
    int right = e_hide;
    GetSignalRight(id, right);
    return right;
}

void CSignalSource::setSignalCrop(qint64 id, const QRect& rect)
{
    editSignals([id, &rect](SignalList& list) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [id](const sSignalInfo& s) { return s.signalID == id; });
        if (it == list.end())
            return;
        it->clipX = rect.left();
        it->clipY = rect.top();
        // Stores sizes, not the far corner: QRect's right() is left() + width() - 1, so a
        // rectangle at 10 with width 100 has right() 109.
        it->clipW = rect.width();
        it->clipH = rect.height();
    });
}

QString CSignalSource::getGroupName(qint64 groupID) const
{
    const GroupSnapshot list = getAllGroup();
    const sSignalGroupInfo* group = findGroup(*list, groupID);
    return group ? QString::fromStdString(group->groupName) : QString();
}

void CSignalSource::getGroupNameInfo(std::vector<sGroupInfo>& vName) const
{
    vName.clear();
    const GroupSnapshot list = getAllGroup();
    for (const sSignalGroupInfo& g : *list)
        vName.push_back({g.groupID, g.groupName});
}

// Names come out in the order of the store, not of vId, and ids without a signal are left out. For
// vId 9, 4, 7 with 4 stored before 9 and 7 unknown, the result is the names of 4 and 9, so
// positions in the two vectors do not correspond.
void CSignalSource::getSignalName(const std::vector<qint64>& vId, std::vector<QString>& vName) const
{
    vName.clear();
    const SignalSnapshot list = getAllSignal();
    for (const sSignalInfo& s : *list) {
        if (std::find(vId.begin(), vId.end(), s.signalID) != vId.end())
            vName.push_back(QString::fromStdString(s.signalName));
    }
}

// An unknown group gives an empty vector. Only stored signals are named here, so members that
// stand for cameras alone are missing from the result.
void CSignalSource::getSignalNameList(qint64 groupID, std::vector<QString>& vName) const
{
    vName.clear();
    const GroupSnapshot groups = getAllGroup();
    if (const sSignalGroupInfo* group = findGroup(*groups, groupID))
        getSignalName(group->vSignalID, vName);
}
