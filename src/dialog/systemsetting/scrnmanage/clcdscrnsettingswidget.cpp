/*
 * Form for the settings of an LCD wall, editing the same layout record that the rest of the editor
 * works on. updateLcdSettingsData carries the record into the controls, and the change handlers
 * carry edits back; m_editIsUpdate is set while code fills the controls, so that the handlers
 * ignore those changes. A new resolution, row count or column count runs through scrnRatioChanged,
 * which recomputes the wall size, releases the node bindings and builds new channels. Signals then
 * tell the listeners to refresh the node list and the drawing.
 */
#include "dialog/systemsetting/scrnmanage/clcdscrnsettingswidget.h"

#include "core/csplicesettingswidgetdata.h"
#include "dialog/systemsetting/scrnmanage/wallformparts.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/ccolorbutton.h"
#include "ui/chorispacewidget.h"
#include "ui/clineedit.h"
#include "ui/lineedit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace wallform;

// The width*height form is relied on twice: scrnRatioChanged splits the text at the star, and
// updateLcdSettingsData builds the same form to find an entry. A preset written differently would
// break both.
QStringList CLCDScrnSettingsWidget::resolutionPresets()
{
    return {QStringLiteral("4096*2160"), QStringLiteral("3840*2160"), QStringLiteral("1920*1200"),
            QStringLiteral("1920*1080"), QStringLiteral("1440*900"),  QStringLiteral("1280*800"),
            QStringLiteral("1366*768"),  QStringLiteral("1360*768"),  QStringLiteral("1280*720"),
            QStringLiteral("960*540"),   QStringLiteral("800*600")};
}

