/*
 * Picks the translated text for a list's condition purely from the arguments, and hands texts to
 * the toast. Only shownInDoubt looks at a wall's actual state, by asking the job layer, so it is
 * the check to make before sending something built from the list.
 */
#include "dialog/scrn/cwalllisttip.h"

#include "cprotocolDefine.h"
#include "dialog/customUI/toastdialog.h"
#include "job/cscrnwidgetjob.h"

QString CWallListTip::notCome(EList list, bool refused)
{
    if (refused)
        return list == EList::presets
                   ? tr("管理设备拒绝了场景列表的读取或发来的数据无法解析，正在重新读取…")
                   : tr("管理设备拒绝了轮巡列表的读取或发来的数据无法解析，正在重新读取…");
    return list == EList::presets ? tr("场景列表尚未从管理设备返回") : tr("轮巡列表尚未从管理设备返回");
}

QString CWallListTip::lastRead(bool refused)
{
    return refused ? tr("显示的是上次读取的轮巡列表；管理设备拒绝了读取或发来的数据无法解析，正在重新读取…")
                   : tr("轮巡列表尚未从管理设备返回，显示的是上次读取的列表");
}

QString CWallListTip::inDoubt(EList list)
{
    return list == EList::presets ? tr("场景列表尚未从管理设备返回，正在重新读取…")
                                  : tr("轮巡列表尚未从管理设备返回，正在重新读取…");
}

void CWallListTip::show(const QString& text)
{
    ToastDialog::popUp(text, e_tip);
}

bool CWallListTip::shownInDoubt(EList list, qint64 scrnID)
{
    // The job keeps doubt per read request, so the list kind is first mapped to the request that
    // reads it.
    const int request = list == EList::presets ? host_get_scrn_scenelist : host_get_scrn_looplist;
    if (!CScrnWidgetJob::listInDoubt(request, scrnID))
        return false;
    show(inDoubt(list));
    return true;
}
