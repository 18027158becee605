#pragma once
// Yes/no question before a destructive action; exec() gives 1 for yes.

#include "dialog/customUI/ccustomdialog.h"

class CDeleteConfirmDlg : public CCustomDialog
{
    Q_OBJECT
public:
    CDeleteConfirmDlg(QString title, QString tips, QWidget* parent = nullptr);

    void onOK() override {}
    void onCancel() override {}
};
