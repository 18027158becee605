#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

#include <QString>

class CSeatSettingWidgetData;

// Requests of the seat settings page.
class CSeatSetWidgetJob : public CJobBase
{
public:
    explicit CSeatSetWidgetJob(CSeatSettingWidgetData* pSeatData = nullptr)
        : m_pSeatData(pSeatData)
    {
    }

    bool getSeatListInfo();
    bool getUsedAndUnusedNodeInfo();
    COutcome createSeatGroup(int rowCount, int colCount, const QString& name);
    // The device's result (the page tells 0x16000033, seat in a call, apart);
    // -1 without sending for a seat or user id that is not positive.
    COutcome deleteSeatGroup(qint64 groupID);
    COutcome clearSeatGroup(qint64 groupID);
    // True without sending when the seat equals its saved copy.
    COutcome saveSeatGroup(const sSeatAllInfo& seatAllInfo);
    // Renames the seat as last saved: unsaved layout edits are not sent.
    COutcome renameSeatGroup(qint64 groupID, const QString& name);

private:
    CSeatSettingWidgetData* m_pSeatData;
};
