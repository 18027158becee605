/*
 * Builds the account form once and refills it whenever SetCurUserInfo hands over a record. That
 * call copies the record, gives the rights selector a pointer to the copy, fills the fields and
 * locks what the logged-in role may not change. Password changes and rights go straight into the
 * copy, while the other fields stay in their widgets until OnSaveData has checked them. The save
 * then sends the whole copy through a job, and its outcome decides between closing, staying open
 * and restarting. SetCurUserInfo therefore has to run before a save or a password change makes
 * sense.
 */
#include "dialog/systemsetting/rightmanage/rightsettingdrawer.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "core/cusermanagewidgetdata.h"
#include "core/capprestart.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/textedit.h"
#include "dialog/systemsetting/rightmanage/autofittextcombobox.h"
#include "dialog/systemsetting/rightmanage/modifypassworddlg.h"
#include "dialog/systemsetting/rightmanage/resetuserinputpswdlg.h"
#include "dialog/systemsetting/rightmanage/rightdetailssettingwgt.h"
#include "idgen/idgenerator.h"
#include "job/cusermanagewidgetjob.h"
#include "logger/clogger.h"
#include "ui/ctoolbutton.h"
#include "ui/imagelabel.h"
#include "ui/stylerepolish.h"
#include "utils.h"

namespace {

// Counted in bytes as localByteLength measures them, not in characters: in an encoding with two
// bytes per Chinese character, 8 of them fill the limit.
const int kNameMaxBytes = 16;

// The validator limits only what the user types or pastes; setText bypasses it, so a stored value
// that breaks the rule is still shown. The edit owns its validator.
QLineEdit* makeEdit(QWidget* parent, const QString& rule)
{
    auto* edit = new QLineEdit(parent);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(rule), edit));
    edit->setObjectName(QStringLiteral("defaultEdit_4px"));
    return edit;
}

} // namespace

