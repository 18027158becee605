/*
 * Builds the widgets that the wall forms share and turns the operator's actions on them into
 * changes of an sScrnLayoutInfo or requests to the manager. outputMark and outputTest first check
 * that the wall is known, then hand askOutput a call that sends the job; askOutput shows the asked
 * state, sends, and sorts the outcome. A request left unanswered is noted in a property of the
 * button itself, and the connection made by followLateRefusals reads it if a refusal comes later.
 * The functions keep no state of their own: it lives in the buttons, the wall and the data object
 * passed in.
 */
#include "dialog/systemsetting/scrnmanage/wallformparts.h"

#include "core/csplicesettingswidgetdata.h"
#include "cprotocolDefine.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/coutputtestdlg.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/systemsetting/ui/ColorDialog/colordialog.h"
#include "job/csplicesetwidgetjob.h"
#include "logger/clogger.h"
#include "observer/cmultidevsyncobserver.h"
#include "ui/ccolorbutton.h"
#include "ui/chorispacewidget.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/clineedit.h"
#include "ui/lineedit.h"
#include "utils.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wallform {
namespace {
// These functions belong to no QObject class, so the translation context is given by hand; a
// translation is found only if it is filed under "wallform".
QString tr(const char* text)
{
    return QCoreApplication::translate("wallform", text);
}

// A click has already toggled the checkable button by the time this runs, so an unknown wall must
// set both check mark and text back to the start state. A null data object counts as an unknown
// wall.
bool wallKnownOrTell(QWidget* form, QPushButton* button, CSpliceSettingsWidgetData* pData, qint64 scrnID,
                     const QString& startText)
{
    if (pData && pData->scrnIsExist(scrnID)) {
        return true;
    }
    button->setChecked(false);
    button->setText(startText);
    CMessageDialog::showModal(tr("请先保存屏组"), e_tip, form);
    return false;
}

// What the manager was asked last of a button and has not answered yet: a
// late refusal puts the button back to the other state.
const char* const kAskedUnanswered = "wallformAskedUnanswered";

// Check mark and text change together so that they cannot disagree. setChecked emits toggled but
// not clicked, so a slot connected to clicked is not entered again from here.
void showState(QPushButton* button, bool running, const QString& startText, const QString& stopText)
{
    button->setChecked(running);
    button->setText(running ? stopText : startText);
}

// Starts (`run`) or stops marking or test by `send`, the button showing what
// the operator asked; a refusal shows it back, told by name.
void askOutput(QWidget* form, QPushButton* button, bool run, const QString& startText, const QString& stopText,
               const std::function<COutcome()>& send)
{
    // Forgets an earlier unanswered request; once this one is answered, a late refusal of the
    // older one finds no note and leaves the button alone.
    button->setProperty(kAskedUnanswered, QVariant());
    showState(button, run, startText, stopText);
    const COutcome outcome = send();
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        break;
    case COutcome::EKind::Unanswered:
        // The manager may still do it: the button keeps what was asked.
        button->setProperty(kAskedUnanswered, run);
        CUnansweredTip::show();
        break;
    // In both cases the asked change did not take place, so the opposite state is shown: a failed
    // start (run true) returns to the start text, a failed stop to the stop text with the button
    // checked.
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        LOG_OUTPUT(3, "output %s not %s: result %d", qPrintable(startText), run ? "started" : "stopped",
                   outcome.managerCode());
        showState(button, !run, startText, stopText);
        CMessageDialog::showModal(tr("设置失败"), e_warning, form);
        break;
    }
}
} // namespace

// Call it once for a form that has no layout yet, because Qt does not install a second layout on a
// widget.
QVBoxLayout* buildFrame(QWidget* form, const QString& title)
{
    // A QWidget subclass paints a style sheet background only with this attribute. The rule below
    // is keyed to the form's class name, so plain child widgets do not take the grey from it.
    form->setAttribute(Qt::WA_StyledBackground);
    form->setStyleSheet(QStringLiteral("%1{background: rgb(54, 58, 64);}").arg(QLatin1String(form->metaObject()->className())));
    auto* outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* titleLabel = new QLabel(title, form);
    titleLabel->setFixedHeight(32);
    titleLabel->setStyleSheet(QStringLiteral("QLabel{ background-color: transparent;padding-left: 12px; font-weight:bold;}"));
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    outer->addWidget(titleLabel);
    outer->addWidget(new CHoriSpaceWidget(form));
    outer->addSpacing(12);

    auto* panel = new QWidget(form);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(12, 0, 12, 0);
    inner->setSpacing(8);
    outer->addWidget(panel);
    return inner;
}

