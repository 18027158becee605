#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"
#include "sender/coutcome.h"

class COSDSetDlgData;

// OSD requests of the OSD dialog, the workspace page and the OSD converter.
// The two saves send a caption given by pointer; a null one sends nothing.
class CScrnOSDWidgetJob : public CJobBase
{
public:
    explicit CScrnOSDWidgetJob(COSDSetDlgData* pOSDSetData = nullptr)
        : m_pOSDSetData(pOSDSetData)
    {
    }

    bool saveCurOSD(const sOSDParam* pScrnOSD);
    COutcome setScrnOSDEnable(qint64 scrnID, bool enable);
    COutcome deleteScrnOSD(qint64 scrnID, qint64 osdID);
    COutcome getScrnOSDList(qint64 scrnID);
    bool getScrnOSDEnable(qint64 scrnID);
    COutcome getScrnOSD(qint64 osdID);
    COutcome getSignalOSD(qint64 signalID);
    // The same reads not waited for (a dialog reading again): true once
    // handed over; `serial` receives the request's serial.
    bool askScrnOSD(qint64 osdID, quint64& serial);
    bool askSignalOSD(qint64 signalID, quint64& serial);
    bool setSignalOSD(const sOSDParam* pScrnOSD);
    bool setSignalOSDEnable(qint64 signalID, bool enable);

private:
    COSDSetDlgData* m_pOSDSetData; // not read by the requests
};
