/*
 * Builds the settings column of an LED wall and writes accepted edits straight into the shared
 * wall data, then signals the change. The fields are also filled from code, and their signals
 * could come back as user edits, so m_editIsUpdate is raised around such writes and the edit slots
 * return while it is set. A new wall size, row count or column count first releases the bindings
 * and then rebuilds the channels as an even grid, which discards positions and sizes set by hand.
 * The position and size fields act on the channel whose number is in the channel box.
 */
#include "dialog/systemsetting/scrnmanage/cledscrnsettingswidget.h"

#include "core/csplicesettingswidgetdata.h"
#include "dialog/systemsetting/scrnmanage/wallformparts.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/ccolorbutton.h"
#include "ui/chorispacewidget.h"
#include "ui/clineedit.h"
#include "ui/lineedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Text that is not a number gives 0, so the slots check for an empty field before they call this.
int toInt(const QString& text)
{
    return text.toInt();
}
} // namespace

using namespace wallform;

// The fields start with fixed values, not those of the wall; updateLedSettingsData() loads the
// wall. The wall data is kept as a pointer and edited in place, so it has to outlive this widget.
CLEDScrnSettingsWidget::CLEDScrnSettingsWidget(sScrnLayoutInfo* scrnData, CSpliceSettingsWidgetData* pData,
                                               QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
    , m_scrnData(scrnData)
{
    QVBoxLayout* inner = buildFrame(this, tr("LED屏组设置"));
    // The fields are created as children of this panel, so Qt deletes them together with it.
    QWidget* panel = inner->parentWidget();

    // The wall block.
    pScrnBoxLayout = new QVBoxLayout;
    pScrnBoxLayout->setContentsMargins(0, 0, 0, 0);
    pScrnBoxLayout->setSpacing(8);
    pScrnBoxLayout->addWidget(fieldLabel(tr("屏组名称"), panel));
    m_pScrnNameEdit = nameEdit(panel);
    pScrnBoxLayout->addWidget(m_pScrnNameEdit);
    m_pRatioWEdit = numberEdit(panel);
    m_pRatioWEdit->setRange(600, 40960);
    m_pRatioWEdit->setDefaultValue(7680);
    m_pRatioHEdit = numberEdit(panel);
    m_pRatioHEdit->setRange(400, 40960);
    m_pRatioHEdit->setDefaultValue(4320);
    m_pRowEdit = numberEdit(panel);
    m_pColumnEdit = numberEdit(panel);
    for (CLineEdit* edit : {m_pRatioWEdit, m_pRatioHEdit, m_pRowEdit, m_pColumnEdit}) {
        edit->setKeyEnabled(true);
    }
    for (CLineEdit* edit : {m_pRowEdit, m_pColumnEdit}) {
        // With both counts in 1 to 10, a grid has at most 100 channels.
        edit->setRange(1, 10);
        edit->setDefaultValue(2);
    }
    m_pRatioWEdit->setText(QStringLiteral("7680"));
    m_pRatioHEdit->setText(QStringLiteral("4320"));
    m_pRowEdit->setText(QStringLiteral("2"));
    m_pColumnEdit->setText(QStringLiteral("2"));
    m_pFrameRateBox = frameRateBox(panel);
    m_pBackClrBtn = new CColorButton(panel);
    m_pBackClrBtn->setFixedSize(100, 32);
    addPair(pScrnBoxLayout, tr("宽"), m_pRatioWEdit, tr("高"), m_pRatioHEdit, panel);
    addPair(pScrnBoxLayout, tr("行"), m_pRowEdit, tr("列"), m_pColumnEdit, panel);
    addPair(pScrnBoxLayout, tr("帧率"), m_pFrameRateBox, tr("背景颜色"), m_pBackClrBtn, panel);
    inner->addLayout(pScrnBoxLayout);
    inner->addSpacing(8);
    inner->addWidget(new CHoriSpaceWidget(panel));
    inner->addSpacing(8);

    // The channel block.
    pChanBoxLayout = new QVBoxLayout;
    pChanBoxLayout->setContentsMargins(0, 0, 0, 0);
    pChanBoxLayout->setSpacing(8);
    pChanBoxLayout->addWidget(fieldLabel(tr("通道"), panel));
    m_pChannelEdit = new CLineEdit(panel);
    m_pChannelEdit->setObjectName(QStringLiteral("greyBackgEdit"));
    m_pChannelEdit->setFixedHeight(32);
    m_pChannelEdit->setKeyEnabled(true);
    pChanBoxLayout->addWidget(m_pChannelEdit);
    // How far a channel may move depends on its own size, so positionChanged() works out the limit
    // from the selected channel.
    m_pPosiXEdit = numberEdit(panel);
    m_pPosiYEdit = numberEdit(panel);
    m_pPosiXEdit->setDefaultValue(0);
    m_pPosiYEdit->setDefaultValue(0);
    m_pPosiXEdit->setText(QStringLiteral("0"));
    m_pPosiYEdit->setText(QStringLiteral("0"));
    m_pWidthEdit = numberEdit(panel);
    m_pHeightEdit = numberEdit(panel);
    addPair(pChanBoxLayout, tr("水平位置"), m_pPosiXEdit, tr("垂直位置"), m_pPosiYEdit, panel);
    addPair(pChanBoxLayout, tr("宽度"), m_pWidthEdit, tr("高度"), m_pHeightEdit, panel);
    inner->addLayout(pChanBoxLayout);
    inner->addSpacing(8);
    inner->addWidget(new CHoriSpaceWidget(panel));
    inner->addSpacing(8);

    const BottomButtons buttons = addBottomButtons(inner, panel);
    m_pOutputMark = buttons.mark;
    m_pOutputTest = buttons.test;
    _pClearButton = buttons.clear;

    // Connected only after the start values are set. Otherwise the setText() calls above could run
    // the slots and overwrite the wall with 7680 by 4320 and a grid of 2 by 2.
    connect(m_pScrnNameEdit, &LineEdit::SigTextEdited, this, &CLEDScrnSettingsWidget::scrnNameChanged);
    connect(m_pRatioWEdit, &CLineEdit::sigTextEdited, this, &CLEDScrnSettingsWidget::scrnRatioChanged);
    connect(m_pRatioHEdit, &CLineEdit::sigTextEdited, this, &CLEDScrnSettingsWidget::scrnRatioChanged);
    connect(m_pRowEdit, &CLineEdit::sigTextEdited, this, &CLEDScrnSettingsWidget::rowAndColumnChanged);
    connect(m_pColumnEdit, &CLineEdit::sigTextEdited, this, &CLEDScrnSettingsWidget::rowAndColumnChanged);
    connect(m_pFrameRateBox, &QComboBox::currentTextChanged, this, &CLEDScrnSettingsWidget::frameRateChanged);
    connect(m_pChannelEdit, &CLineEdit::sigTextEdited, this, &CLEDScrnSettingsWidget::channelChanged);
    // Positions are handled twice: at each edit, where a number too large may still be incomplete,
    // and at the end of editing, where it is cut to fit.
    connect(m_pPosiXEdit, &CLineEdit::sigTextEdited, this, [this] { positionXChanged(false); });
    connect(m_pPosiXEdit, &CLineEdit::sigEditingFinished, this, [this] { positionXChanged(true); });
    connect(m_pPosiYEdit, &CLineEdit::sigTextEdited, this, [this] { positionYChanged(false); });
    connect(m_pPosiYEdit, &CLineEdit::sigEditingFinished, this, [this] { positionYChanged(true); });
    connect(m_pWidthEdit, &CLineEdit::sigTextEdited, this, &CLEDScrnSettingsWidget::positionWHChanged);
    connect(m_pHeightEdit, &CLineEdit::sigTextEdited, this, &CLEDScrnSettingsWidget::positionWHChanged);
    connect(m_pOutputMark, &QPushButton::clicked, this, &CLEDScrnSettingsWidget::outputMarkHandle);
    connect(m_pOutputTest, &QPushButton::clicked, this, &CLEDScrnSettingsWidget::outputTestHandle);
    // The lambda reads the id when it is called, so it follows a wall whose id changes after
    // construction.
    followLateRefusals(this, m_pOutputMark, m_pOutputTest, [this] { return m_scrnData->scrnID; });
    connect(m_pBackClrBtn, &CColorButton::clicked, this, [this] {
        if (pickBackColour(this, m_pBackClrBtn, *m_scrnData)) {
            emit sigUpdateLedScrnPaint();
        }
    });
    connect(_pClearButton, &QPushButton::clicked, this, [this] {
        if (confirmClearBindings(this)) {
            clearChannelbind();
        }
    });
}

// Loads the wall into the fields and leaves no channel selected. The flag covers the whole load:
// without it, setting the width could run scrnRatioChanged(), which releases the bindings and
// rebuilds the channels of the wall being shown.
void CLEDScrnSettingsWidget::updateLedSettingsData()
{
    m_editIsUpdate = true;
    m_pScrnNameEdit->setCurText(QString::fromStdString(m_scrnData->scrnName));
    m_pRatioWEdit->setText(QString::number(m_scrnData->scrnWidth));
    m_pRatioHEdit->setText(QString::number(m_scrnData->scrnHeight));
    m_pRowEdit->setText(QString::number(m_scrnData->rowCount));
    m_pColumnEdit->setText(QString::number(m_scrnData->colCount));
    m_pBackClrBtn->setColor(QColor::fromRgba(m_scrnData->backColor));
    loadFrameRate(m_pFrameRateBox, *m_scrnData);
    // The lower bound of 1 keeps the range valid for a wall with 0 rows or columns.
    m_pChannelEdit->setRange(1, qMax(1, m_scrnData->rowCount * m_scrnData->colCount));
    m_pChannelEdit->clear();
    // Runs after the channel box is cleared, because the empty box is what makes it clear and
    // disable the position and size fields.
    updateChannelInfo();
    m_editIsUpdate = false;
}

// Adapts the size fields to the wall and opens the four channel fields only while a channel number
// is set. The default size is one even cell: 7680 by 4320 with 2 rows and 2 columns gives 3840 by
// 2160.
void CLEDScrnSettingsWidget::updateChannelInfo()
{
    // A wall with 0 rows or columns from the manager shows no cell size.
    const int cellWidth = m_scrnData->colCount > 0 ? m_scrnData->scrnWidth / m_scrnData->colCount : 0;
    const int cellHeight = m_scrnData->rowCount > 0 ? m_scrnData->scrnHeight / m_scrnData->rowCount : 0;
    // For a wall narrower than 60 the upper limit is raised to 60, so the range never turns round.
    m_pWidthEdit->setRange(60, qMax(60, m_scrnData->scrnWidth));
    m_pWidthEdit->setDefaultValue(cellWidth);
    m_pHeightEdit->setRange(40, qMax(40, m_scrnData->scrnHeight));
    m_pHeightEdit->setDefaultValue(cellHeight);
    const bool selected = !m_pChannelEdit->text().isEmpty();
    if (!selected) {
        // The flag is put back to its former value, not to false: this also runs inside
        // updateLedSettingsData() and updateCurChannel(), which still need it set.
        const bool wasUpdating = m_editIsUpdate;
        m_editIsUpdate = true;
        for (CLineEdit* edit : {m_pPosiXEdit, m_pPosiYEdit, m_pWidthEdit, m_pHeightEdit}) {
            edit->clear();
        }
        m_editIsUpdate = wasUpdating;
    }
    for (CLineEdit* edit : {m_pPosiXEdit, m_pPosiYEdit, m_pWidthEdit, m_pHeightEdit}) {
        edit->setEnabled(selected);
    }
}

// Numbers count from 1; one outside the list gives null. The pointer is valid only until
// rebuildChannels() replaces the list.
sChannelInfo* CLEDScrnSettingsWidget::channelAt(int number)
{
    if (number < 1 || number > int(m_scrnData->vChannelInfo.size())) {
        return nullptr;
    }
    return &m_scrnData->vChannelInfo[size_t(number - 1)];
}

void CLEDScrnSettingsWidget::scrnNameChanged(QString text)
{
    // Keeps a name loaded from the wall from being taken as a typed one.
    if (m_editIsUpdate) {
        return;
    }
    takeName(m_pScrnNameEdit, text, *m_scrnData);
    emit sigUpdateLedScrnPaint();
}

// Builds the whole list anew from the wall data, so the new size, rows and columns must be stored
// before the call.
void CLEDScrnSettingsWidget::rebuildChannels()
{
    m_scrnData->vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(*m_scrnData);
}

void CLEDScrnSettingsWidget::scrnRatioChanged(QString)
{
    // While one of the two fields is empty, as when a number is being retyped, the wall keeps its
    // old size.
    if (m_editIsUpdate || m_pRatioWEdit->text().isEmpty() || m_pRatioHEdit->text().isEmpty()) {
        return;
    }
    m_scrnData->scrnWidth = toInt(m_pRatioWEdit->text());
    m_scrnData->scrnHeight = toInt(m_pRatioHEdit->text());
    // The bindings have to be released before the rebuild, while the old channel list still holds
    // them.
    clearChannelbind();
    rebuildChannels();
    emit sigUpdateLedScrnPaint();
    // A selected channel stays selected.
    if (!m_pChannelEdit->text().isEmpty()) {
        // Fills the fields from the new grid and announces the number again. It comes after the
        // paint signal because a canvas that answers with updateLedPaint() drops its selection.
        channelChanged(m_pChannelEdit->text());
    }
    // Needed for the case without a selected channel, where nothing above has set the new ranges
    // and default sizes.
    updateChannelInfo();
}

void CLEDScrnSettingsWidget::rowAndColumnChanged(QString)
{
    if (m_editIsUpdate || m_pRowEdit->text().isEmpty() || m_pColumnEdit->text().isEmpty()) {
        return;
    }
    const int rows = toInt(m_pRowEdit->text());
    const int columns = toInt(m_pColumnEdit->text());
    // Writes the numbers back in plain form, so "05" becomes 5. The flag stops these writes from
    // starting the same change again.
    m_editIsUpdate = true;
    m_pRowEdit->setText(QString::number(rows));
    m_pColumnEdit->setText(QString::number(columns));
    m_editIsUpdate = false;
    // Runs while the row and column counts still match the old channel list; the new counts are
    // stored afterwards.
    clearChannelbind();
    m_scrnData->rowCount = rows;
    m_scrnData->colCount = columns;
    rebuildChannels();
    // 3 rows and 4 columns allow the numbers 1 to 12.
    m_pChannelEdit->setRange(1, qMax(1, rows * columns));
    m_editIsUpdate = true;
    // In the new grid the old number may stand for another cell or for none, so no channel stays
    // selected.
    m_pChannelEdit->clear();
    m_editIsUpdate = false;
    updateChannelInfo();
    emit sigUpdateLedScrnPaint();
}

void CLEDScrnSettingsWidget::frameRateChanged(QString frameRate)
{
    if (m_editIsUpdate) {
        return;
    }
    m_scrnData->frameRate = frameRateOf(frameRate);
    emit sigUpdateLedScrnPaint();
}

// Selects the typed channel and announces it. The number is limited to the list: with 4 channels,
// 9 becomes 4 and 0 becomes 1.
void CLEDScrnSettingsWidget::channelChanged(QString index)
{
    if (m_editIsUpdate || index.isEmpty()) {
        return;
    }
    const int count = int(m_scrnData->vChannelInfo.size());
    int number = index.toInt();
    if (number > count) {
        number = count;
    } else if (number < 1) {
        number = 1;
    }
    // Without channels even a limited number has no target, so the box stays as typed and no
    // signal goes out.
    if (count == 0) {
        return;
    }
    updateCurChannel(number);
    emit sigCurChannelEdit(number);
}

// Shows a channel in the fields without sending sigCurChannelEdit, so a selection made elsewhere
// can be shown here without an echo.
void CLEDScrnSettingsWidget::updateCurChannel(int channel)
{
    const sChannelInfo* info = channelAt(channel);
    if (!info) {
        return;
    }
    const bool wasUpdating = m_editIsUpdate;
    m_editIsUpdate = true;
    m_pChannelEdit->setText(QString::number(channel));
    // The number has to be in the box first, since this call enables the fields only when the box
    // is not empty. It also sets the ranges before the sizes are filled in.
    updateChannelInfo();
    // Rounding affects only the display; the channel keeps its fractions until a field is edited.
    m_pPosiXEdit->setText(QString::number(qRound(info->x)));
    m_pPosiYEdit->setText(QString::number(qRound(info->y)));
    m_pWidthEdit->setText(QString::number(qRound(info->w)));
    m_pHeightEdit->setText(QString::number(qRound(info->h)));
    m_editIsUpdate = wasUpdating;
}

void CLEDScrnSettingsWidget::positionXChanged(bool isFinished)
{
    positionChanged(true, isFinished);
}

void CLEDScrnSettingsWidget::positionYChanged(bool isFinished)
{
    positionChanged(false, isFinished);
}

// Serves both axes. On a wall 7680 wide, a channel 3840 wide typed to x 5000 would end at 8840, so
// once editing is finished it is set to 3840. Until then the channel keeps its old position.
void CLEDScrnSettingsWidget::positionChanged(bool horizontal, bool isFinished)
{
    CLineEdit* edit = horizontal ? m_pPosiXEdit : m_pPosiYEdit;
    if (m_editIsUpdate || edit->text().isEmpty() || m_pChannelEdit->text().isEmpty()) {
        return;
    }
    const int number = toInt(m_pChannelEdit->text());
    double value = edit->text().toDouble();
    const int typedChars = edit->text().size();
    sChannelInfo* channel = channelAt(number);
    if (!channel) {
        emit sigCurChannelEdit(number);
        return;
    }
    const double extent = horizontal ? channel->w : channel->h;
    const int wallExtent = horizontal ? m_scrnData->scrnWidth : m_scrnData->scrnHeight;
    if (value + extent > wallExtent) {
        // Past the wall's edge: while typing, only a full-length number is
        // replaced at once; a shorter one waits for the end of editing.
        if (!isFinished && typedChars <= edit->GetCharLen()) {
            return;
        }
        // Cutting the fraction keeps the channel inside the wall: 7680 - 3840.5 is 3839.5, and
        // 3839 is both shown and stored.
        value = std::trunc(wallExtent - extent);
        m_editIsUpdate = true;
        edit->setText(QString::number(int(value)));
        m_editIsUpdate = false;
    }
    (horizontal ? channel->x : channel->y) = value;
    emit sigCurChannelEdit(number);
}

// Width and height are stored together, so both fields must be filled. Unlike a position, a size
// that is too large is cut at once: at x 5000 on a wall 7680 wide, a typed 3000 becomes 2680.
void CLEDScrnSettingsWidget::positionWHChanged(QString)
{
    if (m_editIsUpdate || m_pWidthEdit->text().isEmpty() || m_pHeightEdit->text().isEmpty()
        || m_pChannelEdit->text().isEmpty()) {
        return;
    }
    double w = m_pWidthEdit->text().toDouble();
    double h = m_pHeightEdit->text().toDouble();
    const int number = toInt(m_pChannelEdit->text());
    sChannelInfo* channel = channelAt(number);
    if (!channel) {
        emit sigCurChannelEdit(number);
        return;
    }
    // The corrected texts below would otherwise run this slot again before the size is stored.
    m_editIsUpdate = true;
    if (channel->x + w > m_scrnData->scrnWidth) {
        w = std::trunc(m_scrnData->scrnWidth - channel->x);
        m_pWidthEdit->setText(QString::number(int(w)));
    }
    if (channel->y + h > m_scrnData->scrnHeight) {
        h = std::trunc(m_scrnData->scrnHeight - channel->y);
        m_pHeightEdit->setText(QString::number(int(h)));
    }
    m_editIsUpdate = false;
    channel->w = w;
    channel->h = h;
    emit sigCurChannelEdit(number);
}

// Serves the clear button and runs before each rebuild of the grid. Bindings concern both the node
// list and the drawing, so both signals are sent.
void CLEDScrnSettingsWidget::clearChannelbind()
{
    releaseBindings(*m_scrnData, m_pData);
    emit sigUpdateDecoderList();
    emit sigUpdateLedScrnPaint();
}

void CLEDScrnSettingsWidget::outputMarkHandle(bool check)
{
    outputMark(this, m_pOutputMark, m_pData, m_scrnData->scrnID, check);
}

void CLEDScrnSettingsWidget::outputTestHandle(bool check)
{
    outputTest(this, m_pOutputTest, m_pData, m_scrnData->scrnID, check);
}

// Ends marking and testing together for the wall's current id.
void CLEDScrnSettingsWidget::ClearOutputOperation()
{
    stopOutput(this, m_pOutputMark, m_pOutputTest, m_pData, m_scrnData->scrnID);
}

void CLEDScrnSettingsWidget::setEnableCtl(bool enable)
{
    // Enabling also opens the position and size fields when no channel is selected. Their slots
    // return while the channel box is empty, and the next updateChannelInfo() sets them by the
    // selection again.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_pScrnNameEdit, m_pRatioWEdit, m_pRatioHEdit, m_pRowEdit, m_pColumnEdit, m_pBackClrBtn,
             m_pChannelEdit, m_pPosiXEdit, m_pPosiYEdit, m_pWidthEdit, m_pHeightEdit, m_pFrameRateBox,
             m_pOutputMark, m_pOutputTest, _pClearButton}) {
        control->setEnabled(enable);
    }
}
