#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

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
    // False unsent when a group of the same type already has that name (its own included).
    COutcome renameScrn(qint64 scrnID, const QString& newName);
    // The device's result; -1 unsent for a layout without a valid id. On 0 the
    // layout is stored (saved when isSave, else added).
    COutcome createSaveScrn(const sScrnLayoutInfo& scrnLayoutInfo, bool isSave);
    COutcome deleteScrn(qint64 scrnID);
    bool outputMark(qint64 scrnID, bool isStart);
    bool outputTest(qint64 scrnID, bool isStart, int color);
    bool SetBlackoutParam(qint64 devID, int blackout);

private:
    CSpliceSettingsWidgetData* m_pSpliceData;
};