// The layout is kept by reference and must outlive the form; the child controls belong to the
// panel.
CLCDScrnSettingsWidget::CLCDScrnSettingsWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData,
                                               QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
    , m_scrnData(scrnData)
{
    QVBoxLayout* inner = buildFrame(this, tr("LCD屏组设置"));
    QWidget* panel = inner->parentWidget();

    inner->addWidget(fieldLabel(tr("屏组名称"), panel));
    m_pScrnNameEdit = nameEdit(panel);
    inner->addWidget(m_pScrnNameEdit);
    inner->addSpacing(4);
    inner->addWidget(fieldLabel(tr("输出分辨率"), panel));
    m_pScrnRatioComBox = new CBanWheelComboBox(panel);
    m_pScrnRatioComBox->setComboboxObjectName(QStringLiteral("settingWidgetBox"));
    m_pScrnRatioComBox->setFixedSize(216, 32);
    m_pScrnRatioComBox->addItems(resolutionPresets());
    inner->addWidget(m_pScrnRatioComBox);

    m_pRowEdit = numberEdit(panel);
    m_pColumnEdit = numberEdit(panel);
    for (CLineEdit* edit : {m_pRowEdit, m_pColumnEdit}) {
        // Grids are offered from 1 x 1 to 10 x 10 screens and start at 2 x 2 until a record is
        // loaded.
        edit->setRange(1, 10);
        edit->setDefaultValue(2);
        edit->setKeyEnabled(true);
        edit->setText(QStringLiteral("2"));
    }
    m_pFrameRateBox = frameRateBox(panel);
    m_pBackClrBtn = new CColorButton(panel);
    m_pBackClrBtn->setFixedSize(100, 32);
    m_pHoriSpaceEdit = numberEdit(panel);
    m_pVertSpaceEdit = numberEdit(panel);
    for (CLineEdit* edit : {m_pHoriSpaceEdit, m_pVertSpaceEdit}) {
        edit->setDefaultValue(0);
        edit->setKeyEnabled(true);
        edit->setText(QStringLiteral("0"));
    }
    addPair(inner, tr("行"), m_pRowEdit, tr("列"), m_pColumnEdit, panel);
    addPair(inner, tr("帧率"), m_pFrameRateBox, tr("背景颜色"), m_pBackClrBtn, panel);
    // addPair hands its two labels back through this array, so that they can be hidden together
    // with their edits.
    QLabel* spaceLabels[2] = {nullptr, nullptr};
    addPair(inner, tr("水平间隔"), m_pHoriSpaceEdit, tr("垂直间隔"), m_pVertSpaceEdit, panel, spaceLabels);
    // The gaps are kept as loaded; the form does not offer them.
    for (QWidget* hidden : {static_cast<QWidget*>(spaceLabels[0]), static_cast<QWidget*>(spaceLabels[1]),
                            static_cast<QWidget*>(m_pHoriSpaceEdit), static_cast<QWidget*>(m_pVertSpaceEdit)}) {
        hidden->hide();
    }
    inner->addSpacing(4);
    inner->addWidget(new CHoriSpaceWidget(panel));
    inner->addSpacing(4);
    const BottomButtons buttons = addBottomButtons(inner, panel);
    m_pOutputMark = buttons.mark;
    m_pOutputTest = buttons.test;
    _pClearButton = buttons.clear;

    // The signals are connected only after the controls have been filled. Adding the presets
    // already selects the first one, and with the connection in place that would recompute the
    // wall and release its bindings.
    connect(m_pScrnNameEdit, &LineEdit::SigTextEdited, this, &CLCDScrnSettingsWidget::scrnNameChanged);
    connect(m_pScrnNameEdit, &QLineEdit::editingFinished, this, &CLCDScrnSettingsWidget::scrnDataFinished);
    connect(m_pHoriSpaceEdit, &CLineEdit::sigEditingFinished, this, &CLCDScrnSettingsWidget::scrnDataFinished);
    connect(m_pVertSpaceEdit, &CLineEdit::sigEditingFinished, this, &CLCDScrnSettingsWidget::scrnDataFinished);
    connect(m_pScrnRatioComBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CLCDScrnSettingsWidget::scrnRatioChanged);
    connect(m_pRowEdit, &CLineEdit::sigTextEdited, this, &CLCDScrnSettingsWidget::rowAndColumnChanged);
    connect(m_pColumnEdit, &CLineEdit::sigTextEdited, this, &CLCDScrnSettingsWidget::rowAndColumnChanged);
    connect(m_pHoriSpaceEdit, &QLineEdit::textEdited, this, &CLCDScrnSettingsWidget::scrnOtherDataChanged);
    connect(m_pVertSpaceEdit, &QLineEdit::textEdited, this, &CLCDScrnSettingsWidget::scrnOtherDataChanged);
    connect(m_pFrameRateBox, &QComboBox::currentTextChanged, this, &CLCDScrnSettingsWidget::frameRateChanged);
    connect(m_pOutputMark, &QPushButton::clicked, this, &CLCDScrnSettingsWidget::outputMarkHandle);
    connect(m_pOutputTest, &QPushButton::clicked, this, &CLCDScrnSettingsWidget::outputTestHandle);
    // The ID is read through the lambda each time it is needed, so it stays right when the
    // referenced record is later filled with another wall.
    followLateRefusals(this, m_pOutputMark, m_pOutputTest, [this] { return m_scrnData.scrnID; });
    // The wall is redrawn only if a colour was really taken; a cancelled choice leaves it alone.
    connect(m_pBackClrBtn, &CColorButton::clicked, this, [this] {
        if (pickBackColour(this, m_pBackClrBtn, m_scrnData)) {
            emit sigUpdateLcdScrnPaint();
        }
    });
    connect(_pClearButton, &QPushButton::clicked, this, [this] {
        if (confirmClearBindings(this)) {
            ClearChannelbind();
        }
    });
}

// A gap may be at most as large as one screen: for 1920 x 1080 the ranges are 0 to 1920 and 0 to
// 1080. The lower bound of 0 keeps a negative size from turning the range around.
void CLCDScrnSettingsWidget::setSpaceRanges(int screenWidth, int screenHeight)
{
    m_pHoriSpaceEdit->setRange(0, qMax(0, screenWidth));
    m_pVertSpaceEdit->setRange(0, qMax(0, screenHeight));
}

