#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"
#include "sender/coutcome.h"

#include <QString>

class CSpliceSettingsWidgetData;

// Requests of the screen-group settings pages. It checks names against its
// data object and updates the data object once the manager accepted a change.
class CSpliceSetWidgetJob : public CJobBase
{
public:
    explicit CSpliceSetWidgetJob(CSpliceSettingsWidgetData* pSpliceData = nullptr)
        : m_pSpliceData(pSpliceData)
    {
    }

    bool getUsedAndUnusedNodeInfo();
    bool getScrnLayout();
    // Not sent when a group of the same type already has that name (its own included).
    COutcome renameScrn(qint64 scrnID, const QString& newName);
    // Not sent for a layout without a valid id. Once done the
    // layout is stored (saved when isSave, else added).
    COutcome createSaveScrn(const sScrnLayoutInfo& scrnLayoutInfo, bool isSave);
    COutcome deleteScrn(qint64 scrnID);
    // Not sent for a group without a valid id.
    COutcome outputMark(qint64 scrnID, bool isStart);
    COutcome outputTest(qint64 scrnID, bool isStart, int color);
    // Not waited for: true when handed to the link (never for device 0).
    bool SetBlackoutParam(qint64 devID, int blackout);

private:
    CSpliceSettingsWidgetData* m_pSpliceData;
};
