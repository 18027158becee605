/*
 * Keeps the wording in text(), apart from show(), which raises the toast.
 */
#include "dialog/customUI/coutcomedoubttip.h"

#include "dialog/customUI/toastdialog.h"

QString COutcomeDoubtTip::text()
{
    return tr("上一条命令的结果提示可能有误，页面显示的是管理设备的当前状态");
}

void COutcomeDoubtTip::show()
{
    ToastDialog::popUp(text(), e_warning);
}