QLabel* fieldLabel(const QString& text, QWidget* parent, int width)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(16);
    // With a width of 0 or less the label keeps its natural width and the layout decides.
    if (width > 0) {
        label->setFixedWidth(width);
    }
    return label;
}

CLineEdit* numberEdit(QWidget* parent)
{
    auto* edit = new CLineEdit(parent);
    edit->setObjectName(QStringLiteral("greyBackgEdit"));
    edit->setFixedSize(100, 32);
    return edit;
}

// Labels and controls sit in two separate rows that line up only through equal widths: each label
// is 100 wide with a gap of 16, so the right label starts at 116, as does the right control when
// the left one is 100 wide like numberEdit. A caller that passes `labels` must provide room for
// two pointers.
void addPair(QVBoxLayout* box, const QString& left, QWidget* leftControl, const QString& right,
             QWidget* rightControl, QWidget* parent, QLabel** labels)
{
    box->addSpacing(4);
    auto* labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(16);
    QLabel* leftLabel = fieldLabel(left, parent, 100);
    QLabel* rightLabel = fieldLabel(right, parent, 100);
    labelRow->addWidget(leftLabel);
    labelRow->addWidget(rightLabel);
    labelRow->addStretch();
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(16);
    controls->addWidget(leftControl);
    controls->addWidget(rightControl);
    controls->addStretch();
    box->addLayout(labelRow);
    box->addLayout(controls);
    if (labels) {
        labels[0] = leftLabel;
        labels[1] = rightLabel;
    }
}

BottomButtons addBottomButtons(QVBoxLayout* box, QWidget* parent)
{
    auto button = [parent](const QString& text, bool checkable) {
        auto* pushButton = new QPushButton(text, parent);
        pushButton->setFixedHeight(32);
        if (checkable) {
            pushButton->setCheckable(true);
            pushButton->setObjectName(QStringLiteral("checkButton"));
        }
        return pushButton;
    };
    // Braced initialisers are evaluated in order and matched by position, so this order must
    // follow the members of BottomButtons. Marking and test are checkable because they run until
    // stopped; clearing is a single action.
    const BottomButtons buttons{button(tr("开始输出标识"), true), button(tr("开始输出测试"), true),
                                button(tr("清空绑定节点"), false)};
    box->addWidget(buttons.mark);
    box->addSpacing(4);
    box->addWidget(buttons.test);
    box->addSpacing(8);
    box->addWidget(buttons.clear);
    box->addSpacing(1);
    // The stretch pushes the fields to the top, so anything added to the column afterwards would
    // land below the empty space.
    box->addStretch();
    return buttons;
}

LineEdit* nameEdit(QWidget* parent)
{
    auto* edit = new LineEdit(parent);
    edit->setObjectName(QStringLiteral("greyBackgEdit"));
    edit->setFixedHeight(32);
    edit->SetMaxLength(kNameBytes);
    return edit;
}

CBanWheelComboBox* frameRateBox(QWidget* parent)
{
    auto* box = new CBanWheelComboBox(parent);
    box->setComboboxObjectName(QStringLiteral("settingWidgetBox"));
    box->setFixedSize(100, 32);
    // loadFrameRate and frameRateOf depend on the form number plus "Hz", and the first entry is
    // the fallback for an unlisted rate.
    box->addItems({QStringLiteral("24Hz"), QStringLiteral("30Hz"), QStringLiteral("50Hz"), QStringLiteral("60Hz")});
    return box;
}

void takeName(LineEdit* edit, QString text, sScrnLayoutInfo& wall)
{
    // The edit is rewritten only when the name is too long. The cursor is read before the text is
    // replaced and then limited to the new length: 17 ASCII characters with the cursor at 17
    // become 16 characters with the cursor at 16.
    if (localByteLength(text) > kNameBytes) {
        const int cursor = edit->cursorPosition();
        text = cutToLocalBytes(text, kNameBytes);
        edit->setCurText(text);
        edit->setCursorPosition(qMin(cursor, text.size()));
    }
    wall.scrnName = text.toStdString();
}

