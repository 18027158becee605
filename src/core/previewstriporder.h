#pragma once
// The order of the preview strip's tiles, worked out over light entries so
// that a refill of thousands of signals costs a pass over ids and names and
// the strip builds only the tiles it shows.

#include <QtGlobal>

#include <string>
#include <vector>

namespace previewstrip {

// One id the strip lists, as the signal store (first) or the camera store
// knows it. `name` points into the store's snapshot the caller holds.
struct Entry
{
    qint64 id = 0;
    qint64 sourceID = 0;
    const std::string* name = nullptr;
    int right = 0;
    bool clip = false; // a cropped copy of a stored signal
};

// Positions into `entries` (in listing order), in the strip's order: the
// entries that are no copies and not hidden, by name (stable); each copy
// right after the first entry placed with its source's id, a later copy of
// the same source before an earlier one; a copy whose source is not placed
// when its turn comes, or whose id is placed already, is left out. Empty
// when no entry is placed but copies.
std::vector<int> order(const std::vector<Entry>& entries);

} // namespace previewstrip
