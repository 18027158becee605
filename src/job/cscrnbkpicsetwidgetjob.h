#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"
#include "sender/coutcome.h"

#include <string>

class CScrnBkPicData;

// Background-picture requests of the background-picture dialog and the
// workspace page. The picture itself travels as UDP packets (PicSendJob).
class CScrnBkPicSetWidgetJob : public CJobBase
{
public:
    explicit CScrnBkPicSetWidgetJob(CScrnBkPicData* pScrnBkPicData = nullptr)
        : m_pScrnBkPicData(pScrnBkPicData)
    {
    }

    bool getScrnBkPic(qint64 scrnID);
    bool getCurScrnBkPicEnable(qint64 scrnID);
    bool getScrnCurBackPic(qint64 scrnID);
    // Not sent without a data object (also for the next one).
    COutcome deleteBkPic(const std::string& fileName, const std::string& md5);
    // Sends the show type of every picture the data object holds, in its order.
    COutcome setBkPicShowType(qint64 scrnID);
    // Done: the manager answered, and `repeated` says whether it holds the
    // picture already (false in every other case).
    COutcome querySameScrnBackPicture(const sQuerySameScrnPicInfo& queryInfo, bool& repeated);
    // Not waited for; `requestSerial`, when given, receives the serial that
    // names the request's answer (CSender::uploadScrnBackPicture).
    bool uploadScrnBkPic(qint64 scrnID, const sScrnBkPicData& picData, quint64* requestSerial = nullptr);
    bool setCurScrnBkPic(qint64 scrnID, const std::string& fileName, const std::string& md5,
                         quint64* requestSerial = nullptr);
    COutcome setScrnBkPicEnable(qint64 scrnID, bool enable);

private:
    CScrnBkPicData* m_pScrnBkPicData;
};
