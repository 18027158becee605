#pragma once
// What an id means in every list the manager reports, decided once: an id
// names one entry, so an id that is not positive names nothing (0 is the
// protocol's "none": a clip's main signal, a free channel) and a repeated id
// names the entry listed before it. Such entries are dropped and the first
// entry of each id is kept. So no row is shown twice, nothing is matched to
// "none" (a signal with id 0 would take every ordinary signal, whose sourceID
// is 0, as its clip), and a list that repeats an id does not count as changed
// at every poll, since the change tests match entries by id.

#include <QtGlobal>

#include <unordered_set>
#include <utility>
#include <vector>

namespace listids {

// What keepFirstValid dropped from one list.
struct Dropped
{
    int notPositive = 0; // id 0 or negative (also a missing or mistyped id key)
    int repeated = 0;    // id already listed before

    bool any() const { return notPositive != 0 || repeated != 0; }
    Dropped& operator+=(const Dropped& other)
    {
        notPositive += other.notPositive;
        repeated += other.repeated;
        return *this;
    }
};

// Drops, in place, the entries whose id is not positive or repeats an
// earlier one; the others keep their order. Linear; moves nothing when the
// list is clean.
template<class T, class IdOf>
Dropped keepFirstValid(std::vector<T>& list, IdOf idOf)
{
    Dropped dropped;
    std::unordered_set<qint64> seen;
    seen.reserve(list.size());
    auto out = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        const qint64 id = idOf(*it);
        if (id <= 0) {
            ++dropped.notPositive;
            continue;
        }
        if (!seen.insert(id).second) {
            ++dropped.repeated;
            continue;
        }
        if (out != it)
            *out = std::move(*it);
        ++out;
    }
    list.erase(out, list.end());
    return dropped;
}

// The same for a list of bare ids (group members, a loop's presets).
inline Dropped keepFirstValidIds(std::vector<qint64>& ids)
{
    return keepFirstValid(ids, [](qint64 id) { return id; });
}

} // namespace listids
