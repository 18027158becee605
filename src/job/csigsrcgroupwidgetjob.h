#pragma once

#include "job/cjobbase.h"

#include <QString>

class CSignalGroupWidgetData;

// Requests of the input-group page.
class CSigSrcGroupWidgetJob : public CJobBase
{
public:
    explicit CSigSrcGroupWidgetJob(CSignalGroupWidgetData* pSigGroupData = nullptr)
        : m_pSigGroupData(pSigGroupData)
    {
    }

    bool getSigSrcGroupInfo();
    bool getIpcSigSrcList();
    COutcome createSigSrcGroup(const QString& name);
    COutcome deleteSigSrcGroup(qint64 groupID);
    // Sends the group as the page's working copy holds it.
    COutcome saveSigSrcGroup(qint64 groupID);
    COutcome renameSigSrcGroup(qint64 groupID, const QString& name);

private:
    CSignalGroupWidgetData* m_pSigGroupData;
};
