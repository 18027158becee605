/*
 * Edits one wall at a time on two stacked pages, LED and LCD, which share m_curScrnInfo as their
 * working copy. openAndSetScrn loads that copy from the data object, openAndCtreateScrn fills it
 * with defaults; both note in m_pIsSaveWidget whether the wall exists already, then show the page
 * for its type and refresh form and canvas. Saving checks the copy and hands it on by signal,
 * returning asks for the overview by signal, and both clear the output operation before they emit.
 */
#include "dialog/systemsetting/scrnmanage/csinglescrnsetwidget.h"

#include "core/csplicesettingswidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/systemsetting/scrnmanage/clcdpaintwidget.h"
#include "dialog/systemsetting/scrnmanage/clcdscrnsettingswidget.h"
#include "dialog/systemsetting/scrnmanage/cledpaintwidget.h"
#include "dialog/systemsetting/scrnmanage/cledscrnsettingswidget.h"
#include "dialog/systemsetting/scrnmanage/setblankoutparamdlg.h"
#include "dialog/systemsetting/scrnmanage/vosynccal.h"
#include "idgen/idgenerator.h"
#include "job/csplicesetwidgetjob.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Stack positions; they hold because the constructor inserts the LED page at 0 and then the LCD
// page at 1.
const int kLedPage = 0;
const int kLcdPage = 1;

QPushButton* barButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFixedSize(100, 28);
    return button;
}
} // namespace

