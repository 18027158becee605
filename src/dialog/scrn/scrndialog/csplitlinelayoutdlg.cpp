#include "dialog/scrn/scrndialog/csplitlinelayoutdlg.h"

CSplitlineLayoutDlg::CSplitlineLayoutDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
}

void CSplitlineLayoutDlg::finishTypeSelect() {}

void CSplitlineLayoutDlg::onOK()
{
    reject();
}

void CSplitlineLayoutDlg::onCancel() {}