void CLCDScrnSettingsWidget::updateLcdSettingsData()
{
    // Without the flag, selecting the preset below would call scrnRatioChanged, and merely showing
    // a wall would release all its bindings and replace its channels.
    m_editIsUpdate = true;
    m_pScrnNameEdit->setCurText(QString::fromStdString(m_scrnData.scrnName));
    // Rows or columns of 0 from the manager: the values are shown, the box
    // keeps its selection, nothing is divided or repaired.
    if (m_scrnData.colCount > 0 && m_scrnData.rowCount > 0) {
        // Gets the size of one screen back from the wall: 3840 x 2160 with 2 rows and 2 columns
        // gives 1920*1080, which is in the list. If there is no such entry, the box keeps its
        // previous selection.
        const int screenWidth = m_scrnData.scrnWidth / m_scrnData.colCount;
        const int screenHeight = m_scrnData.scrnHeight / m_scrnData.rowCount;
        const int preset = m_pScrnRatioComBox->findText(QStringLiteral("%1*%2").arg(screenWidth).arg(screenHeight),
                                                        Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (preset >= 0) {
            m_pScrnRatioComBox->setCurrentIndex(preset);
        }
        setSpaceRanges(screenWidth, screenHeight);
    }
    m_pRowEdit->setText(QString::number(m_scrnData.rowCount));
    m_pColumnEdit->setText(QString::number(m_scrnData.colCount));
    m_pBackClrBtn->setColor(QColor::fromRgba(m_scrnData.backColor));
    m_pHoriSpaceEdit->setText(QString::number(m_scrnData.horiSpace));
    m_pVertSpaceEdit->setText(QString::number(m_scrnData.vertSpace));
    loadFrameRate(m_pFrameRateBox, m_scrnData);
    // Nothing above returns early, so the flag is always cleared; left set, it would make the
    // handlers ignore the user's edits.
    m_editIsUpdate = false;
}

void CLCDScrnSettingsWidget::scrnNameChanged(QString text)
{
    if (m_editIsUpdate) {
        return;
    }
    takeName(m_pScrnNameEdit, text, m_scrnData);
    emit sigUpdateLcdScrnPaint();
}

void CLCDScrnSettingsWidget::scrnDataFinished()
{
    // The two gap edits are connected to this slot as well, but only the name is taken here. A
    // direct call does nothing either, because sender() is then null.
    if (m_editIsUpdate || sender() != m_pScrnNameEdit) {
        return;
    }
    takeName(m_pScrnNameEdit, m_pScrnNameEdit->text(), m_scrnData);
}

// The index is not used; the text of the box is read instead, which lets rowAndColumnChanged call
// this after a change to the grid.
void CLCDScrnSettingsWidget::scrnRatioChanged(int)
{
    if (m_editIsUpdate) {
        return;
    }
    const QString text = m_pScrnRatioComBox->currentText();
    if (text.isEmpty()) {
        return;
    }
    // For 1920*1080 the star is at 4, so the parts are 1920 and 1080. With 2 rows and 3 columns
    // the wall becomes 5760 x 2160.
    const int star = text.indexOf(QLatin1Char('*'));
    const int screenWidth = text.left(star).toInt();
    const int screenHeight = text.mid(star + 1).toInt();
    setSpaceRanges(screenWidth, screenHeight);
    m_scrnData.scrnHeight = m_scrnData.rowCount * screenHeight;
    m_scrnData.scrnWidth = m_scrnData.colCount * screenWidth;
    // Bindings are released while the old channels that hold them still exist. The new channels
    // are built afterwards from the size and counts set above, so this order must be kept.
    releaseBindings(m_scrnData, m_pData);
    emit sigUpdateDecoderList();
    m_scrnData.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(m_scrnData);
    emit sigUpdateLcdScrnPaint();
}

void CLCDScrnSettingsWidget::rowAndColumnChanged(QString text)
{
    auto* edit = qobject_cast<CLineEdit*>(sender());
    // An empty field is a passing state while the user types, so the previous count stays in
    // force.
    if (m_editIsUpdate || !edit || text.isEmpty()) {
        return;
    }
    const int count = text.toInt();
    // Writes the number back in plain form, 03 becoming 3, with the flag set so that this does not
    // count as another edit.
    m_editIsUpdate = true;
    edit->setText(QString::number(count));
    m_editIsUpdate = false;
    if (edit == m_pRowEdit) {
        m_scrnData.rowCount = count;
    } else if (edit == m_pColumnEdit) {
        m_scrnData.colCount = count;
    } else {
        return;
    }
    // The flag must be cleared by now, or this call would return at once. Every accepted edit of
    // rows or columns therefore also releases the bindings, even if the number is the same as
    // before.
    scrnRatioChanged(m_pScrnRatioComBox->currentIndex());
}

void CLCDScrnSettingsWidget::scrnOtherDataChanged(QString text)
{
    auto* edit = qobject_cast<CLineEdit*>(sender());
    if (m_editIsUpdate || text.isEmpty() || (edit != m_pHoriSpaceEdit && edit != m_pVertSpaceEdit)) {
        return;
    }
    const bool horizontal = edit == m_pHoriSpaceEdit;
    // Horizontal gaps are limited by the width of a column and vertical gaps by the height of a
    // row.
    const int cells = horizontal ? m_scrnData.colCount : m_scrnData.rowCount;
    // The limit is the size of one screen: 5760 wide with 3 columns gives 1920, so an entry of
    // 2500 is cut to 1920. A count of 0 gives the limit 0 instead of a division by zero.
    const int limit = cells > 0 ? (horizontal ? m_scrnData.scrnWidth : m_scrnData.scrnHeight) / cells : 0;
    // Negative input and text that is not a number both end up as 0.
    int value = qMax(0, text.toInt());
    if (value > limit) {
        value = limit;
        edit->setRange(0, limit);
    }
    (horizontal ? m_scrnData.horiSpace : m_scrnData.vertSpace) = value;
    m_editIsUpdate = true;
    edit->setText(QString::number(value));
    m_editIsUpdate = false;
    emit sigUpdateLcdScrnPaint();
}

void CLCDScrnSettingsWidget::frameRateChanged(QString frameRate)
{
    if (m_editIsUpdate) {
        return;
    }
    // The frame rate does not affect screen sizes, so channels and bindings stay as they are.
    m_scrnData.frameRate = frameRateOf(frameRate);
    emit sigUpdateLcdScrnPaint();
}

// Releases the bindings but keeps the wall size and the channels, unlike a change of resolution.
// It asks no question itself; the clear button does that before calling.
void CLCDScrnSettingsWidget::ClearChannelbind()
{
    releaseBindings(m_scrnData, m_pData);
    emit sigUpdateDecoderList();
    emit sigUpdateLcdScrnPaint();
}

// The checked state of the button says whether marking is to start or stop, and the wall's ID is
// read at the moment of the click.
void CLCDScrnSettingsWidget::outputMarkHandle(bool check)
{
    outputMark(this, m_pOutputMark, m_pData, m_scrnData.scrnID, check);
}

void CLCDScrnSettingsWidget::outputTestHandle(bool check)
{
    outputTest(this, m_pOutputTest, m_pData, m_scrnData.scrnID, check);
}

// Ends both marking and testing for the ID now in the record, so it has to be called before the
// record is filled with another wall; afterwards it would address the new one.
void CLCDScrnSettingsWidget::ClearOutputOperation()
{
    stopOutput(this, m_pOutputMark, m_pOutputTest, m_pData, m_scrnData.scrnID);
}

void CLCDScrnSettingsWidget::setEnableCtl(bool enable)
{
    // The element type is spelled out because the controls are of different classes and a plain
    // braced list could not deduce a common one. Disabled controls can still be filled by
    // updateLcdSettingsData.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_pScrnNameEdit, m_pRowEdit, m_pColumnEdit, m_pBackClrBtn, m_pFrameRateBox, m_pScrnRatioComBox,
             m_pHoriSpaceEdit, m_pVertSpaceEdit, m_pOutputMark, m_pOutputTest, _pClearButton}) {
        control->setEnabled(enable);
    }
}
