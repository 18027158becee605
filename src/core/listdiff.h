#pragma once
// The change test the stores share: does a reply's list differ from the
// stored one? Entries are matched by id (the first stored entry of an id
// counts), so order alone is no change. Linear, since it runs under the
// store's lock at every poll.

#include <QtGlobal>

#include <unordered_map>
#include <unordered_set>
#include <vector>

template<class T, class IdOf>
bool listDiffers(const std::vector<T>& list, const std::vector<T>& stored, IdOf idOf)
{
    if (list.size() != stored.size())
        return true;
    std::unordered_map<qint64, const T*> storedById;
    for (const T& item : stored)
        storedById.emplace(idOf(item), &item);
    std::unordered_set<qint64> listIds;
    for (const T& item : list) {
        const auto found = storedById.find(idOf(item));
        if (found == storedById.end() || !(*found->second == item))
            return true;
        listIds.insert(idOf(item));
    }
    // Equal sizes and every entry found can still leave out a stored id when
    // the reply repeats one.
    return listIds.size() != storedById.size();
}
