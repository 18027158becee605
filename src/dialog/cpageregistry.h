#pragma once
// The one place where module pages and settings tabs meet the shell. Each
// slot has a factory that builds the page on a parent and binds the shell's
// calls (CShellPage). The built-in factories live in cpageregistry.cpp, one
// case per slot: a page registers itself by filling its case there and
// nowhere else. A slot without a factory gets an empty placeholder page.
// Tests put their own factories in front with registerPage.
//
// GUI thread only.

#include <functional>

class CShellPage;
class QWidget;

enum EPageSlot
{
    // Module pages, in the title bar's order (video matrix, central control
    // and settings are built by the shell around these).
    e_scrnCtrlPage = 0,   // video wall
    e_matrixPage,         // video matrix
    e_envCtrlPage,        // central control
    // Settings pages; their tabs, titles, order and rights are the rows of
    // kSettingsTabs (settingstabs.h), which name these slots.
    e_signalGroupPage,    // input groups
    e_ipcPage,            // IP cameras
    e_splicePage,         // screen groups
    e_seatPage,           // seats
    e_rightManagePage,    // users and rights
    e_kvmBindPage,        // KVM signal sources (extended settings)
    e_avBindPage,         // audio/video binding (extended settings)
    e_pageSlotCount
};

class CPageRegistry
{
public:
    using Factory = std::function<CShellPage*(QWidget* parent)>;

    // Builds the page of a slot on parent: a registered factory first, else
    // the built-in one, else the empty placeholder. Never null.
    static CShellPage* createPage(EPageSlot slot, QWidget* parent);

    // Puts a factory in front of the built-in one (tests); an empty factory
    // removes it again.
    static void registerPage(EPageSlot slot, Factory factory);
    static void clearRegisteredPages();

    // The placeholder of an empty slot: a plain widget that accepts every call.
    static CShellPage* createEmptyPage(QWidget* parent);

    // The two optional settings tabs (start-up option --extended-settings).
    static void setExtendedSettings(bool on);
    static bool isExtendedSettings();
    static const char* extendedSettingsOption() { return "--extended-settings"; }

private:
    static Factory builtInFactory(EPageSlot slot);
};
