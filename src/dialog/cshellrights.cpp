#include "cshellrights.h"

#include "commonDefine.h"

bool CShellRights::isHidden(int right)
{
    return right < e_all_right || right > e_none || right == e_hide;
}

bool CShellRights::isEditable(int right)
{
    return right == e_all_right;
}

bool CShellRights::isModuleHidden(int module, const KorvaneRights& r)
{
    switch (module) {
    case e_scrnModule:
        return isHidden(r.scrnRights);
    case e_matrixModule:
        return isHidden(r.matrixRights);
    case e_envCtrlModule:
        return isHidden(r.centerCtrlRights) && isHidden(r.ipcCtrlRights);
    case e_systemModule:
        return isHidden(r.signalRights) && isHidden(r.IPCRights) && isHidden(r.scrnCtrlRights)
               && isHidden(r.kvmCtrlRights) && isHidden(r.permissionRights) && isHidden(r.deviceStatusRights);
    default:
        return true;
    }
}

int CShellRights::firstVisibleModule(const KorvaneRights& rights)
{
    for (int module = e_scrnModule; module < e_systemModule; ++module) {
        if (!isModuleHidden(module, rights)) {
            return module;
        }
    }
    return e_systemModule;
}

int CShellRights::tabRight(int tab, const KorvaneRights& r)
{
    switch (tab) {
    case e_signalGroupTab:
    case e_kvmBindTab:
    case e_avBindTab:
        return r.signalRights;
    case e_ipcTab:
        return r.IPCRights;
    case e_scrnGroupTab:
        return r.scrnCtrlRights;
    case e_seatTab:
        return r.kvmCtrlRights;
    case e_rightTab:
        return r.permissionRights;
    case e_deviceNodeTab:
        return r.deviceStatusRights;
    default:
        return e_hide;
    }
}

int CShellRights::firstVisibleTab(const KorvaneRights& rights, bool extended)
{
    const int count = extended ? e_tabCount : e_kvmBindTab;
    for (int tab = e_signalGroupTab; tab < count; ++tab) {
        if (!isHidden(tabRight(tab, rights))) {
            return tab;
        }
    }
    return -1;
}
