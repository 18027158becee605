/*
 * Sends the KVM-group requests through the shared CSender and keeps their outcomes. Creating
 * builds a fresh record here, while saving sends the one found in the page's data object, so that
 * object must be filled before a save can go out.
 */
#include "job/ckvmbindwidgetjob.h"

#include "core/ckvmbindwidgetdata.h"
#include "idgen/idgenerator.h"
#include "sender/csender.h"

bool CKvmBindWidgetJob::getKvmGroupInfo()
{
    startOperation();
    return dealRes(CSender::getInstance().getKvmBindList());
}

COutcome CKvmBindWidgetJob::createKvmGroup(const QString& name)
{
    startOperation();
    sKvmInfo kvm;
    // The id is made on this side, so calling again with the same name asks for another group.
    kvm.kvmID = NextId();
    kvm.name = name.toStdString();
    kvm.row = 1;
    kvm.column = 1;
    kvm.vKvmBindInfo = {sKvmBindInfo{0, 0}};
    return dealRes(CSender::getInstance().createKvmBind(kvm));
}

COutcome CKvmBindWidgetJob::saveKvmGroup(qint64 kvmID)
{
    startOperation();
    // The save replaces the source's whole record: only one the last list
    // read from the manager holds is sent, never an empty default.
    sKvmInfo kvm;
    // Without a data object the record stays unfilled and the id comparison below decides. For id
    // 42 only a record that itself carries 42 is sent; ids of 0 or less are refused even if the
    // record matches.
    if (m_pKvmBindData)
        m_pKvmBindData->getDefKvmInfo(kvmID, kvm);
    if (kvmID <= 0 || kvm.kvmID != kvmID)
        return COutcome::notSent();
    return dealRes(CSender::getInstance().saveKvmBind(kvm));
}

COutcome CKvmBindWidgetJob::deleteKvmGroup(qint64 kvmID)
{
    startOperation();
    return dealRes(CSender::getInstance().deleteKvmBind(kvmID));
}

COutcome CKvmBindWidgetJob::renameKvmGroup(qint64 kvmID, const QString& name)
{
    startOperation();
    return dealRes(CSender::getInstance().renameKvmBind(kvmID, name.toStdString()));
}
