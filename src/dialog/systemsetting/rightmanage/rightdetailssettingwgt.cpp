/*
 * Switches one list between five kinds of rights and keeps two combo boxes in step with it. Each
 * tab slot ends in SetCurRightType(), which tells the list what to show; the device tabs go
 * through openDeviceList(), which first refills the boxes. Choices then travel two ways:
 * _allComboBox sets a right on the whole list and follows the state the list reports back, while
 * _newComboBox writes a default into the user record. SetCurUserInfo() has to supply that record
 * before a default can be stored.
 */
#include "dialog/systemsetting/rightmanage/rightdetailssettingwgt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "dialog/systemsetting/rightmanage/rightsetwidget.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/windowfill.h"

namespace {

// The layout installed here is a QHBoxLayout, which the constructor relies on when it casts
// layout() back. Height 40 less the 6 px top margin and no bottom margin leaves 34, exactly the
// height of the sub-tabs, so they stand on the lower edge.
QWidget* subTabStrip(const QString& objectName, QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(objectName);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setFixedHeight(40);
    strip->setStyleSheet(QStringLiteral("QWidget#%1{ background-color: rgba(44, 46, 51, 1);"
                                        "border-top-left-radius: 12px;border-top-right-radius: 12px;"
                                        "border-bottom-left-radius: 0px;border-bottom-right-radius: 0px; }")
                             .arg(objectName));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignBottom);
    return strip;
}

} // namespace

QPushButton* RightDetailsSettingWgt::makeTab(const QString& text, const QString& objectName, int width, int height)
{
    auto* button = new QPushButton(text, this);
    button->setFixedSize(width, height);
    // A checkable button flips itself before clicked() is emitted, so a click on the active tab
    // would switch it off. No button group holds the tabs together; the slots set the checked
    // states themselves.
    button->setCheckable(true);
    button->setObjectName(objectName);
    return button;
}

RightDetailsSettingWgt::RightDetailsSettingWgt(QWidget* parent)
    : QWidget(parent)
{
    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    auto* tabStrip = new QWidget(this);
    tabStrip->setObjectName(QStringLiteral("rightWidget"));
    tabStrip->setAttribute(Qt::WA_StyledBackground);
    tabStrip->setFixedHeight(48);
    tabStrip->setStyleSheet(QStringLiteral(
        "QWidget#rightWidget{ background-color: rgba(44, 46, 51, 1); border: none; border-radius: 12px; }"));
    auto* tabLayout = new QHBoxLayout(tabStrip);
    tabLayout->setContentsMargins(6, 6, 6, 6);
    tabLayout->setSpacing(0);
    _softwareRightBtn = makeTab(tr("软件权限"), QStringLiteral("blueButton_8px"), 260, 36);
    _devRightBtn = makeTab(tr("设备权限"), QStringLiteral("blueButton_8px"), 260, 36);
    _softwareRightBtn->setChecked(true);
    tabLayout->addWidget(_softwareRightBtn);
    tabLayout->addStretch();
    tabLayout->addWidget(_devRightBtn);

    _rightBtnStack = new QStackedWidget(this);
    _rightBtnStack->setFixedHeight(40);
    _softwareWidget = subTabStrip(QStringLiteral("_softwareWidget"), _rightBtnStack);
    _KorvaneBtn = makeTab(QStringLiteral("Korvane"), QStringLiteral("checkSubTitleBtn"), 260, 34);
    _korvKvmBtn = makeTab(tr("坐席软件"), QStringLiteral("checkSubTitleBtn"), 260, 34);
    _KorvaneBtn->setChecked(true);
    auto* softLayout = static_cast<QHBoxLayout*>(_softwareWidget->layout());
    softLayout->addWidget(_KorvaneBtn);
    softLayout->addStretch();
    softLayout->addWidget(_korvKvmBtn);

    _deviceWidget = subTabStrip(QStringLiteral("_deviceWidget"), _rightBtnStack);
    _signalBtn = makeTab(tr("信号源"), QStringLiteral("checkSubTitleBtn"), 174, 34);
    _screenBtn = makeTab(tr("屏组"), QStringLiteral("checkSubTitleBtn"), 174, 34);
    _kvmBtn = makeTab(tr("坐席"), QStringLiteral("checkSubTitleBtn"), 174, 34);
    _signalBtn->setChecked(true);
    auto* devLayout = static_cast<QHBoxLayout*>(_deviceWidget->layout());
    devLayout->addWidget(_signalBtn);
    devLayout->addStretch();
    devLayout->addWidget(_screenBtn);
    devLayout->addStretch();
    devLayout->addWidget(_kvmBtn);
    _rightBtnStack->addWidget(_softwareWidget);
    _rightBtnStack->addWidget(_deviceWidget);

    _filterWidget = new QWidget(this);
    _filterWidget->setFixedHeight(40);
    fillWindow(_filterWidget, QColor(22, 23, 26));
    auto* filterLayout = new QHBoxLayout(_filterWidget);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(0);
    _allComboBox = new CBanWheelComboBox(_filterWidget);
    _newComboBox = new CBanWheelComboBox(_filterWidget);
    for (CBanWheelComboBox* box : {_allComboBox, _newComboBox}) {
        box->setFixedSize(110, 28);
        box->setComboboxObjectName(QStringLiteral("settingWidgetBox"));
    }
    filterLayout->addSpacing(24);
    filterLayout->addWidget(new QLabel(tr("全部"), _filterWidget));
    filterLayout->addSpacing(12);
    filterLayout->addWidget(_allComboBox);
    filterLayout->addSpacing(44);
    filterLayout->addWidget(new QLabel(tr("新增"), _filterWidget));
    filterLayout->addSpacing(12);
    filterLayout->addWidget(_newComboBox);
    filterLayout->addStretch();
    _filterWidget->hide();

    _tableviewWidget = new RightSetWidget(this);

    mainLayout->addWidget(tabStrip);
    mainLayout->addSpacing(16);
    mainLayout->addWidget(_rightBtnStack);
    mainLayout->addWidget(_filterWidget);
    mainLayout->addWidget(_tableviewWidget, 1);

    // The combo boxes are not connected here: openDeviceList() attaches them after each refill.
    connect(_softwareRightBtn, &QPushButton::clicked, this, &RightDetailsSettingWgt::OnSoftwareBtnClicked);
    connect(_devRightBtn, &QPushButton::clicked, this, &RightDetailsSettingWgt::OnDevBtnClicked);
    connect(_KorvaneBtn, &QPushButton::clicked, this, &RightDetailsSettingWgt::OnKorvaneBtnClicked);
    connect(_korvKvmBtn, &QPushButton::clicked, this, &RightDetailsSettingWgt::OnKorvKvmBtnClicked);
    connect(_signalBtn, &QPushButton::clicked, this, &RightDetailsSettingWgt::OnSignalBtnClicked);
    connect(_kvmBtn, &QPushButton::clicked, this, &RightDetailsSettingWgt::OnSeatBtnClicked);
    connect(_screenBtn, &QPushButton::clicked, this, &RightDetailsSettingWgt::OnScrnBtnClicked);
    connect(_tableviewWidget, &RightSetWidget::SigUpdateSelectState, this,
            &RightDetailsSettingWgt::OnUpdateSelectState);
}

