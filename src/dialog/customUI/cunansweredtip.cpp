#include "dialog/customUI/cunansweredtip.h"

#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/toastdialog.h"

void CUnansweredTip::show()
{
    ToastDialog::popUp(tr("管理设备尚未应答，请稍候"), e_tip);
}

bool CUnansweredTip::shownFor(CJobBase::EOutcome outcome)
{
    if (outcome != CJobBase::e_outcome_unanswered)
        return false;
    show();
    return true;
}

void CUnansweredTip::tellFailure(CJobBase::EOutcome outcome, const QString& failureText, QWidget* parent)
{
    if (!shownFor(outcome))
        CMessageDialog::showModal(failureText, e_warning, parent);
}
