/*
 * Puts up one fixed tip toast and keeps no state.
 */
#include "dialog/scrn/cawaitedwalltip.h"

#include "dialog/customUI/toastdialog.h"

void CAwaitedWallTip::show()
{
    ToastDialog::popUp(tr("屏组数据尚未从管理设备返回，请稍候"), e_tip);
}
