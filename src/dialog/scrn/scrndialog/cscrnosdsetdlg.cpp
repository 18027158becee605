#include "dialog/scrn/scrndialog/cscrnosdsetdlg.h"

CScrnOSDSetDlg::CScrnOSDSetDlg(CScrnWidgetData* scrnData)
    : CApplayBaseDlg(nullptr)
    , _scrnData(scrnData)
{
    setFixedSize(742, 624);
}

CScrnOSDSetDlg::~CScrnOSDSetDlg() = default;

bool CScrnOSDSetDlg::InitOSDParam(long long signalID)
{
    Q_UNUSED(signalID);
    return false;
}

void CScrnOSDSetDlg::onOK()
{
}

void CScrnOSDSetDlg::onCancel()
{
}
