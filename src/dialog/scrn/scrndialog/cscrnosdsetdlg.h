#pragma once
// The OSD editor: a text banner with a plain-colour or picture background
// that the manager draws over a screen group (with a workspace model) or
// over one input signal as its logo overlay (without one). Apply-style: OK
// applies and keeps the dialog open, so its modal run always ends rejected.

#include "dialog/scrn/scrndialog/capplaybasedlg.h"

#include <QSize>

class CScrnWidgetData;

class CScrnOSDSetDlg : public CApplayBaseDlg
{
    Q_OBJECT
public:
    // A null model selects signal mode.
    explicit CScrnOSDSetDlg(CScrnWidgetData* scrnData);
    ~CScrnOSDSetDlg() override;

    // 0 for the screen group's OSD, a signal id in signal mode. False: the
    // dialog must not be shown.
    bool InitOSDParam(long long signalID);

    void onOK() override;
    void onCancel() override;

private:
    CScrnWidgetData* _scrnData = nullptr; // not owned
};
