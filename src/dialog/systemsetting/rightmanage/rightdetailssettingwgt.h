#pragma once
// The rights selector of the user drawer: software rights (this program's
// modules, the KVM workstation application) and device rights (signals,
// seats, screen groups) of one user record, with "all" and "new device"
// choices on the device lists. Changes go straight into the record.

#include <QWidget>

#include "commonDefine.h"
#include "cprotocoldata.h"

class QPushButton;
class QStackedWidget;
class CBanWheelComboBox;
class RightSetWidget;

class RightDetailsSettingWgt : public QWidget
{
    Q_OBJECT
public:
    explicit RightDetailsSettingWgt(QWidget* parent = nullptr);

    // The record is not owned; it must outlive its use here.
    void SetCurUserInfo(sUserAllProfile* userInfo);
    void SetModifyRight(bool enable);

    RightSetWidget* listWidget() const { return _tableviewWidget; }
    CBanWheelComboBox* allComboBox() const { return _allComboBox; }
    CBanWheelComboBox* newComboBox() const { return _newComboBox; }
    QWidget* filterWidget() const { return _filterWidget; }
    QPushButton* softwareButton() const { return _softwareRightBtn; }
    QPushButton* deviceButton() const { return _devRightBtn; }
    QPushButton* korvKvmButton() const { return _korvKvmBtn; }
    QPushButton* signalButton() const { return _signalBtn; }
    QPushButton* seatButton() const { return _kvmBtn; }
    QPushButton* screenButton() const { return _screenBtn; }

public slots:
    void OnSoftwareBtnClicked();
    void OnDevBtnClicked();
    void OnKorvaneBtnClicked();
    void OnKorvKvmBtnClicked();
    void OnSignalBtnClicked();
    void OnSeatBtnClicked();
    void OnScrnBtnClicked();
    void OnAllComboBox(int index);
    void OnNewComboBox(int index);
    void OnUpdateSelectState(int right);

private:
    void SetCurRightType(ERightType type);
    void SetBtnChecked(ERightType type);
    void openDeviceList(ERightType type);
    QPushButton* makeTab(const QString& text, const QString& objectName, int width, int height);

    QPushButton* _softwareRightBtn = nullptr;
    QPushButton* _devRightBtn = nullptr;
    QWidget* _filterWidget = nullptr;
    CBanWheelComboBox* _allComboBox = nullptr;
    CBanWheelComboBox* _newComboBox = nullptr;
    QStackedWidget* _rightBtnStack = nullptr;
    QWidget* _softwareWidget = nullptr;
    QPushButton* _KorvaneBtn = nullptr;
    QPushButton* _korvKvmBtn = nullptr;
    QWidget* _deviceWidget = nullptr;
    QPushButton* _signalBtn = nullptr;
    QPushButton* _kvmBtn = nullptr;
    QPushButton* _screenBtn = nullptr;
    RightSetWidget* _tableviewWidget = nullptr;
    ERightType _rightType = e_korvane_right;
    sUserAllProfile* _userInfo = nullptr;
    bool _modifyRight = true;
};
