/*
 * Collects a new password twice and colours two tips that show whether the first entry meets the
 * length and letter-and-digit rules. The tips are guidance only: OnEditChanged() repaints them,
 * while onOK() tests the text again itself. _pasword has two roles in turn, the old password until
 * onOK() succeeds and the new one afterwards, so a caller sets the old password before showing the
 * dialog and reads GetPassword() once it is accepted.
 */
#include "dialog/systemsetting/rightmanage/modifypassworddlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "dialog/customUI/toastdialog.h"
#include "ui/ceyepasswordedit.h"
#include "ui/imagelabel.h"

namespace {

const int kMinPasswordLength = 6;

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(16);
    return label;
}

} // namespace

ModifyPasswordDlg::ModifyPasswordDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto makeEdit = [this](const QString& placeholder) {
        auto* edit = new CEyePasswordEdit(m_pCustomWidget);
        edit->setFixedHeight(28);
        edit->SetPlaceholderText(placeholder);
        edit->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
        edit->SetCurBkgType(false, true);
        return edit;
    };
    layout->addWidget(caption(tr("新密码"), m_pCustomWidget));
    _newPswEdit = makeEdit(tr("请输入新密码"));
    layout->addWidget(_newPswEdit);
    layout->addSpacing(8);
    layout->addWidget(caption(tr("确认密码"), m_pCustomWidget));
    _nextPswEdit = makeEdit(tr("再次输入新密码"));
    layout->addWidget(_nextPswEdit);
    layout->addSpacing(8);
    QLabel* heading = caption(tr("您的密码需要满足以下条件："), m_pCustomWidget);
    heading->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); background: transparent;"));
    layout->addWidget(heading);

    // Fills the two pointers passed by reference, so one helper builds both rows and still sets
    // the members that setTip() repaints later.
    auto tipRow = [this, layout](const QString& text, ImageLabel*& icon, QLabel*& label) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        icon = new ImageLabel(m_pCustomWidget);
        icon->setFixedSize(16, 16);
        label = caption(text, m_pCustomWidget);
        row->addWidget(icon);
        row->addSpacing(4);
        row->addWidget(label);
        row->addStretch();
        layout->addLayout(row);
    };
    tipRow(tr("长度为6~16"), _lenErrorIcon, _lenError);
    tipRow(tr("同时包含数字和字母"), _formatErrorIcon, _formatError);
    // Grey start state; it has to follow both tipRow() calls, because the icon and label pointers
    // are null until then.
    SetLenTipsError(-1);
    SetFormatTipsError(-1);

    // Only the first field drives the tips; the confirmation is compared in onOK() alone. Focus
    // returning to the first field sets both tips back to grey until the next verdict.
    connect(_newPswEdit, &CEyePasswordEdit::sigInputFinish, this, &ModifyPasswordDlg::OnEditChanged);
    connect(_newPswEdit, &CEyePasswordEdit::SigFocusIn, this, [this] {
        SetLenTipsError(-1);
        SetFormatTipsError(-1);
    });
}

void ModifyPasswordDlg::SetTitle(QString title)
{
    m_pTitle->setText(title);
}

// Takes ASCII letters and digits in either order, with other characters allowed between them:
// "abc123" matches the first alternative, "1-a" the second, "abcdef" neither. Length is not tested
// here.
bool ModifyPasswordDlg::ContainsDigitAndLetter(const QString& str)
{
    static const QRegularExpression rule(QStringLiteral(".*[A-Za-z].*[0-9]|.*[0-9].*[A-Za-z]"));
    return rule.match(str).hasMatch();
}

void ModifyPasswordDlg::setTip(ImageLabel* icon, QLabel* text, int state)
{
    QString path;
    QString color;
    if (state == 0) {
        path = QStringLiteral(":/res/res/image/dialog/tips_error.svg");
        color = QStringLiteral("rgb(225, 83, 83)");
    } else if (state == 1) {
        path = QStringLiteral(":/res/res/image/dialog/tips_right.svg");
        color = QStringLiteral("rgb(65, 204, 139)");
    } else {
        path = QStringLiteral(":/res/res/image/dialog/tips_grey.svg");
        color = QStringLiteral("rgb(153, 153, 153)");
    }
    icon->SetIconPath(path);
    text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
}

void ModifyPasswordDlg::SetLenTipsError(int isError)
{
    setTip(_lenErrorIcon, _lenError, isError);
}

void ModifyPasswordDlg::SetFormatTipsError(int isError)
{
    setTip(_formatErrorIcon, _formatError, isError);
}

void ModifyPasswordDlg::OnEditChanged()
{
    const QString text = _newPswEdit->getPsw();
    SetLenTipsError(text.size() >= kMinPasswordLength ? 1 : 0);
    SetFormatTipsError(ContainsDigitAndLetter(text) ? 1 : 0);
}

void ModifyPasswordDlg::onOK()
{
    const QString password = _newPswEdit->getPsw();
    // Tests the rules afresh rather than relying on the tips, which may be grey when the button is
    // pressed. "abc12" fails here on its length of 5.
    if (password.size() < kMinPasswordLength || !ContainsDigitAndLetter(password)) {
        _newPswEdit->SetCurBkgType(true, true);
        return;
    }
    if (_nextPswEdit->getPsw() != password) {
        ToastDialog::popUp(tr("两次密码不一致"), e_erro);
        return;
    }
    // _pasword still holds the old password at this point, so the comparison has to come before
    // the assignment below.
    if (password == _pasword) {
        ToastDialog::popUp(tr("新旧密码需不一致"), e_erro);
        return;
    }
    _pasword = password;
    accept();
}
