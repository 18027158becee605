#pragma once

#include <string>

#include "dialog/customUI/ccustomdialog.h"

class QLineEdit;

// Asks for a camera's account and password before the manager is asked to
// log in to it. OK closes it only when both fields are filled. The password
// is always masked: the dialog is pre-filled with the stored one.
class LoginDialog : public CCustomDialog
{
    Q_OBJECT
public:
    static const int kAccountMaxBytes = 32;
    static const int kPasswordMaxBytes = 20;

    explicit LoginDialog(QWidget* parent = nullptr);

    void SetAccountInfo(const std::string& userName, const std::string& pasword);
    void GetAccountInfo(std::string& userName, std::string& pasword) const;

    QLineEdit* accountEdit() const { return _userNameEdit; }
    QLineEdit* passwordEdit() const { return _paswordEdit; }

    void onOK() override;
    void onCancel() override;

private slots:
    void OnTextChanged(const QString& text);

private:
    QLineEdit* _userNameEdit;
    QLineEdit* _paswordEdit;
    QString _userName;
    QString _pasword;
};
