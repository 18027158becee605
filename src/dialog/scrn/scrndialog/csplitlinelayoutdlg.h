#pragma once
// Picker of an even guide-line grid: five fixed templates or a custom
// number of rows and columns. The result is QSize(rows, columns); (0, 0)
// when no template was chosen.

#include <QSize>

#include "dialog/customUI/ccustomdialog.h"

class CSplitlineLayoutPaint;

class CSplitlineLayoutDlg : public CCustomDialog
{
    Q_OBJECT
public:
    explicit CSplitlineLayoutDlg(QWidget* parent = nullptr);

    QSize getSelectType() const { return m_type; }
    CSplitlineLayoutPaint* picker() const { return m_pPaint; }

    void onOK() override;
    void onCancel() override;

private:
    void finishTypeSelect();

    CSplitlineLayoutPaint* m_pPaint = nullptr;
    QSize m_type{0, 0};
};
