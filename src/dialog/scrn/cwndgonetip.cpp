/*
 * Shows one fixed toast: the window is gone, nothing was sent.
 */
#include "dialog/scrn/cwndgonetip.h"

#include "dialog/customUI/toastdialog.h"

void CWndGoneTip::show()
{
    ToastDialog::popUp(tr("该窗口已不在屏组上，操作未发送"), e_tip);
}
