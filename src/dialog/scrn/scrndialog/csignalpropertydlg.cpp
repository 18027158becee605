#include "dialog/scrn/scrndialog/csignalpropertydlg.h"

CSignalPropertyDlg::CSignalPropertyDlg(sSignalInfo& signalInfo, QWidget* parent)
    : CCustomDialog(parent, e_null)
    , m_pSignalInfo(signalInfo)
{
    setAcceptQuit(false);
}

void CSignalPropertyDlg::setWidgetEnable(bool) {}

void CSignalPropertyDlg::banModifyNodeNameEnable() {}

void CSignalPropertyDlg::getSignalInfo(sSignalInfo& out) const
{
    out = m_pSignalInfo;
}

void CSignalPropertyDlg::onOK()
{
    reject();
}

void CSignalPropertyDlg::onCancel() {}
