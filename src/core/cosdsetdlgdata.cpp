/*
 * Keeps the picture fields of the edited OSD in step with the base64 picture held beside it.
 */
#include "cosdsetdlgdata.h"

void COSDSetDlgData::SetOSDBackPicBaseInfo(const std::string& name, const std::string& md5)
{
    m_osdParam.backPicName = name;
    m_osdParam.backPicMD5 = md5;
}

void COSDSetDlgData::clearPicFields()
{
    m_osdParam.backPicName.clear();
    m_osdParam.backPicMD5.clear();
    m_osdParam.backPicWidth = 0;
    m_osdParam.backPicHeight = 0;
}

void COSDSetDlgData::DelOSDBackPic()
{
    clearPicFields();
    m_backPic.clear();
}

void COSDSetDlgData::ClickedOSDPicBack()
{
    if (m_backPic.empty())
        clearPicFields();
}

void COSDSetDlgData::applyRead(const sScrnOSDWithPic& osd)
{
    m_osdParam = osd.scrnOSD;
    // This has to follow the copy above, because DelOSDBackPic clears picture fields that the copy
    // has just filled.
    if (osd.scrnOSD.backType == e_pic_bkg)
        m_backPic = osd.backPic;
    else
        DelOSDBackPic();
}
