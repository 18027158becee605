/*
 * Ties the controls for OSD motion and background to the parameter record held by COSDSetDlgData.
 * The record is shared, not copied, so each edit is in it at once, and SigBackgParamChanged then
 * tells listeners to read it again. InitOsdBackgParam goes the other way and loads the record into
 * the controls. Pictures take a separate path: a chosen file is checked and encoded by
 * PictureFile, then handed to COSDSetDlgData.
 */
#include "dialog/scrn/scrndialog/osdbackgparamwidget.h"

#include "core/cosdsetdlgdata.h"
#include "core/picturefile.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/scrn/scrndialog/backgroundpiclabel.h"
#include "dialog/scrn/scrndialog/picturefiledialog.h"
#include "dialog/systemsetting/ui/ColorDialog/colordialog.h"
#include "logger/clogger.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/ccolorbutton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Turns 0 to 255 into a percentage, rounded down: 128 gives 50%, 254 gives 99%, and 100% appears
// at 255 alone.
QString alphaText(int alpha)
{
    return QString::number(alpha * 100 / 255) + QLatin1Char('%');
}

} // namespace

// pOSDData is used in the initializer list, so it must not be null. Both pointers are kept, so the
// data object and its record must stay alive as long as the widget is used.
OsdBackgParamWidget::OsdBackgParamWidget(COSDSetDlgData* pOSDData, QWidget* parent)
    : QFrame(parent)
    , m_pOSDData(pOSDData)
    , m_pOSDParam(pOSDData->GetOSDParamData())
{
    setObjectName(QStringLiteral("OsdBackgWidget"));
    setStyleSheet(QStringLiteral(
        "#OsdBackgWidget{ background-color: rgba(25, 26, 29, 1);border: 1px solid rgb(54, 58, 64);}"));
    // Both panels are built before anything is connected, so the starting values set on the
    // controls do not overwrite the record.
    buildDynamicPanel();
    m_pLineLabel = new QWidget(this);
    m_pLineLabel->setFixedHeight(2);
    m_pLineLabel->setObjectName(QStringLiteral("lineLabel"));
    m_pLineLabel->setStyleSheet(QStringLiteral(
        "#lineLabel{ background-color:#050505;margin-left:1px; margin-right:1px;border-top: 1px solid rgb(5, 5, "
        "5);border-bottom: 1px solid rgb(32, 34, 39);}"));
    buildBackgroundPanel();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_pDynamicWidget);
    layout->addWidget(m_pLineLabel);
    layout->addWidget(m_pBackgWidget);
    layout->addStretch();

    connect(m_pAnimateOSDCheck, &QCheckBox::stateChanged, this, [this](int state) {
        m_pOSDParam->bAnimate = state == Qt::Checked;
        // The other motion controls are usable just while the animation is on; their stored values
        // remain when it is switched off.
        setMotionEnabled(m_pOSDParam->bAnimate);
        emit SigBackgParamChanged();
    });
    connect(m_pBackScrollCheck, &QCheckBox::stateChanged, this, [this](int state) {
        m_pOSDParam->backScroll = state == Qt::Checked ? 1 : 0;
        emit SigBackgParamChanged();
    });
    connect(m_pCmbRunOritation, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // The list position is the stored value: 0 is left to right, 1 is right to left.
        // Reordering the items would change the meaning of saved records.
        m_pOSDParam->direction = index;
        emit SigBackgParamChanged();
    });
    connect(m_pCmbRunSpeed, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Speeds count from 1 and list positions from 0, so position 0 is stored as 1 and position
        // 9 as 10. InitOsdBackgParam subtracts the 1 again.
        m_pOSDParam->speed = index + 1;
        emit SigBackgParamChanged();
    });
    connect(m_pAlphaSlider, &QSlider::valueChanged, this, [this](int value) {
        m_pOSDParam->alpha = value;
        m_pShowAlpha->setText(alphaText(value));
        emit SigBackgParamChanged();
    });
    // idClicked comes from a user's click and not from setChecked, so loading a record does not
    // run ClickedOSDPicBack. The check boxes, lists and slider above do signal on changes made by
    // code.
    connect(m_backGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_pOSDParam->backType = id;
        m_pOSDData->ClickedOSDPicBack();
        emit SigBackgParamChanged();
    });
    connect(m_pBackClrBtn, &CColorButton::clicked, this, &OsdBackgParamWidget::onBackColour);
    connect(m_pAddImg, &BackgroundPicLabel::SigClicked, this, &OsdBackgParamWidget::OnOpenSelectFile);
    connect(m_pAddImg, &BackgroundPicLabel::SigClickedDelete, this, [this] {
        m_pOSDData->DelOSDBackPic();
        emit SigBackgParamChanged();
    });
}

