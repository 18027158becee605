#pragma once
// The background-picture ("basemap") editor of the workspace's current screen
// group. Apply-style: OK applies and keeps the dialog open, so its modal run
// always returns 0.

#include "dialog/scrn/scrndialog/capplaybasedlg.h"

class CScrnWidgetData;

class CBgPicSetDlg : public CApplayBaseDlg
{
    Q_OBJECT
public:
    CBgPicSetDlg(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);
    ~CBgPicSetDlg() override;

    void onOK() override;
    void onCancel() override;

private:
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
};
