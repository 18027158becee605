#pragma once
// "Layout" chooser of a seat's screen grid on the dialog frame.

#include <QSize>

#include "dialog/customUI/ccustomdialog.h"

class CNormalLayoutPaint;

class CNormalLayoutDlg : public CCustomDialog
{
    Q_OBJECT
public:
    explicit CNormalLayoutDlg(QWidget* parent = nullptr);

    // width = rows, height = columns.
    void SetLayoutType(QSize type);
    QSize getSelectType() const { return m_type; }
    CNormalLayoutPaint* picker() const { return m_pNormalLayoutPaint; }

    void onOK() override;
    void onCancel() override {}

private:
    CNormalLayoutPaint* m_pNormalLayoutPaint = nullptr;
    QSize m_type{1, 1};
};