void RightDetailsSettingWgt::SetCurUserInfo(sUserAllProfile* userInfo)
{
    _userInfo = userInfo;
    _tableviewWidget->SetCurUserInfo(userInfo);
    // Comes last so that the list already holds the new record when it is told which rights to
    // show. The page returns to the software side, on whichever sub-tab was last checked.
    OnSoftwareBtnClicked();
}

void RightDetailsSettingWgt::SetModifyRight(bool enable)
{
    _modifyRight = enable;
    _tableviewWidget->SetModifyRight(enable);
    // Blocks user input only; index changes made from code still fire signals, so OnNewComboBox()
    // tests _modifyRight itself.
    _filterWidget->setEnabled(enable);
}

void RightDetailsSettingWgt::SetCurRightType(ERightType type)
{
    // Set before the list is told, because OnUpdateSelectState() reads _rightType to interpret a
    // state the list reports.
    _rightType = type;
    _tableviewWidget->SetCurRightType(type);
}

void RightDetailsSettingWgt::SetBtnChecked(ERightType type)
{
    _screenBtn->setChecked(type == e_scrn_right);
    _kvmBtn->setChecked(type == e_seat_right);
    _signalBtn->setChecked(type == e_signal_right);
}

void RightDetailsSettingWgt::OnSoftwareBtnClicked()
{
    _rightBtnStack->setCurrentWidget(_softwareWidget);
    _softwareRightBtn->setChecked(true);
    _devRightBtn->setChecked(false);
    _filterWidget->hide();
    // Reopens the remembered sub-tab; calling its slot also resets the right type after a stay on
    // the device side.
    if (_korvKvmBtn->isChecked())
        OnKorvKvmBtnClicked();
    else
        OnKorvaneBtnClicked();
}

void RightDetailsSettingWgt::OnDevBtnClicked()
{
    _rightBtnStack->setCurrentWidget(_deviceWidget);
    _devRightBtn->setChecked(true);
    _softwareRightBtn->setChecked(false);
    _filterWidget->show();
    if (_signalBtn->isChecked())
        OnSignalBtnClicked();
    else if (_kvmBtn->isChecked())
        OnSeatBtnClicked();
    else
        OnScrnBtnClicked();
}

