#include "core/previewstriporder.h"

#include "cprotocoldata.h"
#include "core/cnameorder.h"
#include "utils.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace previewstrip {

std::vector<int> order(const std::vector<Entry>& entries)
{
    std::vector<int> records;
    for (int i = 0; i < int(entries.size()); ++i) {
        const Entry& e = entries[size_t(i)];
        if (!e.clip && e.right != e_hide)
            records.push_back(i);
    }
    if (records.empty())
        return {};

    // The stores keep their lists in name order, so the records are mostly
    // one sorted run (signals) or two (signals, then cameras): checking and
    // merging costs far fewer name comparisons than sorting, with the same
    // result as a stable sort.
    const auto byName = [&entries](int a, int b) {
        return CompareByname(*entries[size_t(a)].name, *entries[size_t(b)].name);
    };
    const auto runEnd = std::is_sorted_until(records.begin(), records.end(), byName);
    if (runEnd != records.end()) {
        if (std::is_sorted(runEnd, records.end(), byName))
            std::inplace_merge(records.begin(), runEnd, records.end(), byName);
        else
            std::stable_sort(records.begin(), records.end(), byName);
    }

    // Each copy goes right after the first placed entry with its source's id.
    std::unordered_map<qint64, int> placedAt; // id -> entry placed first with it
    for (int r : records)
        placedAt.emplace(entries[size_t(r)].id, r);
    std::unordered_map<int, std::vector<int>> after; // entry -> copies put after it, in turn
    std::unordered_set<qint64> placedCopies;
    for (int i = 0; i < int(entries.size()); ++i) {
        const Entry& copy = entries[size_t(i)];
        if (!copy.clip)
            continue;
        const auto source = placedAt.find(copy.sourceID);
        if (source == placedAt.end() || !placedCopies.insert(copy.id).second)
            continue;
        after[source->second].push_back(i);
        placedAt.emplace(copy.id, i);
    }

    std::vector<int> result;
    result.reserve(records.size() + placedCopies.size());
    std::vector<int> pending;
    for (int r : records) {
        pending.push_back(r);
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            result.push_back(at);
            // The copy put in last stands first: pushed last, taken first.
            const auto copies = after.find(at);
            if (copies != after.end())
                pending.insert(pending.end(), copies->second.begin(), copies->second.end());
        }
    }
    return result;
}

} // namespace previewstrip
