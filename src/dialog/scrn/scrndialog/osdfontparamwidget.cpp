/*
 * Edits the text part of one shared sOSDParam record through a row of tools above a text box. Data
 * runs both ways: InitOSDFontParam copies the record into the controls, and the handlers connected
 * in the constructor store what the operator changes, then emit SigFontParamChanged. The toggle
 * buttons listen to clicked, which Qt emits for clicks and not for setChecked, so showing a record
 * does not pass through their handlers. The font boxes also signal changes made by code, and
 * m_bShowing keeps the family from being written back then. Alignment is a set of bits in
 * alignType, with one horizontal choice and an independent vertical one.
 */
#include "dialog/scrn/scrndialog/osdfontparamwidget.h"

#include "cprotocoldata.h"
#include "dialog/customUI/textedit.h"
#include "dialog/systemsetting/ui/ColorDialog/colordialog.h"
#include "ui/cfontcolorbutton.h"
#include "ui/cfontsizecombox.h"
#include "ui/cfontstylecombox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kToolTipDurationMs = 43200000; // twelve hours
// The width the sum below assumes for the whole panel. The constructor does not set it, so a
// layout that gives the panel another width needs this number changed too.
constexpr int kPanelWidth = 694;
constexpr int kFontBoxMinWidth = 100;
// What the tool row leaves for the family box: the panel inside its 1-pixel
// frame less the margins (2 x 15), seven 32-pixel buttons, the 100-pixel size
// box and nine gaps of 10.
constexpr int kFontBoxRoom = kPanelWidth - 2 - 2 * 15 - 7 * 32 - 100 - 9 * 10;
} // namespace

int OsdFontParamWidget::fontBoxWidth() const
{
    // Wide enough for the longest installed family ("Liberation Sans", the
    // stand-in for "Arial", does not fit in 100 pixels), within the room.
    m_pFontType->ensurePolished();
    m_pFontType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The qualified call skips QFontComboBox's own sizeHint, whose width does not follow the
    // longest entry. The room works out at 694 - 2 - 30 - 224 - 100 - 90 = 248, so a hint of 180
    // stays 180, 300 becomes 248 and 60 becomes 100.
    return qBound(kFontBoxMinWidth, m_pFontType->QComboBox::sizeHint().width(), kFontBoxRoom);
}