RightSettingDrawer::RightSettingDrawer(CUserManageWidgetData* userData, QWidget* parent)
    : QWidget(parent)
    , _userData(userData)
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(32, 24, 32, 24);
    mainLayout->setSpacing(0);
    mainLayout->setAlignment(Qt::AlignVCenter);

    // Head.
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    _backBtn = new CToolButton(this);
    _backBtn->setFixedSize(32, 32);
    _backBtn->setImageStyle();
    _backBtn->setBtnRadius(2);
    _backBtn->setIconPath(QStringLiteral(":/res/res/image/common/breadcrumbs.svg"));
    _title = new QLabel(tr("新增用户"), this);
    QFont titleFont = _title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    _title->setFont(titleFont);
    _title->setFixedHeight(24);
    head->addWidget(_backBtn);
    head->addWidget(_title);

    // Parameter block: avatar, name column, contact grid.
    _userParamWidget = new QWidget(this);
    _userParamWidget->setFixedHeight(92);
    auto* params = new QHBoxLayout(_userParamWidget);
    params->setContentsMargins(0, 0, 0, 0);
    params->setSpacing(0);
    auto* avatar = new ImageLabel(_userParamWidget);
    avatar->setFixedSize(80, 80);
    avatar->SetIconPath(QStringLiteral(":/res/res/image/syssetting/user_icon.svg"));
    params->addWidget(avatar, 0, Qt::AlignCenter);
    params->addSpacing(16);

    auto* nameColumn = new QVBoxLayout;
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(0);
    nameColumn->setAlignment(Qt::AlignLeft);
    // Refuses the space character but accepts an empty text, which is why OnSaveData checks for an
    // empty name itself.
    _userName = makeEdit(_userParamWidget, QStringLiteral("^[^ ]*$"));
    _userName->setFixedSize(186, 28);
    QFont nameFont = _userName->font();
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    _userName->setFont(nameFont);
    nameColumn->addWidget(_userName);
    nameColumn->addSpacing(4);
    auto* roleColumn = new QVBoxLayout;
    roleColumn->setContentsMargins(5, 0, 0, 0);
    roleColumn->setSpacing(0);
    roleColumn->setAlignment(Qt::AlignLeft);
    _roleBox = new AutofitTextComboBox(_userParamWidget);
    _roleBox->SetViewWidth(100);
    _roleBox->SetViewHeight(20);
    roleColumn->addWidget(_roleBox);
    roleColumn->addSpacing(13);
    _enableUser = new QCheckBox(tr("开启"), _userParamWidget);
    _enableUser->setFixedHeight(18);
    _enableUser->setObjectName(QStringLiteral("BoldEnableCheckBox"));
    roleColumn->addWidget(_enableUser);
    nameColumn->addLayout(roleColumn);
    // The column needs 28 + 4 + 20 + 13 + 18 = 83 of the 92 pixels; the stretch takes the rest, so
    // the items stay at the top.
    nameColumn->addStretch();
    params->addLayout(nameColumn);

    // The contact fields and the password button share one parent, so SetModifyRight can switch
    // them together.
    _userBasicWidget = new QWidget(_userParamWidget);
    // Three rows of 28 and two gaps of 4 make exactly 92; another row needs more height here and
    // in _userParamWidget.
    _userBasicWidget->setFixedHeight(92);
    auto* grid = new QGridLayout(_userBasicWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(4);
    grid->setAlignment(Qt::AlignLeft);
    auto gridLabel = [this](const QString& text) {
        auto* label = new QLabel(text, _userBasicWidget);
        label->setFixedSize(54, 28);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    // Digits only, at most 11 of them.
    _phone = makeEdit(_userBasicWidget, QStringLiteral("[0-9]{0,11}"));
    _email = makeEdit(_userBasicWidget, QStringLiteral("^[^ ]*$"));
    for (QLineEdit* edit : {_phone, _email}) {
        edit->setFixedSize(170, 28);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
    }
    _pswBtn = new CToolButton(_userBasicWidget);
    _pswBtn->setFixedSize(28, 28);
    _pswBtn->setImageStyle();
    _pswBtn->setBtnRadius(2);
    _pswBtn->setIconPath(QStringLiteral(":/res/res/image/syssetting/item_edit.svg"));
    grid->addWidget(gridLabel(tr("电话")), 0, 0);
    grid->addWidget(_phone, 0, 1);
    grid->addWidget(gridLabel(tr("邮箱")), 1, 0);
    grid->addWidget(_email, 1, 1);
    grid->addWidget(gridLabel(tr("密码")), 2, 0);
    grid->addWidget(_pswBtn, 2, 1);
    params->addWidget(_userBasicWidget);

    _remark = new TextEdit(this);
    _remark->setFixedHeight(80);
    _remark->SetPlaceholderText(tr("备注"));
    _remark->setObjectName(QStringLiteral("OSDTextEdit"));
    // The selector depends on the object name set just above, so the two have to be changed
    // together.
    _remark->setStyleSheet(QStringLiteral("QFrame#OSDTextEdit{ background-color: rgba(28, 29, 33, 1); "
                                          "border: 1px solid rgb(54, 58, 64); border-radius: 12px; }"));

    _RightDetailsSettingWgt = new RightDetailsSettingWgt(this);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    _cancelBtn = new QPushButton(tr("取消"), this);
    _saveBtn = new QPushButton(tr("保存"), this);
    _cancelBtn->setFixedSize(96, 28);
    _saveBtn->setFixedSize(96, 28);
    _saveBtn->setObjectName(QStringLiteral("blueButton"));
    buttons->addStretch();
    buttons->addWidget(_cancelBtn);
    buttons->addWidget(_saveBtn);

    mainLayout->addLayout(head);
    mainLayout->addSpacing(24);
    mainLayout->addWidget(_userParamWidget);
    mainLayout->addSpacing(16);
    mainLayout->addWidget(_remark);
    mainLayout->addSpacing(24);
    // The only stretch factor in this layout, so spare height goes to the rights selector.
    mainLayout->addWidget(_RightDetailsSettingWgt, 1);
    mainLayout->addSpacing(24);
    mainLayout->addLayout(buttons);

    // The checked flag of clicked becomes the saveSuc argument. A button that is not checkable
    // sends false, so leaving this way reports no save.
    connect(_backBtn, &QPushButton::clicked, this, &RightSettingDrawer::SigCloseDrawer);
    connect(_cancelBtn, &QPushButton::clicked, this, &RightSettingDrawer::SigCloseDrawer);
    connect(_saveBtn, &QPushButton::clicked, this, &RightSettingDrawer::OnSaveData);
    connect(_pswBtn, &QPushButton::clicked, this, &RightSettingDrawer::OnModifyPassword);
    connect(_enableUser, &QCheckBox::stateChanged, this, &RightSettingDrawer::OnEnableUser);
    for (QLineEdit* edit : {_userName, _phone, _email})
        connect(edit, &QLineEdit::textChanged, this, &RightSettingDrawer::OnTextChanged);
}

void RightSettingDrawer::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(28, 29, 33));
}