CSingleScrnSetWidget::CSingleScrnSetWidget(CSpliceSettingsWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
{
    fillWindow(this, QColor(17, 17, 17));
    setFocusPolicy(Qt::ClickFocus);
    setAcceptDrops(true);

    m_pStackedWidget = new QStackedWidget(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pStackedWidget);

    auto* ledPage = new QWidget(m_pStackedWidget);
    // Canvases and forms are all given the one member m_curScrnInfo, the LED form by address.
    // Opening another wall therefore assigns into this member instead of exchanging the object.
    m_pLedPaintWidget = new CLedPaintWidget(m_curScrnInfo, m_pData, ledPage);
    m_pLedScrollArea = new QScrollArea(ledPage);
    m_pLEDSettingsWidget = new CLEDScrnSettingsWidget(&m_curScrnInfo, m_pData, m_pLedScrollArea);
    buildPage(ledPage, m_pLedPaintWidget, m_pLedScrollArea, m_pLEDSettingsWidget, QStringLiteral("ledScrnSetScroll"),
              m_pLEDSaveBtn, m_pLEDReturnBtn);

    auto* lcdPage = new QWidget(m_pStackedWidget);
    m_pLcdPaintWidget = new CLcdPaintWidget(m_curScrnInfo, m_pData, lcdPage);
    m_pLcdScrollArea = new QScrollArea(lcdPage);
    m_pLCDSettingsWidget = new CLCDScrnSettingsWidget(m_curScrnInfo, m_pData, m_pLcdScrollArea);
    buildPage(lcdPage, m_pLcdPaintWidget, m_pLcdScrollArea, m_pLCDSettingsWidget, QStringLiteral("lcdScrnSetScroll"),
              m_pLCDSaveBtn, m_pLCDReturnBtn);

    m_pStackedWidget->insertWidget(kLedPage, ledPage);
    m_pStackedWidget->insertWidget(kLcdPage, lcdPage);

    // The connections have to follow buildPage, which creates the buttons. One slot saves for both
    // pages, as they edit the same copy.
    connect(m_pLCDSaveBtn, &QPushButton::clicked, this, &CSingleScrnSetWidget::saveSingleScrnData);
    connect(m_pLEDSaveBtn, &QPushButton::clicked, this, &CSingleScrnSetWidget::saveSingleScrnData);
    // The return buttons and the canvases' return signals share one slot, so the output operation
    // is cleared whichever of them is used.
    connect(m_pLEDReturnBtn, &QPushButton::clicked, this, &CSingleScrnSetWidget::OnSwitch2ScrnGroup);
    connect(m_pLCDReturnBtn, &QPushButton::clicked, this, &CSingleScrnSetWidget::OnSwitch2ScrnGroup);
    connect(m_pLcdPaintWidget, &CLcdPaintWidget::sigReturn, this, &CSingleScrnSetWidget::OnSwitch2ScrnGroup);
    connect(m_pLedPaintWidget, &CLedPaintWidget::sigReturn, this, &CSingleScrnSetWidget::OnSwitch2ScrnGroup);
    connect(m_pLcdPaintWidget, &CLcdPaintWidget::SigSetBlackoutParam, this, &CSingleScrnSetWidget::OnSetBlackoutParam);
    connect(m_pLedPaintWidget, &CLedPaintWidget::SigSetBlackoutParam, this, &CSingleScrnSetWidget::OnSetBlackoutParam);
    connect(m_pLEDSettingsWidget, &CLEDScrnSettingsWidget::sigUpdateDecoderList, this,
            &CSingleScrnSetWidget::sigUpdateDecoderList);
    connect(m_pLCDSettingsWidget, &CLCDScrnSettingsWidget::sigUpdateDecoderList, this,
            &CSingleScrnSetWidget::sigUpdateDecoderList);
    connect(m_pLcdPaintWidget, &CLcdPaintWidget::sigUpdateDecoderList, this,
            &CSingleScrnSetWidget::sigUpdateDecoderList);
    connect(m_pLedPaintWidget, &CLedPaintWidget::sigUpdateDecoderList, this,
            &CSingleScrnSetWidget::sigUpdateDecoderList);
    // LED form and canvas are linked in both directions: the form drives repaint and current
    // channel of the canvas, and a channel clicked there goes back to the form. A slot that always
    // answered with the opposite signal would make the two call each other endlessly.
    connect(m_pLEDSettingsWidget, &CLEDScrnSettingsWidget::sigUpdateLedScrnPaint, m_pLedPaintWidget,
            &CLedPaintWidget::updateLedPaint);
    connect(m_pLEDSettingsWidget, &CLEDScrnSettingsWidget::sigCurChannelEdit, m_pLedPaintWidget,
            &CLedPaintWidget::curChannelChanged);
    connect(m_pLCDSettingsWidget, &CLCDScrnSettingsWidget::sigUpdateLcdScrnPaint, m_pLcdPaintWidget,
            &CLcdPaintWidget::updateLcdPaint);
    connect(m_pLedPaintWidget, &CLedPaintWidget::sigCurChannelClicked, m_pLEDSettingsWidget,
            &CLEDScrnSettingsWidget::updateCurChannel);
}

// Builds the frame common to both pages: the canvas takes all spare width, beside it stands a
// fixed column with the scrolling form above the two buttons. The buttons are handed back through
// the reference parameters because each page keeps its own pair.
void CSingleScrnSetWidget::buildPage(QWidget* page, QWidget* canvas, QScrollArea* scrollArea, QWidget* form,
                                     const QString& barName, QPushButton*& saveBtn, QPushButton*& returnBtn)
{
    fillWindow(page, QColor(54, 58, 64));
    scrollArea->setFixedWidth(240);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Lets the form follow the width of the column; with the horizontal bar switched off, anything
    // wider could not be reached.
    scrollArea->setWidgetResizable(true);
    scrollArea->setObjectName(QStringLiteral("ScrnSetScroll"));
    scrollArea->setStyleSheet(
        QStringLiteral("QScrollArea#ScrnSetScroll{background-color:rgb(54, 58, 64); border: none;}"));
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The same name is the selector in the style sheet below, so the two must agree.
    scrollArea->verticalScrollBar()->setObjectName(barName);
    scrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("#%1{background-color:rgba(54, 58, 64,1);}").arg(barName));
    // From here on the scroll area owns the form.
    scrollArea->setWidget(form);

    returnBtn = barButton(QStringLiteral("greyButton"), tr("返回"), page);
    saveBtn = barButton(QStringLiteral("blueButton"), tr("保存"), page);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 24, 12, 24);
    buttons->setSpacing(0);
    buttons->addWidget(returnBtn);
    buttons->addSpacing(16);
    buttons->addWidget(saveBtn);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scrollArea);
    column->addLayout(buttons);

    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(canvas, 1);
    row->addLayout(column);
    row->addSpacing(0);
}

// Opens an existing wall for editing and discards whatever the working copy held before.
void CSingleScrnSetWidget::openAndSetScrn(qint64 scrnID)
{
    m_pIsSaveWidget = true;
    // Loaded into a local first, so a failed lookup leaves the working copy as it was.
    sScrnLayoutInfo wall;
    if (!m_pData || !m_pData->getScrnGroup(wall, scrnID)) {
        // The wall is gone (deleted elsewhere): showing or saving the previous
        // wall's copy under its name would be wrong, so back to the overview,
        // which reloads.
        OnSwitch2ScrnGroup();
        return;
    }
    m_curScrnInfo = wall;
    openWidgetAndUpdate(m_curScrnInfo.scrnType);
}

