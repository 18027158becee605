/*
 * Collects an account name and password in a dialog built on CCustomDialog. SetAccountInfo fills
 * the fields, OnTextChanged cuts whatever is typed or set to a byte limit per field, and onOK
 * accepts only when neither field is empty. GetAccountInfo then reads the result from the fields.
 */
#include "dialog/customUI/logindialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/customUI/cmessagedialog.h"
#include "utils.h"

LoginDialog::LoginDialog(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    m_pTitle->setText(tr("验证账号密码"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    auto* accountLabel = new QLabel(tr("账号"), m_pCustomWidget);
    accountLabel->setFixedHeight(16);
    _userNameEdit = new QLineEdit(m_pCustomWidget);
    _userNameEdit->setFixedHeight(28);
    auto* passwordLabel = new QLabel(tr("密码"), m_pCustomWidget);
    passwordLabel->setFixedHeight(16);
    _paswordEdit = new QLineEdit(m_pCustomWidget);
    _paswordEdit->setFixedHeight(28);
    _paswordEdit->setEchoMode(QLineEdit::Password);

    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The rows below take a fixed 16 + 8 + 28 + 16 + 16 + 8 + 28 = 120 pixels; the stretch takes
    // the rest, which puts them at the bottom.
    layout->addStretch();
    layout->addWidget(accountLabel);
    layout->addSpacing(8);
    layout->addWidget(_userNameEdit);
    layout->addSpacing(16);
    layout->addWidget(passwordLabel);
    layout->addSpacing(8);
    layout->addWidget(_paswordEdit);

    connect(_userNameEdit, &QLineEdit::textChanged, this, &LoginDialog::OnTextChanged);
    connect(_paswordEdit, &QLineEdit::textChanged, this, &LoginDialog::OnTextChanged);
}

void LoginDialog::SetAccountInfo(const std::string& userName, const std::string& pasword)
{
    _userName = QString::fromStdString(userName);
    _pasword = QString::fromStdString(pasword);
    _userNameEdit->setText(_userName);
    _paswordEdit->setText(_pasword);
}

void LoginDialog::GetAccountInfo(std::string& userName, std::string& pasword) const
{
    // The strings are UTF-8 while the limits count local bytes, so a result can be longer than its
    // limit.
    userName = _userNameEdit->text().toStdString();
    pasword = _paswordEdit->text().toStdString();
}

void LoginDialog::OnTextChanged(const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit) {
        return;
    }
    int limit = 16;
    if (edit == _userNameEdit) {
        limit = kAccountMaxBytes;
    } else if (edit == _paswordEdit) {
        limit = kPasswordMaxBytes;
    }
    if (localByteLength(text) <= limit) {
        return;
    }
    const int cursor = edit->cursorPosition();
    // Cut at a character boundary, never half of a two-byte character.
    const QString cut = cutToLocalBytes(text, limit);
    // setText fires textChanged and enters this slot again; the cut text is within the limit, so
    // that call returns early. It also moves the cursor to the end, hence the restore below.
    edit->setText(cut);
    edit->setCursorPosition(qMin(cursor, cut.size()));
}

void LoginDialog::onOK()
{
    // Only emptiness is checked, so spaces count as input.
    if (_userNameEdit->text().isEmpty()) {
        CMessageDialog::showModal(tr("账号输入不能为空"), e_tip, this);
        return;
    }
    if (_paswordEdit->text().isEmpty()) {
        CMessageDialog::showModal(tr("密码输入不能为空"), e_tip, this);
        return;
    }
    accept();
}

void LoginDialog::onCancel()
{
}
