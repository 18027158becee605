#pragma once
// Asks for one password and accepts only when it equals, exactly, the one
// the caller handed in: the gate before a password reset (the operator's own
// login password) or a password change (the account's current one).

#include "dialog/customUI/ccustomdialog.h"

class QLabel;
class CEyePasswordEdit;

class ResetUserInputPswDlg : public CCustomDialog
{
    Q_OBJECT
public:
    explicit ResetUserInputPswDlg(QWidget* parent = nullptr);

    void SetPassword(QString pasword) { _pasword = pasword; }
    // Caption and forgotten-password tip together; the placeholder follows.
    void SetShowSubtiltle(bool isShow);
    void SetSureBtnText(QString text);

    void onOK() override;
    void onCancel() override {}

    CEyePasswordEdit* passwordEdit() const { return _paswordEdit; }
    QWidget* tipsWidget() const { return _tipsWidget; }

public slots:
    void OnEditChanged(QString text);

private:
    CEyePasswordEdit* _paswordEdit = nullptr;
    QString _pasword;
    QLabel* _subTitle = nullptr;
    QWidget* _tipsWidget = nullptr;
};