OsdFontParamWidget::OsdFontParamWidget(sOSDParam* OSDParam, QWidget* parent)
    : QFrame(parent)
    , m_pOSDParam(OSDParam)
{
    setObjectName(QStringLiteral("OsdFontWidget"));
    // Selecting by object name keeps the border on this frame; a bare rule would cascade to the
    // child widgets.
    setStyleSheet(QStringLiteral(
        "#OsdFontWidget{ background-color: rgba(25, 26, 29, 1);border: 1px solid rgb(54, 58, 64);}"));

    m_pOSDFontWidget = new QWidget(this);
    // 48 is the 32-pixel tools plus the layout's margins of 8 above and below.
    m_pOSDFontWidget->setFixedHeight(48);
    m_pOSDFontWidget->setObjectName(QStringLiteral("lpWidget"));
    m_pOSDFontWidget->setStyleSheet(QStringLiteral("#lpWidget{background:rgba(25, 26, 29, 1); border: none;}"));

    m_pAlignLeft = makeToolButton(QStringLiteral("align_left"), tr("居左"), true);
    // Auto-exclusive buttons exclude each other when they share a parent, so the three horizontal
    // ones act as a radio group. The vertical, bold and italic buttons are left out of it and
    // toggle on their own.
    m_pAlignLeft->setAutoExclusive(true);
    m_pAlignLeft->setChecked(true);
    m_pAlignHCenter = makeToolButton(QStringLiteral("align_hcenter"), tr("水平居中"), true);
    m_pAlignHCenter->setAutoExclusive(true);
    m_pAlignRight = makeToolButton(QStringLiteral("align_right"), tr("居右"), true);
    m_pAlignRight->setAutoExclusive(true);
    m_pAlignVCenter = makeToolButton(QStringLiteral("align_vcenter"), tr("垂直居中"), true);

    m_pFontColor = new CFontColorButton(m_pOSDFontWidget);
    m_pFontColor->setFixedSize(32, 32);
    m_pFontColor->setToolTip(tr("颜色"));
    m_pFontColor->setToolTipDuration(kToolTipDurationMs);

    m_pFontBold = makeToolButton(QStringLiteral("font_bold"), tr("加粗"), true);
    m_pFontItalic = makeToolButton(QStringLiteral("font_italic"), tr("倾斜"), true);

    m_pFontType = new CFontStyleCombox(m_pOSDFontWidget);
    m_pFontType->setObjectName(QStringLiteral("FontType"));
    m_pFontType->setEditable(false);
    m_pFontType->setMaxVisibleItems(6);
    m_pFontType->setStyleSheet(QStringLiteral("#FontType{background-color:rgba(16, 17, 20, 1);}"));
    // fontBoxWidth measures the box itself, so the box must exist and be filled before this call.
    m_pFontType->setFixedSize(fontBoxWidth(), 32);
    // Runs before the handlers are connected, so emptying the box here announces nothing.
    showNoFamily();

    m_pFontSize = new CFontSizeCombox(m_pOSDFontWidget);
    m_pFontSize->setObjectName(QStringLiteral("FontSize"));
    m_pFontSize->setFixedSize(100, 32);
    m_pFontSize->setMaxVisibleItems(5);
    m_pFontSize->setStyleSheet(QStringLiteral("#FontSize{background-color:rgba(16, 17, 20, 1);}"));

    auto* toolLayout = new QHBoxLayout(m_pOSDFontWidget);
    toolLayout->setSpacing(10);
    toolLayout->setContentsMargins(15, 8, 15, 8);
    // The casts give the braced list a single element type, which the loop needs to deduce it. The
    // order here is the order on screen, left to right.
    for (QWidget* w : {static_cast<QWidget*>(m_pAlignLeft), static_cast<QWidget*>(m_pAlignHCenter),
                       static_cast<QWidget*>(m_pAlignRight), static_cast<QWidget*>(m_pAlignVCenter),
                       static_cast<QWidget*>(m_pFontColor), static_cast<QWidget*>(m_pFontBold),
                       static_cast<QWidget*>(m_pFontItalic), static_cast<QWidget*>(m_pFontType),
                       static_cast<QWidget*>(m_pFontSize)})
        toolLayout->addWidget(w);
    toolLayout->addStretch();

    auto* space = new QWidget(this);
    space->setFixedHeight(2);
    space->setObjectName(QStringLiteral("pSpaceWidget"));
    space->setStyleSheet(QStringLiteral(
        "#pSpaceWidget{ background: rgba(5, 5, 5, 1);margin-left: 1px; margin-right: 1px;border-top: 1px solid "
        "rgb(5, 5, 5);border-bottom: 1px solid rgb(32, 34, 39);}"));

    m_pTextEdit = new TextEdit(this);
    m_pTextEdit->setFixedHeight(100);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pOSDFontWidget);
    layout->addWidget(space);
    layout->addWidget(m_pTextEdit);

    connect(m_pAlignLeft, &QPushButton::clicked, this, [this](bool c) { onHorizontalAlign(e_align_left, c); });
    connect(m_pAlignHCenter, &QPushButton::clicked, this, [this](bool c) { onHorizontalAlign(e_align_hcenter, c); });
    connect(m_pAlignRight, &QPushButton::clicked, this, [this](bool c) { onHorizontalAlign(e_align_right, c); });
    // Sets or clears one bit and leaves the horizontal choice alone. If the bit's number were 3,
    // its mask would be 8: an alignType of 1 becomes 9 when checked and 1 again when unchecked.
    connect(m_pAlignVCenter, &QPushButton::clicked, this, [this](bool checked) {
        if (checked)
            m_pOSDParam->alignType |= (1 << e_align_vcenter);
        else
            m_pOSDParam->alignType &= ~(1 << e_align_vcenter);
        emit SigFontParamChanged();
    });
    connect(m_pFontColor, &QPushButton::clicked, this, &OsdFontParamWidget::onFontColor);
    connect(m_pFontBold, &QPushButton::clicked, this, [this](bool checked) {
        m_pOSDParam->bBold = checked;
        emit SigFontParamChanged();
    });
    connect(m_pFontItalic, &QPushButton::clicked, this, [this](bool checked) {
        m_pOSDParam->bItalic = checked;
        emit SigFontParamChanged();
    });
    connect(m_pFontType, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        // Only the write is held back while a record is being shown; the signal below still goes
        // out.
        if (!m_bShowing)
            m_pOSDParam->fontType = font.family().toStdString();
        emit SigFontParamChanged();
    });
    connect(m_pFontSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        // The size is read from the entry's text, not from its index; a text that is not a number
        // gives 0.
        m_pOSDParam->fontSize = m_pFontSize->currentText().toInt();
        emit SigFontParamChanged();
    });
    // Text goes into the record as UTF-8, and InitOSDFontParam reads it back the same way.
    connect(m_pTextEdit, &TextEdit::SigTextChanged, this, [this] {
        m_pOSDParam->content = m_pTextEdit->GetText().toStdString();
        emit SigFontParamChanged();
    });
}