OsdBackgParamWidget::~OsdBackgParamWidget() = default;

void OsdBackgParamWidget::buildDynamicPanel()
{
    m_pDynamicWidget = new QWidget(this);
    m_pDynamicWidget->setFixedSize(288, 140);
    m_pDynamicWidget->setObjectName(QStringLiteral("DynamicWidget"));
    m_pDynamicWidget->setStyleSheet(QStringLiteral("#DynamicWidget{background:rgba(25, 26, 29, 1); border: none;}"));

    m_pAnimateOSDCheck = new QCheckBox(tr("动态OSD"), m_pDynamicWidget);
    m_pAnimateOSDCheck->setObjectName(QStringLiteral("enableCheckBox"));
    m_pBackScrollCheck = new QCheckBox(tr("背景滚动"), m_pDynamicWidget);

    auto* direction = new QLabel(tr("运动方向"), m_pDynamicWidget);
    direction->setFixedSize(120, 16);
    auto* speed = new QLabel(tr("运动速度"), m_pDynamicWidget);
    speed->setFixedSize(120, 16);
    m_pCmbRunOritation = new CBanWheelComboBox(m_pDynamicWidget);
    m_pCmbRunOritation->setFixedSize(120, 28);
    m_pCmbRunOritation->setEditable(false);
    m_pCmbRunOritation->addItems({QObject::tr("从左到右"), QObject::tr("从右到左")});
    m_pCmbRunSpeed = new CBanWheelComboBox(m_pDynamicWidget);
    m_pCmbRunSpeed->setFixedSize(120, 28);
    m_pCmbRunSpeed->setEditable(false);
    for (int i = 1; i <= 10; ++i)
        m_pCmbRunSpeed->addItem(QString::number(i));

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignLeft);
    grid->addWidget(direction, 0, 0);
    grid->addWidget(speed, 0, 1);
    grid->addWidget(m_pCmbRunOritation, 1, 0);
    grid->addWidget(m_pCmbRunSpeed, 1, 1);

    auto* layout = new QVBoxLayout(m_pDynamicWidget);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(m_pAnimateOSDCheck);
    layout->addSpacing(12);
    layout->addWidget(m_pBackScrollCheck);
    layout->addSpacing(10);
    layout->addLayout(grid);
    // Matches the unchecked animation box, which sends no stateChanged for the state it starts
    // with.
    setMotionEnabled(false);
}

