/*
 * Holds one copy of the user's right on each screen, in a process-wide instance, and compares it
 * with rights reported later. refill or deleteAllScrnRight plus addScrnRight store the rights;
 * scrnRightsChange asks scrnRights entry by entry. Each of these locks on its own, so a refill may
 * fall between two entries of one comparison.
 */
#include "cscrnrightsdata.h"

#include <algorithm>

CScrnRightsData* CScrnRightsData::getInstance()
{
    static CScrnRightsData* instance = new CScrnRightsData; // never destroyed
    return instance;
}

void CScrnRightsData::deleteAllScrnRight()
{
    std::lock_guard<std::mutex> locker(m_mtx);
    m_vScrnRightInfo.clear();
}

void CScrnRightsData::addScrnRight(const sScrnInfo& screen)
{
    std::lock_guard<std::mutex> locker(m_mtx);
    m_vScrnRightInfo.push_back({screen.scrnID, screen.name, screen.rights});
}

void CScrnRightsData::refill(const std::vector<sScrnInfo>& screens)
{
    // Built before the lock is taken, so a reader waits for a swap and not for the copying.
    std::vector<sScrnRights> rights;
    rights.reserve(screens.size());
    for (const sScrnInfo& screen : screens)
        rights.push_back({screen.scrnID, screen.name, screen.rights});
    std::lock_guard<std::mutex> locker(m_mtx);
    m_vScrnRightInfo.swap(rights);
}

bool CScrnRightsData::scrnRights(qint64 scrnID, int right) const
{
    std::lock_guard<std::mutex> locker(m_mtx);
    const auto it = std::find_if(m_vScrnRightInfo.begin(), m_vScrnRightInfo.end(),
                                 [scrnID](const sScrnRights& r) { return r.scrnID == scrnID; });
    return it == m_vScrnRightInfo.end() || it->rights != right;
}

bool CScrnRightsData::scrnRightsChange(const std::vector<sScrnRights>& list) const
{
    return std::any_of(list.begin(), list.end(),
                       [this](const sScrnRights& r) { return scrnRights(r.scrnID, r.rights); });
}
