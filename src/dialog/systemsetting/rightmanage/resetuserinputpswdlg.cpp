/*
 * Builds a one-field password prompt and accepts only if the entry equals the string stored by
 * SetPassword(). The same widgets serve two situations: SetShowSubtiltle(true) words the prompt
 * for an old password, with caption and reset tip, and false words it for the logged-in account.
 * The expected password has to be handed over before the user confirms, since onOK() compares
 * against that stored copy.
 */
#include "dialog/systemsetting/rightmanage/resetuserinputpswdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/customUI/toastdialog.h"
#include "ui/ceyepasswordedit.h"

ResetUserInputPswDlg::ResetUserInputPswDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    m_pTitle->setText(tr("确认密码"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _subTitle = new QLabel(tr("旧密码"), m_pCustomWidget);
    _subTitle->setFixedHeight(24);
    _subTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(_subTitle);

    _paswordEdit = new CEyePasswordEdit(m_pCustomWidget);
    _paswordEdit->setFixedHeight(28);
    _paswordEdit->SetPlaceholderText(tr("请输入当前登录账号密码"));
    _paswordEdit->setTextLength(16);
    _paswordEdit->SetCurBkgType(false, true);
    layout->addWidget(_paswordEdit);

    // The tip row has a container of its own so that icon and text hide in one call; a hidden
    // widget takes no room in the layout, so its 32 px vanish too.
    _tipsWidget = new QWidget(m_pCustomWidget);
    _tipsWidget->setFixedHeight(32);
    auto* tipsLayout = new QHBoxLayout(_tipsWidget);
    tipsLayout->setContentsMargins(0, 0, 0, 0);
    tipsLayout->setSpacing(8);
    auto* icon = new QLabel(_tipsWidget);
    icon->setFixedSize(16, 16);
    // The #resetTipsIcon selector below matches this object name; without it the icon would stay
    // blank.
    icon->setObjectName(QStringLiteral("resetTipsIcon"));
    icon->setStyleSheet(
        QStringLiteral("#resetTipsIcon{ border-image: url(:/res/res/image/dialog/tips_grey.svg); }"));
    auto* text = new QLabel(tr("如果忘记旧密码，可以对账号密码进行重置"), _tipsWidget);
    text->setObjectName(QStringLiteral("resetTipsText"));
    text->setStyleSheet(
        QStringLiteral("#resetTipsText{ background: transparent; color: rgb(153, 153, 153); border:none; }"));
    tipsLayout->addWidget(icon, 0, Qt::AlignBottom);
    tipsLayout->addWidget(text, 0, Qt::AlignBottom);
    tipsLayout->addStretch();
    layout->addWidget(_tipsWidget);
    _tipsWidget->hide();

    connect(_paswordEdit, &CEyePasswordEdit::textEdited, this, &ResetUserInputPswDlg::OnEditChanged);
}

void ResetUserInputPswDlg::SetShowSubtiltle(bool isShow)
{
    _subTitle->setVisible(isShow);
    _tipsWidget->setVisible(isShow);
    _paswordEdit->SetPlaceholderText(isShow ? tr("请输入旧密码") : tr("请输入当前登录账号密码"));
}

void ResetUserInputPswDlg::SetSureBtnText(QString text)
{
    m_pSureButton->setText(text);
}

void ResetUserInputPswDlg::OnEditChanged(QString text)
{
    Q_UNUSED(text);
}

void ResetUserInputPswDlg::onOK()
{
    // Plain QString equality: case counts and nothing is trimmed, so "Abc123" does not match
    // "abc123". A mismatch skips accept(), so the user can try again.
    if (_paswordEdit->getPsw() == _pasword) {
        accept();
        return;
    }
    _paswordEdit->SetCurBkgType(true, true);
    ToastDialog::popUp(tr("密码错误"), e_erro);
}