// Prepares a new wall in the working copy alone; it is passed on when the user saves, so leaving
// the page drops it.
void CSingleScrnSetWidget::openAndCtreateScrn(int scrnType)
{
    m_pIsSaveWidget = false;
    sScrnLayoutInfo wall;
    // The id is assigned now, not on saving. The duplicate check relies on it to tell this wall
    // from the others.
    wall.scrnID = NextId();
    wall.scrnName = (m_pData ? m_pData->genDefScrnName() : tr("屏组") + QStringLiteral("001")).toStdString();
    wall.scrnType = scrnType;
    wall.colCount = 2;
    wall.rowCount = 2;
    wall.backColor = 0xFF111111u;
    wall.scrnWidth = 7680;
    wall.scrnHeight = 4320;
    wall.frameRate = 60;
    // A new wall starts without gaps rather than with those of the wall
    // opened before: the LCD form does not show them.
    wall.horiSpace = 0;
    wall.vertSpace = 0;
    // Comes after the other fields because the grid is derived from the wall as filled in so far.
    wall.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(wall);
    m_curScrnInfo = wall;
    openWidgetAndUpdate(scrnType);
}

// Type 0 opens the LED page and any other value the LCD page. The working copy must be complete
// before this call, since form and canvas are refreshed from it.
void CSingleScrnSetWidget::openWidgetAndUpdate(int scrnType)
{
    if (scrnType == 0) {
        m_pStackedWidget->setCurrentIndex(kLedPage);
        updateLedData();
    } else {
        m_pStackedWidget->setCurrentIndex(kLcdPage);
        updateLcdData();
    }
}

void CSingleScrnSetWidget::updateLedData()
{
    // The caption follows m_pIsSaveWidget, which the open methods therefore set before they get
    // here.
    m_pLEDSaveBtn->setText(m_pIsSaveWidget ? tr("保存") : tr("创建"));
    m_pLEDSettingsWidget->initLedSettingsData();
    m_pLedPaintWidget->updateLedPaint();
}

void CSingleScrnSetWidget::updateLcdData()
{
    m_pLCDSaveBtn->setText(m_pIsSaveWidget ? tr("保存") : tr("创建"));
    m_pLCDSettingsWidget->initLcdSettingsData();
    m_pLcdPaintWidget->updateLcdPaint();
}

// Refreshes the visible page from the working copy. The data object is not read again, so unsaved
// edits stay.
void CSingleScrnSetWidget::updateSetScrn()
{
    if (m_pStackedWidget->currentIndex() == kLedPage) {
        updateLedData();
    } else {
        updateLcdData();
    }
}

// Covers both pages, as the hidden one may be shown next. The return buttons are left out, so the
// user can still leave when changes are disabled.
void CSingleScrnSetWidget::setEnableCtl(bool enable)
{
    m_pLCDSettingsWidget->setEnableCtl(enable);
    m_pLEDSettingsWidget->setEnableCtl(enable);
    m_pLcdPaintWidget->setEnableCtl(enable);
    m_pLedPaintWidget->setEnableCtl(enable);
    m_pLEDSaveBtn->setEnabled(enable);
    m_pLCDSaveBtn->setEnabled(enable);
}

// Reaches the form of the visible page only, so it has to run before the stack is switched to the
// other page.
void CSingleScrnSetWidget::ClearOutputOperation()
{
    if (m_pStackedWidget->currentIndex() == kLedPage) {
        m_pLEDSettingsWidget->ClearOutputOperation();
    } else {
        m_pLCDSettingsWidget->ClearOutputOperation();
    }
}

void CSingleScrnSetWidget::OnSwitch2ScrnGroup()
{
    ClearOutputOperation();
    emit sigSwitch2ScrnGroup();
}

