#pragma once
// The logged-in user's right on each screen group, as last reported with the
// screen list (11554), so that a user-rights reply can tell whether they
// changed. Filled by the workspace observer, read by the multi-device sync
// observer, both on the socket thread; locked all the same (doc/threading.md).

#include <mutex>
#include <vector>

#include "cprotocoldata.h"

class CScrnRightsData
{
public:
    static CScrnRightsData* getInstance();

    void deleteAllScrnRight();
    void addScrnRight(const sScrnInfo& screen);
    // Replaces the list in one step with the screens in the given order (the
    // workspace observer passes the screen list from the last to the first).
    void refill(const std::vector<sScrnInfo>& screens);

    // True when no stored entry has the id, or the first one holds another right.
    bool scrnRights(qint64 scrnID, int right) const;
    // True as soon as scrnRights() is true for an entry of `list`; false for an
    // empty list. Stored entries that `list` lacks do not count.
    bool scrnRightsChange(const std::vector<sScrnRights>& list) const;

private:
    CScrnRightsData() = default;

    mutable std::mutex m_mtx; // std::mutex: ThreadSanitizer sees its ordering
    std::vector<sScrnRights> m_vScrnRightInfo;
};
