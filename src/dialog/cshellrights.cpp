/*
 * Turns raw right values into decisions on what is hidden, what is editable and where to fall
 * back. The module and tab functions all decide through isHidden, and the settings module counts
 * as hidden exactly when its non-extended tabs are.
 */
#include "cshellrights.h"

#include "commonDefine.h"
#include "dialog/settingstabs.h"

bool CShellRights::isHidden(int right)
{
    // e_none is not hidden: such a page shows but is not editable.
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
        // One page serves both rights, so one visible right keeps it.
        return isHidden(r.centerCtrlRights) && isHidden(r.ipcCtrlRights);
    case e_systemModule:
        // Hidden when every tab shown without extended settings is hidden.
        for (int tab = 0; tab < settingsTabCount(false); ++tab) {
            if (!isHidden(tabRight(tab, r)))
                return false;
        }
        return true;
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
    // Settings is the fallback without a test of its own, so the caller gets a valid module even
    // when that one is hidden too.
    return e_systemModule;
}

int CShellRights::tabRight(int tab, const KorvaneRights& r)
{
    // The bounds test must come before the table is indexed; the right is then read through the
    // row's pointer to member.
    if (tab < 0 || tab >= kSettingsTabCount)
        return e_hide;
    return r.*kSettingsTabs[tab].right;
}

int CShellRights::firstVisibleTab(const KorvaneRights& rights, bool extended)
{
    const int count = settingsTabCount(extended);
    for (int tab = e_signalGroupTab; tab < count; ++tab) {
        if (!isHidden(tabRight(tab, rights))) {
            return tab;
        }
    }
    return -1;
}