void RightDetailsSettingWgt::OnKorvaneBtnClicked()
{
    _KorvaneBtn->setChecked(true);
    _korvKvmBtn->setChecked(false);
    SetCurRightType(e_korvane_right);
}

void RightDetailsSettingWgt::OnKorvKvmBtnClicked()
{
    _korvKvmBtn->setChecked(true);
    _KorvaneBtn->setChecked(false);
    SetCurRightType(e_korvKvm_right);
}

void RightDetailsSettingWgt::OnSignalBtnClicked()
{
    openDeviceList(e_signal_right);
}

void RightDetailsSettingWgt::OnSeatBtnClicked()
{
    openDeviceList(e_seat_right);
}

void RightDetailsSettingWgt::OnScrnBtnClicked()
{
    openDeviceList(e_scrn_right);
}

void RightDetailsSettingWgt::openDeviceList(ERightType type)
{
    // clear() and the first addItem() can both move the current index. With the slots attached,
    // OnNewComboBox() could then write the first choice into the record, and under _rightType,
    // which still names the previous list. Detaching also keeps the connections below from piling
    // up with each call; on the first call there is nothing to detach, which Qt accepts.
    disconnect(_allComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &RightDetailsSettingWgt::OnAllComboBox);
    disconnect(_newComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &RightDetailsSettingWgt::OnNewComboBox);

    QList<QPair<QString, int>> choices;
    if (type == e_seat_right)
        choices = {{tr("不可登录"), 0}, {tr("登录"), 1}};
    else
        choices = {{tr("控制"), e_all_right}, {tr("查看"), e_read_only}, {tr("隐藏"), e_hide}};
    _allComboBox->clear();
    _newComboBox->clear();
    // Shown when no single choice applies. As the first item it becomes current by itself, so the
    // box rests on "--" until the list reports a state or the user picks one.
    _allComboBox->addItem(QStringLiteral("--"), int(e_none));
    for (const auto& choice : choices) {
        _allComboBox->addItem(choice.first, choice.second);
        _newComboBox->addItem(choice.first, choice.second);
    }
    if (_userInfo) {
        const AddDefaultRights& defaults = _userInfo->addDefaultRights;
        const int value = type == e_signal_right ? defaults.signalRights
            : type == e_seat_right               ? defaults.kvmRights
                                                 : defaults.scrnRights;
        // The stored value is used directly as an index. That works for seats because their
        // choices are added as 0, 1, and it needs e_all_right, e_read_only and e_hide to be 0, 1
        // and 2. A stored 1 on the seat list selects "登录"; a 2 there exceeds the two entries and
        // leaves nothing selected.
        _newComboBox->setCurrentIndex(value >= 0 && value < _newComboBox->count() ? value : -1);
    }

    connect(_allComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RightDetailsSettingWgt::OnAllComboBox);
    connect(_newComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RightDetailsSettingWgt::OnNewComboBox);
    SetBtnChecked(type);
    SetCurRightType(type);
}

void RightDetailsSettingWgt::OnAllComboBox(int index)
{
    Q_UNUSED(index);
    const int value = _allComboBox->currentData().toInt();
    // The index test drops "--" whatever number e_none has. Seat values 0 and 1 pass through the
    // same ERights cast, so on the seat list the enumerator names do not apply.
    if (value >= e_all_right && value <= e_hide && _allComboBox->currentIndex() > 0)
        _tableviewWidget->SetAllDevItem(ERights(value));
}

void RightDetailsSettingWgt::OnNewComboBox(int index)
{
    Q_UNUSED(index);
    // Index -1 means no entry is selected; currentData().toInt() would then give 0 and overwrite
    // the record with a real choice.
    if (!_userInfo || !_modifyRight || _newComboBox->currentIndex() < 0)
        return;
    const int value = _newComboBox->currentData().toInt();
    AddDefaultRights& defaults = _userInfo->addDefaultRights;
    if (_rightType == e_scrn_right)
        defaults.scrnRights = value;
    else if (_rightType == e_seat_right)
        defaults.kvmRights = value;
    else if (_rightType == e_signal_right)
        defaults.signalRights = value;
}

void RightDetailsSettingWgt::OnUpdateSelectState(int right)
{
    // Combo indexes: 0 "--", then the choices in the order they were added.
    int index = 0;
    // Seats know two values, so right 1 maps to index 2 and right 2 falls back to "--". The other
    // lists shift by the same leading entry.
    if (_rightType == e_seat_right) {
        if (right == 0 || right == 1)
            index = right + 1;
    } else if (right >= e_all_right && right <= e_hide) {
        index = right + 1;
    }
    // Before the first device list the box is empty and nothing is set. Otherwise a changed index
    // runs OnAllComboBox(), which ignores 0 and passes other choices on to the list.
    if (_allComboBox->count() > index)
        _allComboBox->setCurrentIndex(index);
}
