/*
 * Shows one fixed, translated toast saying the account lacks the permission.
 */
#include "dialog/scrn/cviewonlytip.h"

#include "dialog/customUI/toastdialog.h"

void CViewOnlyTip::show()
{
    ToastDialog::popUp(tr("当前账号权限不足"), e_tip);
}
