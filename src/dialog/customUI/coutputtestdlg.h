#pragma once
// "Output test" chooser of one test colour on the dialog frame.

#include "dialog/customUI/ccustomdialog.h"

class COutputTestColorPaint;

class COutputTestDlg : public CCustomDialog
{
    Q_OBJECT
public:
    explicit COutputTestDlg(QWidget* parent = nullptr);

    // 0 red, 1 green, 2 blue; -1 without a picker.
    int getTestColor() const;
    COutputTestColorPaint* picker() const { return m_pOutputTestColorPaint; }

    void onOK() override {}
    void onCancel() override {}

private:
    COutputTestColorPaint* m_pOutputTestColorPaint = nullptr;
};
