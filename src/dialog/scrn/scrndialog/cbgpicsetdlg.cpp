#include "dialog/scrn/scrndialog/cbgpicsetdlg.h"

#include <QTimer>

CBgPicSetDlg::CBgPicSetDlg(CScrnWidgetData* pScrnData, QWidget* parent)
    : CApplayBaseDlg(parent)
    , m_pScrnData(pScrnData)
{
    // Nothing to edit yet: a modal run ends at once.
    QTimer::singleShot(0, this, &QDialog::reject);
}

CBgPicSetDlg::~CBgPicSetDlg() = default;

void CBgPicSetDlg::onOK()
{
}

void CBgPicSetDlg::onCancel()
{
}