// Returns the message for the first rule broken, or an empty string when the wall may be saved.
// The order is name, duplicate name, wall width, then channel size, load, width step and timing.
// kind may be null and is written on failure only.
QString CSingleScrnSetWidget::saveCheckFailure(const sScrnLayoutInfo& scrn, const std::vector<sScrnLayoutInfo>& others,
                                               EDialogType* kind)
{
    auto fail = [kind](EDialogType type, const QString& text) {
        if (kind) {
            *kind = type;
        }
        return text;
    };
    if (scrn.scrnName.empty()) {
        return fail(e_tip, tr("名称不能为空，请重新输入"));
    }
    // The list holds the wall itself when it is already saved; comparing ids as well keeps it from
    // clashing with its own name.
    const bool duplicate = std::any_of(others.begin(), others.end(), [&scrn](const sScrnLayoutInfo& other) {
        return other.scrnName == scrn.scrnName && other.scrnID != scrn.scrnID;
    });
    if (duplicate) {
        return fail(e_tip, tr("名称已重复，请重新输入"));
    }
    // A width of 7682 leaves a remainder of 2 and is refused, 7680 passes.
    if (scrn.scrnWidth % 4 != 0) {
        return fail(e_warning, tr("屏组分辨率宽度必须为4的倍数，请重新输入"));
    }
    // Channels are collected per rule, so one message names all that break it. A channel may land
    // in several lists, but only the first list with entries is reported.
    QStringList sizeList, loadList, widthList, timingList;
    for (size_t position = 0; position < scrn.vChannelInfo.size(); ++position) {
        const sChannelInfo& channel = scrn.vChannelInfo[position];
        // Unbound channels are sent as they are.
        if (channel.decoderID < 0) {
            continue;
        }
        // Users see channel numbers counted from 1, so position 0 is reported as 1.
        const QString number = QString::number(position + 1);
        // Channel sizes are fractional and are judged as whole pixels: a width of 1919.6 counts as
        // 1920 and passes the test for multiples of 4, while 1918.6 counts as 1919 and fails.
        const int w = qRound(channel.w);
        const int h = qRound(channel.h);
        if (w > CHANNEL_MAX_WIDTH || h > CHANNEL_MAX_HEIGHT || w < CHANNEL_MIN_WIDTH || h < CHANNEL_MIN_HEIGHT) {
            sizeList << number;
        }
        // Widened before multiplying, so that large sizes cannot overflow int. The product has a
        // limit of its own besides those for width and height.
        if (qint64(w) * h > qint64(LOAD_MAX_W) * LOAD_MAX_H) {
            loadList << number;
        }
        if (w % 4 != 0) {
            widthList << number;
        }
        if (GetVoTimingIsOver(w, h, float(scrn.frameRate))) {
            timingList << number;
        }
    }
    // For channels 1 and 3 this gives "通道 1、3 ; " and a line break, which puts the rule on the
    // next line of the message.
    auto channels = [](const QStringList& numbers) {
        return tr("通道") + QStringLiteral(" ") + numbers.join(QStringLiteral("、")) + QStringLiteral(" ; \n");
    };
    if (!sizeList.isEmpty()) {
        return fail(e_warning, channels(sizeList) + tr("宽度不超过") + QStringLiteral("%1 ~ %2；").arg(CHANNEL_MIN_WIDTH).arg(CHANNEL_MAX_WIDTH)
                                   + tr("高度不超过") + QStringLiteral("%1 ~ %2，").arg(CHANNEL_MIN_HEIGHT).arg(CHANNEL_MAX_HEIGHT)
                                   + tr("请重新输入"));
    }
    if (!loadList.isEmpty()) {
        return fail(e_warning, channels(loadList) + tr("解码带载不超过") + QStringLiteral("%1 * %2,").arg(LOAD_MAX_W).arg(LOAD_MAX_H)
                                   + tr("请重新输入"));
    }
    if (!widthList.isEmpty()) {
        return fail(e_warning, channels(widthList) + tr("宽度必须为4的倍数，请重新输入"));
    }
    if (!timingList.isEmpty()) {
        return fail(e_warning, channels(timingList) + tr("分辨率或帧率过小，请重新输入"));
    }
    return QString();
}

// Checks the working copy and passes it on; nothing is stored here. The flag tells the receiver
// whether to update a wall or create one.
void CSingleScrnSetWidget::saveSingleScrnData()
{
    EDialogType kind = e_tip;
    // Fetched at the moment of saving, so names given since the page was opened count too. Without
    // a data object the duplicate check has nothing to compare with.
    const std::vector<sScrnLayoutInfo> others = m_pData ? m_pData->getAllScrnGroup() : std::vector<sScrnLayoutInfo>();
    const QString failure = saveCheckFailure(m_curScrnInfo, others, &kind);
    if (!failure.isEmpty()) {
        // A refused save ends here: the page, the edits and a running output operation stay as
        // they are.
        CMessageDialog::showModal(failure, kind, this);
        return;
    }
    ClearOutputOperation();
    emit sigSaveSingleScrnData(m_curScrnInfo, m_pIsSaveWidget);
}

// Asks for the parameter and sends it to the device at once, independent of saving the wall.
// Nothing is sent unless the dialog returns 1 and the device id is positive.
void CSingleScrnSetWidget::OnSetBlackoutParam(qint64 devID)
{
    SetBlankoutParamDlg dialog(this);
    if (dialog.exec() != 1 || devID <= 0) {
        return;
    }
    // A job without a data object: the request changes no page data.
    CSpliceSetWidgetJob job;
    job.SetBlackoutParam(devID, dialog.GetParamValue());
}