OsdFontParamWidget::~OsdFontParamWidget() = default;

// Builds a square tool inside m_pOSDFontWidget, which must therefore exist first. The buttons
// share one object name, yet each has its own style sheet, so the selector reaches just that
// button. Both %1 markers take the icon name: "font_bold" gives font_bold.svg and, when disabled,
// font_bold_disable.svg.
QPushButton* OsdFontParamWidget::makeToolButton(const QString& icon, const QString& tip, bool checkable)
{
    auto* button = new QPushButton(m_pOSDFontWidget);
    button->setObjectName(QStringLiteral("transBtn"));
    button->setFixedSize(32, 32);
    button->setCheckable(checkable);
    button->setToolTip(tip);
    button->setToolTipDuration(kToolTipDurationMs);
    button->setStyleSheet(QStringLiteral("#transBtn{image: url(:/res/res/image/common/%1.svg);}"
                                         "#transBtn:disabled{image: url(:/res/res/image/common/%1_disable.svg);}")
                              .arg(icon));
    return button;
}

int OsdFontParamWidget::getbit(int x, int index)
{
    // Unsigned arithmetic keeps the shift within 0 to 31 and defined for negative input. For x =
    // 10, index 1 gives 10 >> 1 = 5 and so 1; index 33 wraps to 1 and gives the same; index -1
    // wraps to 31 and gives 0.
    return int((unsigned(x) >> (unsigned(index) % 32u)) & 1u);
}

// Maps an alignment bit number to its button, null for any other number. InitOSDFontParam uses the
// result unchecked, so each value in its loop needs a case here.
QPushButton* OsdFontParamWidget::alignButton(int index) const
{
    switch (index) {
    case e_align_left:
        return m_pAlignLeft;
    case e_align_hcenter:
        return m_pAlignHCenter;
    case e_align_right:
        return m_pAlignRight;
    case e_align_vcenter:
        return m_pAlignVCenter;
    default:
        return nullptr;
    }
}

void OsdFontParamWidget::onHorizontalAlign(int bit, bool checked)
{
    if (checked) {
        // Clearing the three horizontal bits before setting one keeps at most one of them on, and
        // the vertical bit lies outside the mask and survives. A click on the button already
        // checked stores the same value again and is still announced.
        const int horizontal = (1 << e_align_left) | (1 << e_align_hcenter) | (1 << e_align_right);
        m_pOSDParam->alignType = (m_pOSDParam->alignType & ~horizontal) | (1 << bit);
    }
    emit SigFontParamChanged();
}

void OsdFontParamWidget::onFontColor()
{
    const QColor colour = ColorDialog::getColor(QColor::fromRgba(m_pOSDParam->fontColor), this);
    // An invalid colour means nothing was chosen: the button and the record stay as they were and
    // no signal is sent.
    if (!colour.isValid())
        return;
    m_pFontColor->setFontClr(colour);
    QColor opaque = colour;
    // The record always gets an opaque colour from here: pure red picked at alpha 128 is stored as
    // 0xFFFF0000.
    opaque.setAlpha(255);
    m_pOSDParam->fontColor = opaque.rgba();
    emit SigFontParamChanged();
}

void OsdFontParamWidget::showNoFamily()
{
    // The record keeps its family: the emptied box writes nothing back.
    m_bShowing = true;
    m_pFontType->setCurrentIndex(-1);
    m_bShowing = false;
}

void OsdFontParamWidget::InitOSDFontParam()
{
    if (!m_pOSDParam)
        return;
    m_pFontColor->setFontClr(QColor::fromRgba(m_pOSDParam->fontColor));
    m_pFontBold->setChecked(m_pOSDParam->bBold);
    m_pFontItalic->setChecked(m_pOSDParam->bItalic);
    m_bShowing = true;
    m_pFontType->setCurrentFont(QFont(QString::fromStdString(m_pOSDParam->fontType)));
    m_bShowing = false;
    m_pFontSize->setCurSize(m_pOSDParam->fontSize);
    // Walks the enum as consecutive numbers, so the four alignment values must stay adjacent, with
    // left first and vertical last.
    for (int index = e_align_left; index <= e_align_vcenter; ++index) {
        QPushButton* button = alignButton(index);
        const bool on = getbit(m_pOSDParam->alignType, index) == 1;
        // Horizontal buttons are only ever switched on, since Qt refuses to uncheck the checked
        // one of an exclusive set and checking another releases it. With no horizontal bit set the
        // previous button stays checked; with two set, the later in the loop wins. The vertical
        // button follows its bit both ways.
        if (index == e_align_vcenter || on)
            button->setChecked(on);
    }
    m_pTextEdit->setCurText(QString::fromStdString(m_pOSDParam->content));
}
