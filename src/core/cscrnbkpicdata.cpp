/*
 * Holds one screen's background pictures and the operator's show types that the manager's list
 * does not yet have. setPicShowType records an edit by digest, and setPicData lays it over each
 * new list until the list agrees.
 */
#include "cscrnbkpicdata.h"

#include <algorithm>

namespace {

template <typename List>
auto findByDigest(List& list, const std::string& MD5)
{
    return std::find_if(list.begin(), list.end(),
                        [&MD5](const sScrnBkPicData& data) { return data.picInfo.md5 == MD5; });
}

} // namespace

void CScrnBkPicData::setPicData(const sScrnBkPic& scrnBkData)
{
    // A list for another screen is ignored, and the edits stay as they are.
    if (scrnBkData.scrnID != m_scrnID)
        return;
    m_vPicData = scrnBkData.vPicData;
    std::map<std::string, int> unsaved;
    for (sScrnBkPicData& picture : m_vPicData) {
        const auto edit = m_unsavedShowTypes.find(picture.picInfo.md5);
        if (edit == m_unsavedShowTypes.end())
            continue;
        // The manager holds what the operator chose (saved, or equal
        // anyway): from now on the manager's value is shown. A picture no
        // longer listed takes its edit with it.
        if (picture.showType == edit->second)
            continue;
        // With an edit of 2, a list that says 1 is shown as 2 and the edit is kept; a later list
        // that says 2 ends it.
        picture.showType = edit->second;
        unsaved.insert(*edit);
    }
    m_unsavedShowTypes = std::move(unsaved);
}

void CScrnBkPicData::setPicShowType(const std::string& MD5, int showType)
{
    auto it = findByDigest(m_vPicData, MD5);
    if (it == m_vPicData.end())
        return;
    it->showType = showType;
    m_unsavedShowTypes[MD5] = showType;
}

int CScrnBkPicData::getPicShowType(const std::string& MD5) const
{
    auto it = findByDigest(m_vPicData, MD5);
    return it != m_vPicData.end() ? it->showType : int(e_show_full);
}

bool CScrnBkPicData::deletePicInfo(const std::string& MD5)
{
    // Erased even when the picture is not listed, so the edit cannot reappear on a later picture
    // with this digest.
    m_unsavedShowTypes.erase(MD5);
    auto it = findByDigest(m_vPicData, MD5);
    if (it == m_vPicData.end())
        return false;
    m_vPicData.erase(it);
    return true;
}
