/*
 * Edits one control command: a name, a connection type and a page of fields for that type.
 * InitWidgetData() must run first and loads either a new or a stored command into _curCtrlCmd;
 * changing the type swaps the page through OnConnectType(). On OK the name is checked, the visible
 * page fills a copy of the command, and a CenterCtrlJob sends it to the manager. The outcome
 * decides whether the dialog closes or stays open with the input kept.
 */
#include "addeditcmddlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/centerctrlwidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "idgen/idgenerator.h"
#include "ircmdwidget.h"
#include "job/centerctrljob.h"
#include "lancmdwidget.h"
#include "logger/clogger.h"
#include "relayorpccmdwidget.h"
#include "rs232or485cmdwidget.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/lineedit.h"
#include "utils.h"

namespace {
// Limit of a command name in bytes, not characters, as measured by localByteLength().
const int kNameBytes = 16;
// The manager's refusal code that onOK() reports as a name already in use.
const int kSameNameCmd = 0xD00001;
} // namespace

AddEditCmdDlg::AddEditCmdDlg(CenterCtrlWidgetData* cmdData, QWidget* parent)
    : CCustomDialog(parent, e_null)
    , _cmdData(cmdData)
{
    setAcceptQuit(false);
    SetTipsText(tr("指令长度超过1K，请重新输入"));
    SetTipsVisible(false);
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    auto requiredLabel = [this](const QString& text) {
        auto* label = new QLabel(QStringLiteral("<font color='red'>%1</font>%2").arg(QStringLiteral("*"), text),
                                 m_pCustomWidget);
        label->setFixedSize(LINE_EDIT_WIDTH, 16);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        return label;
    };
    _nameEdit = new LineEdit(m_pCustomWidget);
    _nameEdit->SetMaxLength(kNameBytes);
    _nameEdit->setFixedSize(LINE_EDIT_WIDTH, EDIT_H);
    _nameEdit->setPlaceholderText(tr("请输入指令名称"));
    _connectTypeComBox = new CBanWheelComboBox(m_pCustomWidget);
    _connectTypeComBox->setFixedSize(LINE_EDIT_WIDTH, EDIT_H);
    // The order of the entries is significant: OnConnectType() takes index + 1 as the command
    // type, so LAN at index 2 becomes type 3. Moving an entry would change the type that is saved.
    _connectTypeComBox->addItems({QStringLiteral("RS232"), QStringLiteral("RS485"), QStringLiteral("LAN"),
                                  QStringLiteral("RELAY"), QStringLiteral("IR"), QStringLiteral("PC POWER")});

    // Created without a parent; QStackedWidget takes ownership when they are added. Their order in
    // the stack is free, since pages are chosen by pointer and not by index.
    _rs232Or485CmdWidget = new RS232Or485CmdWidget(cmdData);
    _relayOrPcCmdWidget = new RelayOrPcCmdWidget(cmdData);
    _lanCmdWidget = new LanCmdWidget(cmdData);
    _irCmdWidget = new IrCmdWidget(cmdData);
    _stackedWidget = new QStackedWidget(m_pCustomWidget);
    _stackedWidget->addWidget(_rs232Or485CmdWidget);
    _stackedWidget->addWidget(_relayOrPcCmdWidget);
    _stackedWidget->addWidget(_lanCmdWidget);
    _stackedWidget->addWidget(_irCmdWidget);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->addWidget(requiredLabel(tr("指令名称")), 0, 0, Qt::AlignLeft);
    grid->addWidget(_nameEdit, 1, 0, Qt::AlignLeft);
    grid->addWidget(requiredLabel(tr("连接方式")), 0, 1, Qt::AlignLeft);
    grid->addWidget(_connectTypeComBox, 1, 1, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(grid);
    layout->addWidget(_stackedWidget, 1);

    connect(_connectTypeComBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AddEditCmdDlg::OnConnectType);
    connect(_rs232Or485CmdWidget, &CmdPageBase::SigSetTipsVisible, this, &AddEditCmdDlg::OnSetTipsVisible);
    connect(_lanCmdWidget, &CmdPageBase::SigSetTipsVisible, this, &AddEditCmdDlg::OnSetTipsVisible);
}

// Loads the dialog for a command; an id below 1 means a new one.
void AddEditCmdDlg::InitWidgetData(int64_t cmdID)
{
    _curCtrlCmd.cmdID = cmdID;
    if (cmdID < 1) {
        m_pTitle->setText(tr("新增指令"));
        // Type 0 matches no entry of the combo box, whose types start at 1, so a new command shows
        // default fields on every page.
        _storedCmdType = 0;
        SetDefaultName(tr("指令"));
        // setCurrentIndex() signals only when the index changes. Blocking it and calling
        // OnConnectType() directly sets up the page exactly once in either case.
        QSignalBlocker block(_connectTypeComBox);
        _connectTypeComBox->setCurrentIndex(0);
        OnConnectType(0);
        return;
    }
    CenterCtrlCmd stored;
    if (!_cmdData->GetCmdDataFromCmdID(stored, cmdID))
        return;
    _curCtrlCmd = stored;
    _storedCmdType = stored.cmdType;
    m_pTitle->setText(tr("编辑指令"));
    _defaultName = QString::fromStdString(stored.cmdName);
    _nameEdit->setCurText(_defaultName);
    QSignalBlocker block(_connectTypeComBox);
    // The clamp keeps an unexpected type inside the list. A stored type 9 gives index 8, limited
    // to 5; OnConnectType() then sets type 6, which differs from the stored 9, so the page starts
    // with defaults.
    _connectTypeComBox->setCurrentIndex(qBound(0, stored.cmdType - 1, _connectTypeComBox->count() - 1));
    OnConnectType(_connectTypeComBox->currentIndex());
}

// Disabling the custom widget also disables all its children, so the form and both buttons are
// locked or released together.
void AddEditCmdDlg::SetEnableCtrl(bool enable)
{
    m_pCustomWidget->setEnabled(enable);
    m_pSureButton->setEnabled(enable);
    m_pCancelButton->setEnabled(enable);
}

// Six types share four pages; an unknown type gives null, which the callers check for.
CmdPageBase* AddEditCmdDlg::pageOfType(int cmdType) const
{
    switch (cmdType) {
    case E_CMD_RS232:
    case E_CMD_RS485:
        return _rs232Or485CmdWidget;
    case E_CMD_LAN:
        return _lanCmdWidget;
    case E_CMD_RELAY:
    case E_CMD_PC:
        return _relayOrPcCmdWidget;
    case E_CMD_IR:
        return _irCmdWidget;
    default:
        return nullptr;
    }
}

CmdPageBase* AddEditCmdDlg::currentPage() const
{
    return pageOfType(_curCtrlCmd.cmdType);
}

// Records the type before looking up the page, because currentPage() works from _curCtrlCmd.
void AddEditCmdDlg::OnConnectType(int index)
{
    _curCtrlCmd.cmdType = index + 1;
    CmdPageBase* page = currentPage();
    if (!page)
        return;
    _stackedWidget->setCurrentWidget(page);
    // Only the stored type shows stored values; any other type starts as for
    // a new command, not with fields that belong to the old type.
    if (_curCtrlCmd.cmdID >= 1 && _curCtrlCmd.cmdType == _storedCmdType)
        page->SetCurrentCmdData(&_curCtrlCmd);
    else
        page->InitWidgetData();
}

void AddEditCmdDlg::OnSetTipsVisible(bool visible)
{
    _tipsShown = visible;
    SetTipsVisible(visible);
}

bool AddEditCmdDlg::isTipsShown() const
{
    return _tipsShown;
}

// Proposes the first free name made of the base and a number padded to three digits. If 001 and
// 002 are taken, it offers 003; a gap left by a deleted command is used again.
void AddEditCmdDlg::SetDefaultName(QString base)
{
    while (localByteLength(base) > kNameBytes)
        base.chop(1);
    QString candidate;
    for (int n = 1;; ++n) {
        candidate = base + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!_cmdData->IsCmdNameDuplicate(candidate))
            break;
    }
    _defaultName = candidate;
    _nameEdit->setCurText(candidate);
    _nameEdit->setFocus();
    // Selects only the number, so typing replaces it and keeps the base.
    _nameEdit->setSelection(base.size(), candidate.size() - base.size());
}