// A role without a case, such as e_root_user, gives an empty text.
QString RightSettingDrawer::GetRoleText(int role)
{
    switch (role) {
    case e_super_manager: return tr("超级管理员");
    case e_manager: return tr("管理员");
    case e_operator: return tr("操作员");
    default: return QString();
    }
}

// Offers only roles below the given one, where a smaller number means a higher rank. A super
// manager gets manager and operator, a manager gets only operator, and an operator gets an empty
// list. The role number is kept as item data, so lookups do not depend on the translated text.
void RightSettingDrawer::AddRoleItems(int role)
{
    _roleBox->clear();
    if (role < e_super_manager)
        _roleBox->addItem(GetRoleText(e_super_manager), int(e_super_manager));
    if (role <= e_super_manager)
        _roleBox->addItem(GetRoleText(e_manager), int(e_manager));
    if (role <= e_manager)
        _roleBox->addItem(GetRoleText(e_operator), int(e_operator));
}

// Loads a record into the drawer for adding or editing. A null record leaves the drawer as it was.
void RightSettingDrawer::SetCurUserInfo(sUserAllProfile* userInfo, bool isAddUser)
{
    if (!userInfo)
        return;
    _isAddUser = isAddUser;
    _userInfo = *userInfo;
    // The selector gets the address of the member, not of the caller's record, so its edits land
    // in the copy that OnSaveData sends. The drawer must not replace _userInfo with another object
    // while the selector holds this pointer.
    _RightDetailsSettingWgt->SetCurUserInfo(&_userInfo);

    const int loginRole = _userData ? _userData->GetCurLoginUserRole() : CConfig::getInstance()->GetUserRole();
    sUserInfo& basic = _userInfo.basicInfo;
    bool editable = true;
    if (isAddUser) {
        _title->setText(tr("新增用户"));
        // The id is fixed when the form opens, so the duplicate name check and the save use the
        // same one.
        basic.userID = NextId();
        // One step below the login role, the highest rank this user may hand out.
        basic.role = loginRole + 1;
        if (_userData)
            basic.username = _userData->GetDefaultUserName().toStdString();
    } else {
        _title->setText(tr("编辑用户"));
        // Strictly higher rank is required: an account of the same role, the user's own included,
        // opens locked.
        editable = loginRole < basic.role;
    }

    // A stored name is shown as it is: only typed text is cut, so saving an
    // account never renames it behind the operator's back.
    _loading = true;
    _userName->setText(QString::fromStdString(basic.username));
    _phone->setText(QString::fromStdString(basic.phoneNumber));
    _email->setText(QString::fromStdString(basic.email));
    _remark->setCurText(QString::fromStdString(basic.description));
    _enableUser->setChecked(basic.state == e_user_enable);
    // Called by hand because stateChanged stays silent when the state does not change. A box that
    // starts unchecked and gets a disabled account would otherwise keep the text for enabled.
    OnEnableUser(_enableUser->checkState());
    _loading = false;
    for (QLineEdit* edit : {_userName, _phone, _email}) {
        edit->setCursorPosition(0); // long addresses show their start
        // Set here for the same reason: textChanged is not emitted when the new text equals the
        // old one. The name selects the style rule, and repolish makes Qt apply it.
        edit->setObjectName(edit->text().isEmpty() ? QStringLiteral("defaultEdit_4px")
                                                   : QStringLiteral("noneBorderEdit"));
        repolish(edit);
    }

    // A locked account may rank as high as the login user or higher, so its list starts from
    // e_root_user and holds the three roles; otherwise its own role could not be shown.
    AddRoleItems(editable ? loginRole : e_root_user);
    // A role that is not in the list gives -1, which leaves the box without a selection;
    // OnSaveData then keeps the role in the record.
    const int roleIndex = _roleBox->findData(basic.role);
    _roleBox->setCurrentIndex(roleIndex);
    // Has to come after the copy is filled, because the check for the user's own account reads its
    // userID.
    SetModifyRight(editable);
}

