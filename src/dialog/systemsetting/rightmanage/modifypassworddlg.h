#pragma once
// Asks for a new password twice, shows whether it meets the length and the
// letters-and-digits rules, and accepts only a password that meets both, is
// typed the same twice and differs from the old one. Sends nothing.

#include "dialog/customUI/ccustomdialog.h"

class QLabel;
class CEyePasswordEdit;
class ImageLabel;

class ModifyPasswordDlg : public CCustomDialog
{
    Q_OBJECT
public:
    explicit ModifyPasswordDlg(QWidget* parent = nullptr);

    void SetTitle(QString title);
    void SetOldPassword(QString oldPsw) { _pasword = oldPsw; }
    QString GetPassword() const { return _pasword; }

    static bool ContainsDigitAndLetter(const QString& str);
    // 1 the rule is met, 0 broken, anything else neutral.
    void SetLenTipsError(int isError);
    void SetFormatTipsError(int isError);

    void onOK() override;
    void onCancel() override {}

    CEyePasswordEdit* newPasswordEdit() const { return _newPswEdit; }
    CEyePasswordEdit* confirmEdit() const { return _nextPswEdit; }
    ImageLabel* lengthIcon() const { return _lenErrorIcon; }
    ImageLabel* formatIcon() const { return _formatErrorIcon; }

public slots:
    void OnEditChanged();

private:
    static void setTip(ImageLabel* icon, QLabel* text, int state);

    QString _pasword;
    CEyePasswordEdit* _newPswEdit = nullptr;
    CEyePasswordEdit* _nextPswEdit = nullptr;
    ImageLabel* _lenErrorIcon = nullptr;
    ImageLabel* _formatErrorIcon = nullptr;
    QLabel* _lenError = nullptr;
    QLabel* _formatError = nullptr;
};
