/*
 * Sends the requests for a screen's background pictures: reading, uploading, choosing, deleting
 * and switching them on or off. The bool methods tell whether the request was handed over, the
 * others return the sender's COutcome. The picture store is needed by three methods, which send
 * nothing without it, but only setBkPicShowType reads its contents.
 */
#include "job/cscrnbkpicsetwidgetjob.h"

#include "core/cscrnbkpicdata.h"
#include "sender/csender.h"

#include <vector>

bool CScrnBkPicSetWidgetJob::getScrnBkPic(qint64 scrnID)
{
    startOperation();
    // Without the picture store nothing is sent, and lastOutcome() stays at the NotSent set above.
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

COutcome CScrnBkPicSetWidgetJob::deleteBkPic(const std::string& fileName, const std::string& md5)
{
    startOperation();
    if (!m_pScrnBkPicData)
        return COutcome::notSent();
    return CSender::getInstance().deleteScrnBackPicture(fileName, md5);
}

COutcome CScrnBkPicSetWidgetJob::setBkPicShowType(qint64 scrnID)
{
    startOperation();
    if (!m_pScrnBkPicData)
        return COutcome::notSent();
    std::vector<sBackPicShowType> showTypes;
    // Every stored picture goes into the request, not just a changed one, and an empty store sends
    // an empty list. The pictures are not filtered by `scrnID`, so the store must hold that
    // screen's pictures at this point.
    for (const sScrnBkPicData& picture : *m_pScrnBkPicData->getScrnPicData()) {
        sBackPicShowType showType;
        showType.MD5 = picture.picInfo.md5;
        showType.fileName = picture.picInfo.fileName;
        showType.showType = picture.showType; // the record's own, not the one inside picInfo
        showTypes.push_back(showType);
    }
    return CSender::getInstance().setScrnBackPicShowType(scrnID, showTypes);
}

// There are two results: the COutcome tells how the request went and `repeated` carries the
// answer, so a caller needs both.
COutcome CScrnBkPicSetWidgetJob::querySameScrnBackPicture(const sQuerySameScrnPicInfo& queryInfo, bool& repeated)
{
    startOperation();
    return CSender::getInstance().querySameScrnBackPicture(queryInfo, repeated);
}

bool CScrnBkPicSetWidgetJob::uploadScrnBkPic(qint64 scrnID, const sScrnBkPicData& picData, quint64* requestSerial)
{
    startOperation();
    return dealRes(CSender::getInstance().uploadScrnBackPicture(scrnID, picData.picInfo, requestSerial));
}

bool CScrnBkPicSetWidgetJob::setCurScrnBkPic(qint64 scrnID, const std::string& fileName, const std::string& md5,
                                             quint64* requestSerial)
{
    startOperation();
    return dealRes(CSender::getInstance().setScrnCurBackPic(scrnID, fileName, md5, requestSerial));
}

COutcome CScrnBkPicSetWidgetJob::setScrnBkPicEnable(qint64 scrnID, bool enable)
{
    startOperation();
    return CSender::getInstance().setScrnBackPicEnable(scrnID, enable);
}
