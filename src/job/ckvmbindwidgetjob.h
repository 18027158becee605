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
    bool createKvmGroup(const QString& name);
    // Sends the group as the page holds it (a default group for an unknown id).
    bool saveKvmGroup(qint64 kvmID);
    bool deleteKvmGroup(qint64 kvmID);
    bool renameKvmGroup(qint64 kvmID, const QString& name);

private:
    CKvmBindWidgetData* m_pKvmBindData;
};
