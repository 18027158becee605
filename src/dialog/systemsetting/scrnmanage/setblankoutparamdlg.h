#pragma once
// Asks for the blank-out (blanking interval) value sent for one output node.
// The value is kept between 460 and 1800 and a multiple of 4.

#include "dialog/customUI/ccustomdialog.h"

class QLineEdit;

class SetBlankoutParamDlg : public CCustomDialog
{
    Q_OBJECT
public:
    explicit SetBlankoutParamDlg(QWidget* parent = nullptr);

    // The field as a decimal number; 0 when it is empty.
    int GetParamValue() const;

    // Bounds the field first, so the value read after OK is always valid,
    // even when the field still held an unfinished number.
    void onOK() override;
    void onCancel() override {}

    static const int MAX_PARAM = 1800;
    static const int MIN_PARAM = 460;

public slots:
    void OnEditingFinished();

private:
    QLineEdit* _lineEdit = nullptr;
};
