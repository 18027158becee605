#include "job/cscrnbkpicsetwidgetjob.h"

#include "core/cscrnbkpicdata.h"
#include "sender/csender.h"

#include <vector>

bool CScrnBkPicSetWidgetJob::getScrnBkPic(qint64 scrnID)
{
    startOperation();
    if (!m_pScrnBkPicData)
        return false;
    return dealRes(CSender::getInstance().getScrnBackPicture(scrnID));
}

bool CScrnBkPicSetWidgetJob::getCurScrnBkPicEnable(qint64 scrnID)
{
    startOperation();
    return dealRes(CSender::getInstance().getScrnBackPicEnable(scrnID));
}

bool CScrnBkPicSetWidgetJob::getScrnCurBackPic(qint64 scrnID)
{
    startOperation();
    return dealRes(CSender::getInstance().getScrnCurBackPic(scrnID));
}

bool CScrnBkPicSetWidgetJob::deleteBkPic(const std::string& fileName, const std::string& md5)
{
    startOperation();
    if (!m_pScrnBkPicData)
        return false;
    return dealRes(CSender::getInstance().deleteScrnBackPicture(fileName, md5));
}

bool CScrnBkPicSetWidgetJob::setBkPicShowType(qint64 scrnID)
{
    startOperation();
    if (!m_pScrnBkPicData)
        return false;
    std::vector<sBackPicShowType> showTypes;
    for (const sScrnBkPicData& picture : *m_pScrnBkPicData->getScrnPicData()) {
        sBackPicShowType showType;
        showType.MD5 = picture.picInfo.md5;
        showType.fileName = picture.picInfo.fileName;
        showType.showType = picture.showType; // the record's own, not the one inside picInfo
        showTypes.push_back(showType);
    }
    return dealRes(CSender::getInstance().setScrnBackPicShowType(scrnID, showTypes));
}

bool CScrnBkPicSetWidgetJob::querySameScrnBackPicture(const sQuerySameScrnPicInfo& queryInfo)
{
    startOperation();
    // The sender answers true on failure; the rule reads that as not 0.
    return dealRes(CSender::getInstance().querySameScrnBackPicture(queryInfo));
}

bool CScrnBkPicSetWidgetJob::uploadScrnBkPic(qint64 scrnID, const sScrnBkPicData& picData)
{
    startOperation();
    return dealRes(CSender::getInstance().uploadScrnBackPicture(scrnID, picData.picInfo));
}

bool CScrnBkPicSetWidgetJob::setCurScrnBkPic(qint64 scrnID, const std::string& fileName, const std::string& md5)
{
    startOperation();
    return dealRes(CSender::getInstance().setScrnCurBackPic(scrnID, fileName, md5));
}

bool CScrnBkPicSetWidgetJob::setScrnBkPicEnable(qint64 scrnID, bool enable)
{
    startOperation();
    return dealRes(CSender::getInstance().setScrnBackPicEnable(scrnID, enable));
}
