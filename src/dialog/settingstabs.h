#pragma once
// The settings tabs, one row each, in tab order: the one table the settings
// shell (CSystemSetWidget) builds its tab buttons, pages, order and
// shellPage lookup from, and CShellRights reads each tab's right from. A new
// settings tab is a row here, its name in CShellRights::ETab (checked below
// against the row's position) and its page slot in cpageregistry.
//
// The device-node tab is the shell's own page (no slot); the last two rows
// exist only with --extended-settings.

#include <QtGlobal>

#include <cstddef>

#include "cprotocoldata.h"
#include "dialog/cpageregistry.h"
#include "dialog/cshellrights.h"

struct sSettingsTab
{
    CShellRights::ETab tab;
    EPageSlot slot;            // kNoPageSlot: the shell builds the page itself
    const char* title;         // translated in the context "CSystemSetWidget"
    int KorvaneRights::*right; // 0 full control, 1 read only, 2 hidden, 3 none
    bool extendedOnly;
};

constexpr EPageSlot kNoPageSlot = e_pageSlotCount;

constexpr sSettingsTab kSettingsTabs[] = {
    {CShellRights::e_signalGroupTab, e_signalGroupPage, QT_TRANSLATE_NOOP("CSystemSetWidget", "输入源分组"),
     &KorvaneRights::signalRights, false},
    {CShellRights::e_ipcTab, e_ipcPage, QT_TRANSLATE_NOOP("CSystemSetWidget", "IPC管理"), &KorvaneRights::IPCRights,
     false},
    {CShellRights::e_scrnGroupTab, e_splicePage, QT_TRANSLATE_NOOP("CSystemSetWidget", "屏组管理"),
     &KorvaneRights::scrnCtrlRights, false},
    {CShellRights::e_seatTab, e_seatPage, QT_TRANSLATE_NOOP("CSystemSetWidget", "坐席管理"),
     &KorvaneRights::kvmCtrlRights, false},
    {CShellRights::e_rightTab, e_rightManagePage, QT_TRANSLATE_NOOP("CSystemSetWidget", "权限管理"),
     &KorvaneRights::permissionRights, false},
    {CShellRights::e_deviceNodeTab, kNoPageSlot, QT_TRANSLATE_NOOP("CSystemSetWidget", "设备节点"),
     &KorvaneRights::deviceStatusRights, false},
    {CShellRights::e_kvmBindTab, e_kvmBindPage, QT_TRANSLATE_NOOP("CSystemSetWidget", "KVM信号源"),
     &KorvaneRights::signalRights, true},
    {CShellRights::e_avBindTab, e_avBindPage, QT_TRANSLATE_NOOP("CSystemSetWidget", "音视频绑定"),
     &KorvaneRights::signalRights, true},
};

constexpr int kSettingsTabCount = int(sizeof(kSettingsTabs) / sizeof(kSettingsTabs[0]));

// How many tabs the shell shows: the rows that are not extended-only, or all.
constexpr int settingsTabCount(bool extended)
{
    int count = 0;
    for (const sSettingsTab& row : kSettingsTabs)
        count += (extended || !row.extendedOnly) ? 1 : 0;
    return count;
}

constexpr bool settingsTabsInOrder()
{
    for (int i = 0; i < kSettingsTabCount; ++i) {
        if (kSettingsTabs[i].tab != i)
            return false;
        // Extended-only rows come last, so the shown tabs are a prefix.
        if (i > 0 && kSettingsTabs[i - 1].extendedOnly && !kSettingsTabs[i].extendedOnly)
            return false;
    }
    return true;
}

static_assert(kSettingsTabCount == CShellRights::e_tabCount, "one row per settings tab");
static_assert(settingsTabsInOrder(), "row i is tab i, extended-only rows last");
