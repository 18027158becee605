#include "dialog/customUI/cunansweredtip.h"

#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/toastdialog.h"

void CUnansweredTip::show()
{
    ToastDialog::popUp(tr("管理设备尚未应答，请稍候"), e_tip);
}

bool CUnansweredTip::shownFor(COutcome outcome)
{
    if (!outcome.isUnanswered())
        return false;
    show();
    return true;
}

void CUnansweredTip::tellFailure(COutcome outcome, const QString& failureText, QWidget* parent)
{
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        return;
    case COutcome::EKind::Unanswered:
        show();
        return;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        CMessageDialog::showModal(failureText, e_warning, parent);
        return;
    }
}

void CUnansweredTip::tell(COutcome outcome, const QString& doneText, const QString& failureText, QWidget* parent)
{
    if (outcome.isDone()) {
        if (!doneText.isEmpty())
            ToastDialog::popUp(doneText, e_suc);
        return;
    }
    tellFailure(outcome, failureText, parent);
}