// Locks or unlocks the form and passes the same flag to the rights selector. A locked form can
// still be partly reopened when the record is the logged-in user's own.
void RightSettingDrawer::SetModifyRight(bool enable)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{_userParamWidget, _userName, _userBasicWidget, _remark,
                                                           _saveBtn, _roleBox, _enableUser})
        widget->setEnabled(enable);
    _RightDetailsSettingWgt->SetModifyRight(enable);
    if (enable)
        return;
    // Full permission management may change its own name, contacts, note and
    // password, never its own role, state or rights.
    const CConfig* config = CConfig::getInstance();
    if (config->getModuleRights().permissionRights == e_all_right
        && _userInfo.basicInfo.userID == config->getUserID()) {
        // The outer widgets are in the list because a child stays disabled as long as its parent
        // is. The password button comes back through _userBasicWidget.
        for (QWidget* widget :
             std::initializer_list<QWidget*>{_userParamWidget, _userName, _userBasicWidget, _remark, _saveBtn})
            widget->setEnabled(true);
        _roleBox->setEnabled(false);
        _enableUser->setEnabled(false);
    }
}

// Cuts a typed name to the byte limit and switches the style between empty and filled. It finds
// the edit through sender(), so a direct call does nothing.
void RightSettingDrawer::OnTextChanged(const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit)
        return;
    if (edit == _userName && !_loading && localByteLength(text) > kNameMaxBytes) {
        const int cursor = edit->cursorPosition();
        const QString cut = cutToLocalBytes(text, kNameMaxBytes);
        // Without the blocker, setText would emit textChanged and enter this slot again.
        const QSignalBlocker blocker(edit);
        edit->setText(cut);
        // The cut can leave the text shorter than the old cursor position: a cursor at 20 moves to
        // 16 when 16 characters remain.
        edit->setCursorPosition(qMin(cursor, cut.size()));
    }
    // Read from the edit again, since the text argument may be longer than what the cut left.
    // Repolishing is done only when the edit goes from empty to filled or back.
    const QString name = edit->text().isEmpty() ? QStringLiteral("defaultEdit_4px") : QStringLiteral("noneBorderEdit");
    if (edit->objectName() != name) {
        edit->setObjectName(name);
        repolish(edit);
    }
}

void RightSettingDrawer::OnEnableUser(int state)
{
    _enableUser->setText(state == Qt::Checked ? tr("开启") : tr("禁用"));
}

// Asks for a new password and stores it in the drawer's copy; it reaches the manager only with
// OnSaveData. Cancelling either dialog leaves the password unchanged.
void RightSettingDrawer::OnModifyPassword()
{
    sUserInfo& basic = _userInfo.basicInfo;
    const QString current = QString::fromStdString(basic.password);
    QWidget* dialogParent = parentWidget();
    // Only an existing account that has a password goes through the first dialog. In add mode, a
    // password entered a moment ago can be replaced directly.
    if (!current.isEmpty() && !_isAddUser) {
        ResetUserInputPswDlg gate(dialogParent);
        gate.setFixedSize(380, 212);
        gate.SetPassword(current);
        gate.SetShowSubtiltle(true);
        gate.SetSureBtnText(tr("下一步"));
        if (gate.exec() != QDialog::Accepted)
            return;
    }
    ModifyPasswordDlg dialog(dialogParent);
    dialog.setFixedSize(318, 324);
    dialog.SetTitle(current.isEmpty() ? tr("输入密码") : tr("修改密码"));
    dialog.SetOldPassword(current);
    if (dialog.exec() == QDialog::Accepted)
        basic.password = dialog.GetPassword().toStdString();
}

