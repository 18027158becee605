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
    if (scrnBkData.scrnID == m_scrnID)
        m_vPicData = scrnBkData.vPicData;
}

void CScrnBkPicData::setPicShowType(const std::string& MD5, int showType)
{
    auto it = findByDigest(m_vPicData, MD5);
    if (it != m_vPicData.end())
        it->showType = showType;
}

int CScrnBkPicData::getPicShowType(const std::string& MD5) const
{
    auto it = findByDigest(m_vPicData, MD5);
    return it != m_vPicData.end() ? it->showType : int(e_show_full);
}

bool CScrnBkPicData::deletePicInfo(const std::string& MD5)
{
    auto it = findByDigest(m_vPicData, MD5);
    if (it == m_vPicData.end())
        return false;
    m_vPicData.erase(it);
    return true;
}
