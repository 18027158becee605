#pragma once

#include "job/cjobbase.h"

#include <QString>

class CKvmBindWidgetData;

// Requests of the KVM-binding page; the list arrives at CKvmBindObserver.
class CKvmBindWidgetJob : public CJobBase
{
public:
    explicit CKvmBindWidgetJob(CKvmBindWidgetData* pKvmBindData = nullptr)
        : m_pKvmBindData(pKvmBindData)
    {
    }

    bool getKvmGroupInfo();
    // A new group of one empty cell.
    COutcome createKvmGroup(const QString& name);
    // Sends the group as the page holds it (a default group for an unknown id).
    COutcome saveKvmGroup(qint64 kvmID);
    COutcome deleteKvmGroup(qint64 kvmID);
    COutcome renameKvmGroup(qint64 kvmID, const QString& name);

private:
    CKvmBindWidgetData* m_pKvmBindData;
};
