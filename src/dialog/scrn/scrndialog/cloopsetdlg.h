#pragma once
// Editor of the preset loops of the current screen group. Everything is
// edited on a working copy; OK saves the whole list of the group's loops
// in one request and re-reads them.

#include <vector>

#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/ccustomdialog.h"

class CLoopSetDlg : public CCustomDialog
{
    Q_OBJECT
public:
    CLoopSetDlg(CScrnWidgetData* pData, QWidget* parent = nullptr);

    void onOK() override;
    void onCancel() override;

private:
    CScrnWidgetData* m_pData = nullptr; // not owned
};
