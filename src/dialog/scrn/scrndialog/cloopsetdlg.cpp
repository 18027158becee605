#include "dialog/scrn/scrndialog/cloopsetdlg.h"

CLoopSetDlg::CLoopSetDlg(CScrnWidgetData* pData, QWidget* parent)
    : CCustomDialog(parent, e_null)
    , m_pData(pData)
{
}

void CLoopSetDlg::onOK() {}

void CLoopSetDlg::onCancel() {}
