#pragma once
// How the shell reads module rights (0 full control, 1 read only, 2 hidden,
// 3 none): a module or tab is hidden at 2 and at any value outside 0..3, and
// editable only at 0. The title bar, the module switcher and the settings
// shell all choose their visible buttons, pages and the fallback page here,
// so they never disagree.

#include "cprotocoldata.h"

class CShellRights
{
public:
    // Module pages in title-bar order.
    enum EModule { e_scrnModule = 0, e_matrixModule, e_envCtrlModule, e_systemModule, e_moduleCount };
    // Settings tabs in tab order: the names of the rows of kSettingsTabs
    // (settingstabs.h, which checks the order); the last two exist only with
    // extended settings.
    enum ETab
    {
        e_signalGroupTab = 0,
        e_ipcTab,
        e_scrnGroupTab,
        e_seatTab,
        e_rightTab,
        e_deviceNodeTab,
        e_kvmBindTab,
        e_avBindTab,
        e_tabCount
    };

    static bool isHidden(int right);
    static bool isEditable(int right);

    static bool isModuleHidden(int module, const KorvaneRights& rights);
    // Video wall, then matrix, then central control, then settings.
    static int firstVisibleModule(const KorvaneRights& rights);

    // The right that governs a settings tab (its row in kSettingsTabs; the
    // binding tabs: signalRights); hidden for an unknown tab.
    static int tabRight(int tab, const KorvaneRights& rights);
    // Tab 0 unless hidden, else the first visible one of the others (binding
    // tabs only when extended); -1 when every tab is hidden.
    static int firstVisibleTab(const KorvaneRights& rights, bool extended);
};