bool RightSettingDrawer::isValidEmail(const QString& email)
{
    static const QRegularExpression rule(
        QStringLiteral("^[a-zA-Z0-9_-]+(\\.[a-zA-Z0-9_-]+)*@[a-zA-Z0-9_-]+(\\.[a-zA-Z0-9_-]+)*\\.[a-zA-Z]+$"));
    return rule.match(email).hasMatch();
}

bool RightSettingDrawer::isValidPhone(const QString& phone)
{
    // A 1 followed by ten digits, 11 in total. The edit's validator also accepts shorter numbers,
    // so the full rule can be checked only on save.
    static const QRegularExpression rule(QStringLiteral("^1\\d{10}$"));
    return rule.match(phone).hasMatch();
}

void RightSettingDrawer::showTip(const QString& text)
{
    CMessageDialog::showModal(text, e_tip, this);
}

// Checks the fields in turn and stops at the first problem with a tip. The record copy is not
// written until the checks have passed, and the typed values stay in the widgets.
void RightSettingDrawer::OnSaveData()
{
    sUserInfo& basic = _userInfo.basicInfo;
    const QString name = _userName->text();
    const QString phone = _phone->text();
    const QString email = _email->text();
    if (name.isEmpty()) {
        showTip(tr("账号不能为空"));
        return;
    }
    if (_userData && _userData->CheckUserDuplicateName(basic.userID, name)) {
        showTip(tr("账号已存在"));
        return;
    }
    // The password has no edit of its own; it is read from the copy, where OnModifyPassword put
    // it.
    if (basic.password.empty()) {
        showTip(tr("密码未设置"));
        return;
    }
    if (!phone.isEmpty() && !isValidPhone(phone)) {
        showTip(tr("手机号格式不正确"));
        return;
    }
    if (!email.isEmpty() && !isValidEmail(email)) {
        showTip(tr("邮箱格式不正确"));
        return;
    }

    basic.username = name.toStdString();
    basic.phoneNumber = phone.toStdString();
    basic.email = email.toStdString();
    basic.description = _remark->GetText().toStdString();
    // With no selection, currentData would be an invalid value that converts to role 0, so the old
    // role is kept instead.
    if (_roleBox->currentIndex() >= 0)
        basic.role = _roleBox->currentData().toInt();
    basic.state = _enableUser->isChecked() ? e_user_enable : e_user_disable;
    if (_isAddUser)
        basic.createTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();

    CUserManageWidgetJob job;
    const COutcome saved = job.SetUserAndRightsInfo(_userInfo);
    LOG_OUTPUT(2, "User_Save: %d, UserID: %lld", saved.isDone() ? 1 : 0, static_cast<long long>(basic.userID));
    // Tested before the failure branch and left with a return, so an unanswered save does not also
    // raise the failure box.
    if (CUnansweredTip::shownFor(saved)) {
        // The manager may still store it: the drawer closes, and the late
        // answer has the users read again.
        emit SigCloseDrawer(true);
        return;
    }
    // No close signal is sent here, so the drawer stays open with the entries for another try.
    if (!saved.isDone()) {
        CMessageDialog box(tr("保存失败"), nullptr, e_warning);
        box.SetTitle(tr("保存失败"));
        box.exec();
        return;
    }
    // Asked only after a confirmed save. The box blocks until it is closed, and only then does the
    // restart begin.
    if (_userData && _userData->CurUserPswIsChanged(basic.userID, QString::fromStdString(basic.password))) {
        CMessageDialog box(tr("当前账号密码已修改，需要重新登录"), nullptr, e_warning);
        box.SetTitle(tr("重新登录"));
        box.exec();
        reboot();
        return;
    }
    // The unanswered case sends true as well, so a listener cannot take the flag as proof that the
    // record was stored.
    emit SigCloseDrawer(true);
}

void RightSettingDrawer::reboot()
{
    // The shell's restart road releases the single-instance guard before the
    // new copy starts and leaves through the orderly exit.
    CAppRestart::restart();
}