// Returns false without touching cmd when the type has no page, and otherwise whatever the page
// answers for its own fields.
bool AddEditCmdDlg::GetModuleData(CenterCtrlCmd& cmd)
{
    CmdPageBase* page = currentPage();
    return page && page->GetCurrentCmdData(cmd);
}

// Checks run from the name to the page's fields, and the first failure returns with the dialog
// still open.
void AddEditCmdDlg::onOK()
{
    const QString name = _nameEdit->text();
    if (name.isEmpty()) {
        CmdPageBase::showTip(tr("名称为空，请重新输入"));
        return;
    }
    // The name set by InitWidgetData() is exempt: for a stored command it is the command's own
    // name and would be found as a duplicate of itself.
    if (name != _defaultName && _cmdData->IsCmdNameDuplicate(name)) {
        CmdPageBase::showTip(tr("名称已重复，请重新输入"));
        return;
    }
    // The page writes into a copy, so a failed read leaves _curCtrlCmd as it was.
    CenterCtrlCmd cmd = _curCtrlCmd;
    if (!GetModuleData(cmd))
        return;
    if (cmd.cmdID < 1)
        cmd.cmdID = NextId();
    cmd.cmdName = name.toStdString();
    // Keeps the new id as well. If the manager refuses and OK is pressed again, the retry goes out
    // under the same id instead of drawing another.
    _curCtrlCmd = cmd;
    CenterCtrlJob job(_cmdData);
    const COutcome outcome = job.SetCenterCtrlCmd(cmd);
    LOG_OUTPUT(2, "Center_Ctrl_SetCmdData_Res = %d", outcome.managerCode());
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        // Asks for the current group's commands again before closing, so the change just stored is
        // included.
        job.GetCmdFromGroupID(_cmdData->GetCurCmdGroupID());
        ToastDialog::popUp(tr("设置成功"), e_suc);
        accept();
        return;
    case COutcome::EKind::Unanswered:
        // The manager may still store it: pressing OK again would send it
        // twice. The late answer has the commands read again.
        CUnansweredTip::show();
        accept();
        return;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        // A name taken on the manager's side may be unknown to the local check above, so this
        // refusal gets its own message. The dialog stays open for a correction.
        CMessageDialog::showModal(outcome == COutcome::refused(kSameNameCmd) ? tr("存在同名指令") : tr("设置失败"),
                                  e_warning, this);
        return;
    }
}
