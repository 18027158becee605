#pragma once
// The panel that slides in over the user page to add or edit one account:
// name, role, enabled state, phone, e-mail, password (through the password
// dialogs), note and the rights selector. It works on its own copy of the
// record; only a successful save (request 507) reaches the manager. When the
// logged-in user changed their own password, the program restarts to the
// login dialog instead of closing the drawer.

#include <QWidget>

#include "cprotocoldata.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class AutofitTextComboBox;
class CToolButton;
class CUserManageWidgetData;
class RightDetailsSettingWgt;
class TextEdit;

class RightSettingDrawer : public QWidget
{
    Q_OBJECT
public:
    RightSettingDrawer(CUserManageWidgetData* userData, QWidget* parent = nullptr);

    void SetCurUserInfo(sUserAllProfile* userInfo, bool isAddUser);
    void SetModifyRight(bool enable);

    // The record as the drawer holds it (the rights selector writes into it).
    const sUserAllProfile& userInfo() const { return _userInfo; }
    bool isAddMode() const { return _isAddUser; }
    QLineEdit* userNameEdit() const { return _userName; }
    QLineEdit* phoneEdit() const { return _phone; }
    QLineEdit* emailEdit() const { return _email; }
    QCheckBox* enableBox() const { return _enableUser; }
    AutofitTextComboBox* roleBox() const { return _roleBox; }
    QPushButton* saveButton() const { return _saveBtn; }
    QPushButton* cancelButton() const { return _cancelBtn; }
    CToolButton* passwordButton() const { return _pswBtn; }
    RightDetailsSettingWgt* rightsSelector() const { return _RightDetailsSettingWgt; }
    QLabel* titleLabel() const { return _title; }

    // The e-mail rule: letters, digits, "-" and "_" in dot-separated parts
    // before and after "@", ending in a dot and letters.
    static bool isValidEmail(const QString& email);
    static bool isValidPhone(const QString& phone);

signals:
    void SigCloseDrawer(bool saveSuc = false);

public slots:
    void OnSaveData();
    void OnModifyPassword();
    void OnEnableUser(int state);
    void OnTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AddRoleItems(int role);
    static QString GetRoleText(int role);
    void reboot();
    void showTip(const QString& text);

    CToolButton* _backBtn = nullptr;
    QLabel* _title = nullptr;
    QWidget* _userParamWidget = nullptr;
    QCheckBox* _enableUser = nullptr;
    AutofitTextComboBox* _roleBox = nullptr;
    QLineEdit* _userName = nullptr;
    QWidget* _userBasicWidget = nullptr;
    QLineEdit* _phone = nullptr;
    QLineEdit* _email = nullptr;
    CToolButton* _pswBtn = nullptr;
    TextEdit* _remark = nullptr;
    RightDetailsSettingWgt* _RightDetailsSettingWgt = nullptr;
    QPushButton* _saveBtn = nullptr;
    QPushButton* _cancelBtn = nullptr;
    sUserAllProfile _userInfo;
    CUserManageWidgetData* _userData = nullptr;
    bool _isAddUser = false;
    bool _loading = false; // filling the edits from a record: no cut, no handlers
};