// Loading can change the wall: a rate of 25 gives "25Hz", which is not in the box, so "24Hz" is
// selected and 24 stored. Box and wall therefore agree afterwards.
void loadFrameRate(CBanWheelComboBox* box, sScrnLayoutInfo& wall)
{
    QString rateText = QString::number(wall.frameRate) + QStringLiteral("Hz");
    if (box->findText(rateText, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        rateText = box->itemText(0);
        wall.frameRate = frameRateOf(rateText);
    }
    box->setCurrentText(rateText);
}

int frameRateOf(const QString& text)
{
    // For "50Hz" the suffix is at position 2, so "50" is converted. Without a suffix indexOf gives
    // -1, left returns the whole text, and text that is no number yields 0.
    return text.left(text.indexOf(QStringLiteral("Hz"))).toInt();
}

bool pickBackColour(QWidget* form, CColorButton* button, sScrnLayoutInfo& wall)
{
    QColor colour = ColorDialog::getColor(QColor::fromRgba(wall.backColor), form);
    // An invalid colour means nothing was chosen; button and wall stay as they were.
    if (!colour.isValid()) {
        return false;
    }
    colour.setAlpha(255);
    button->setColor(colour);
    wall.backColor = colour.rgba();
    return true;
}

bool confirmClearBindings(QWidget* form)
{
    CDeleteConfirmDlg confirm(tr("清空绑定节点"), tr("是否清空当前屏组所有绑定节点?"), form);
    return confirm.exec() == 1;
}

// A channel counts as bound only with an id above 0. Unbound is written as -1 with an empty IP.
// Without a data object the channels are still cleared, but no node is released.
void releaseBindings(sScrnLayoutInfo& wall, CSpliceSettingsWidgetData* pData)
{
    for (sChannelInfo& channel : wall.vChannelInfo) {
        if (channel.decoderID > 0 && pData) {
            pData->deleteSingleUsedDecoderBind(channel.decoderID);
        }
        channel.decoderID = -1;
        channel.decoderIP.clear();
    }
}

void outputMark(QWidget* form, QPushButton* button, CSpliceSettingsWidgetData* pData, qint64 scrnID, bool check)
{
    const QString startText = tr("开始输出标识");
    if (!wallKnownOrTell(form, button, pData, scrnID, startText)) {
        return;
    }
    CSpliceSetWidgetJob job(pData);
    // Capturing the job by reference holds because askOutput calls the function before it returns
    // and keeps no copy.
    askOutput(form, button, check, startText, tr("停止输出标识"), [&job, scrnID, check] {
        return job.outputMark(scrnID, check);
    });
}

void outputTest(QWidget* form, QPushButton* button, CSpliceSettingsWidgetData* pData, qint64 scrnID, bool check)
{
    const QString startText = tr("开始输出测试");
    if (!wallKnownOrTell(form, button, pData, scrnID, startText)) {
        return;
    }
    CSpliceSetWidgetJob job(pData);
    int colour = 0;
    // A colour is needed only to start; a stop goes out with 0. Leaving the dialog or having no
    // colour (below 0) sends nothing and undoes the toggle the click made.
    if (check) {
        COutputTestDlg colours(form);
        colours.setFixedSize(600, 300);
        if (colours.exec() != 1 || colours.getTestColor() < 0) {
            button->setChecked(false);
            button->setText(startText);
            return;
        }
        colour = colours.getTestColor();
    }
    askOutput(form, button, check, startText, tr("停止输出测试"), [&job, scrnID, check, colour] {
        return job.outputTest(scrnID, check, colour);
    });
}

void followLateRefusals(QWidget* form, QPushButton* markButton, QPushButton* testButton,
                        const std::function<qint64()>& wallOf)
{
    // With the form as context, the connection ends when the form is destroyed. The buttons are
    // captured as plain pointers and must live as long as the form.
    QObject::connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigLateRefusal, form,
                     [markButton, testButton, wallOf](int requestCode, qint64 scrnID) {
                         QPushButton* button = requestCode == host_start_output_token ? markButton
                                               : requestCode == host_start_output_test ? testButton
                                                                                       : nullptr;
                         // wallOf is asked when the refusal arrives, not when connecting, so the
                         // comparison uses the wall the form holds at that moment.
                         if (!button || scrnID != wallOf())
                             return;
                         const QVariant asked = button->property(kAskedUnanswered);
                         // Validity is tested before the value, because false is a real entry: it
                         // means a stop was asked. A refused stop gives running true, a refused
                         // start gives running false.
                         if (!asked.isValid())
                             return;
                         button->setProperty(kAskedUnanswered, QVariant());
                         const bool running = !asked.toBool();
                         if (button == markButton)
                             showState(button, running, tr("开始输出标识"), tr("停止输出标识"));
                         else
                             showState(button, running, tr("开始输出测试"), tr("停止输出测试"));
                     });
}

// Only outputs whose button is checked are stopped. Unchecking first mirrors what a click does
// before its handler runs; a refused stop checks the button again through askOutput.
void stopOutput(QWidget* form, QPushButton* markButton, QPushButton* testButton, CSpliceSettingsWidgetData* pData,
                qint64 scrnID)
{
    if (testButton->isChecked()) {
        testButton->setChecked(false);
        outputTest(form, testButton, pData, scrnID, false);
    }
    if (markButton->isChecked()) {
        markButton->setChecked(false);
        outputMark(form, markButton, pData, scrnID, false);
    }
}

} // namespace wallform