void OsdBackgParamWidget::buildBackgroundPanel()
{
    m_pBackgWidget = new QWidget(this);
    m_pBackgWidget->setFixedSize(288, 192);
    m_pBackgWidget->setObjectName(QStringLiteral("BackgWidget"));
    m_pBackgWidget->setStyleSheet(QStringLiteral("#BackgWidget{background:rgba(25, 26, 29, 1); border: none;}"));

    auto* title = new QLabel(tr("背景"), m_pBackgWidget);
    title->setFixedSize(80, 18);
    m_pureClr = new QRadioButton(tr("纯色"), m_pBackgWidget);
    m_pureClr->setFixedSize(64, 14);
    m_pureClr->setChecked(true);
    m_backPic = new QRadioButton(tr("图片"), m_pBackgWidget);
    m_backPic->setFixedSize(64, 14);
    m_backGroup = new QButtonGroup(this);
    m_backGroup->setExclusive(true);
    // The handler stores these ids as backType, so they must equal e_pure_color and e_pic_bkg,
    // which InitOsdBackgParam compares against.
    m_backGroup->addButton(m_pureClr, 0);
    m_backGroup->addButton(m_backPic, 1);
    m_pBackClrBtn = new CColorButton(m_pBackgWidget);
    m_pBackClrBtn->setFixedSize(78, 28);
    m_pBackClrBtn->setColor(QColor(255, 255, 255));
    m_pAddImg = new BackgroundPicLabel(m_pBackgWidget);
    m_pAddImg->setFixedSize(80, 62);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(14);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_pureClr, 0, 0);
    grid->addWidget(m_pBackClrBtn, 0, 1);
    grid->addWidget(m_backPic, 1, 0);
    grid->addWidget(m_pAddImg, 1, 1);

    auto* icon = new QLabel(m_pBackgWidget);
    icon->setFixedSize(14, 14);
    icon->setStyleSheet(QStringLiteral("border-image: url(:/res/res/image/common/transparency.svg);"));
    // Sized by their texts (both languages, the widest value): the slider
    // takes what is left of the row.
    auto* opacity = new QLabel(tr("不透明度"), m_pBackgWidget);
    opacity->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pAlphaSlider = new QSlider(Qt::Horizontal, m_pBackgWidget);
    m_pAlphaSlider->setFixedHeight(36);
    m_pAlphaSlider->setRange(0, 255);
    // Keeps the arrow keys from changing the opacity; dragging and page steps still work.
    m_pAlphaSlider->setSingleStep(0);
    m_pAlphaSlider->setValue(255);
    m_pShowAlpha = new QLabel(alphaText(255), m_pBackgWidget);
    m_pShowAlpha->ensurePolished(); // the style sheet's font
    // A fixed width keeps the slider's length steady when the text grows from 9% to 100%.
    m_pShowAlpha->setFixedWidth(m_pShowAlpha->fontMetrics().horizontalAdvance(alphaText(255)) + 4);
    m_pShowAlpha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(opacity);
    row->addSpacing(12);
    row->addWidget(m_pAlphaSlider);
    row->addSpacing(12);
    row->addWidget(m_pShowAlpha);

    auto* layout = new QVBoxLayout(m_pBackgWidget);
    layout->setContentsMargins(16, 12, 12, 16);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(row);
}

void OsdBackgParamWidget::setMotionEnabled(bool enabled)
{
    m_pBackScrollCheck->setEnabled(enabled);
    m_pCmbRunOritation->setEnabled(enabled);
    m_pCmbRunSpeed->setEnabled(enabled);
}

// The separating line goes with the panel, so that it does not stand alone above the background
// settings. The motion values in the record are not changed.
void OsdBackgParamWidget::SetDynamicOsdVisible(bool visible)
{
    m_pDynamicWidget->setVisible(visible);
    m_pLineLabel->setVisible(visible);
}

// Loads the record into the controls. A control whose value changes runs its handler, which writes
// the same field back and emits, so listeners may hear several signals during one load. Call it
// again whenever the record was changed from outside, since nothing here watches it.
void OsdBackgParamWidget::InitOsdBackgParam()
{
    // A type other than these two leaves the current radio button as it is.
    if (m_pOSDParam->backType == e_pure_color)
        m_pureClr->setChecked(true);
    else if (m_pOSDParam->backType == e_pic_bkg)
        m_backPic->setChecked(true);
    m_pAnimateOSDCheck->setChecked(m_pOSDParam->bAnimate);
    m_pBackScrollCheck->setChecked(m_pOSDParam->backScroll == 1);
    // Called directly because setChecked emits nothing when the box already has that state.
    setMotionEnabled(m_pOSDParam->bAnimate);
    // Small: decoded at the box's size, with the manager's picture checked first.
    m_pAddImg->SetPixmap(QPixmap::fromImage(PictureFile::decodeBase64(*m_pOSDData->GetOSDBackgData(), QSize(160, 124))));
    QColor colour = QColor::fromRgba(m_pOSDParam->backColor);
    // The button shows the plain colour; opacity is a separate field, set by the slider.
    colour.setAlpha(255);
    m_pBackClrBtn->setColor(colour);
    m_pAlphaSlider->setValue(m_pOSDParam->alpha);
    // Written directly, as setValue is silent when the value is unchanged. Reading the slider
    // gives the value after its limit of 0 to 255.
    m_pShowAlpha->setText(alphaText(m_pAlphaSlider->value()));
    m_pCmbRunOritation->setCurrentIndex(m_pOSDParam->direction);
    m_pCmbRunSpeed->setCurrentIndex(m_pOSDParam->speed - 1);
    // Ensures at least one signal for each load, even when no control changed.
    emit SigBackgParamChanged();
}

void OsdBackgParamWidget::onBackColour()
{
    QColor start = QColor::fromRgba(m_pOSDParam->backColor);
    start.setAlpha(255);
    const QColor colour = ColorDialog::getColor(start, this);
    // An invalid colour means nothing was chosen, so the record and the button stay as they were
    // and no signal goes out.
    if (!colour.isValid())
        return;
    QColor opaque = colour;
    // The colour is stored fully opaque, so pure red becomes 0xFFFF0000, and the opacity stays in
    // the alpha field alone.
    opaque.setAlpha(255);
    m_pBackClrBtn->setColor(opaque);
    m_pOSDParam->backColor = opaque.rgba();
    emit SigBackgParamChanged();
}

void OsdBackgParamWidget::OnOpenSelectFile()
{
    bool accepted = false;
    const QString path = choosePictureFile(QString(), &accepted);
    // Cancelling is normal and ends quietly, while an accepted dialog without a path is logged.
    if (!accepted)
        return;
    if (path.isEmpty()) {
        LOG_OUTPUT(2, "Scrn_Osd: selectedFiles erro");
        return;
    }
    takePictureFile(path);
}

// Returns true after the picture has been handed over. On a failure that it reports, the user gets
// a message, the earlier picture stays and no signal goes out. The thumbnail is asked for at twice
// the label's size, 160 by 124 for the 80 by 62 box, the same size InitOsdBackgParam decodes to.
bool OsdBackgParamWidget::takePictureFile(const QString& path)
{
    // At most 2 MiB: read on the GUI thread.
    const PictureFile picture = PictureFile::load(path, PIC_LIMIT, m_pAddImg->size() * 2);
    switch (picture.status) {
    case PictureFile::e_too_big:
        CMessageDialog::showModal(tr("背景图片大小不超过2M"), e_tip);
        return false;
    case PictureFile::e_too_wide:
        CMessageDialog::showModal(tr("背景图片宽/高不超过8192"), e_tip);
        return false;
    case PictureFile::e_unreadable:
        CMessageDialog::showModal(tr("图片无法读取，请选择PNG、JPG或BMP图片"), e_tip);
        return false;
    case PictureFile::e_ok:
        break;
    }
    // Name, checksum and Base64 text come from one load, so they describe the same picture; keep
    // the two calls together.
    m_pOSDData->SetOSDBackPicBaseInfo(picture.name, picture.md5);
    m_pOSDData->SetOSDBackPic(picture.base64.toStdString());
    // The thumbnail from the load is used, which saves decoding the Base64 text again. The signal
    // comes after this and the data calls, so listeners find the new picture in place.
    m_pAddImg->SetPixmap(QPixmap::fromImage(picture.thumbnail));
    emit SigBackgParamChanged();
    return true;
}
