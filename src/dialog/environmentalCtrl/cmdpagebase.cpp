/*
 * Holds what the command pages have in common: the device, group and node boxes, the hex command
 * field, the two-column layout and the checks made before saving. The group and node boxes are
 * filled with names, and the chosen name is turned back into an id when a page asks for it. A hex
 * field is watched while the user types, and the over-length flag set there is read again by
 * checkHexCommand. Pages that need a node must call createNodeInputs before any other node method,
 * because those use its two widgets without a null check.
 */
#include "cmdpagebase.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "core/cdevicenodedata.h"
#include "core/centerctrlwidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/stylerepolish.h"
#include "utils.h"

CmdPageBase::CmdPageBase(CenterCtrlWidgetData* cmdData, QWidget* parent)
    : QWidget(parent)
    , _cmdData(cmdData)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color:rgb(33,35,38);"));
    _ctrlDev = makeBox({tr("空调"), tr("多功能卡"), tr("继电器"), tr("电脑"), tr("其他")});
    _cmdGroup = makeBox({});
}

// Joins hex text into one string without spaces. Each group between spaces must consist of whole
// bytes: "0a 1B2c" becomes "0a1B2c", while "0a b" fails because "b" is half a byte. Text without
// any group counts as valid and gives an empty string, so callers must catch blank input
// themselves.
QString CmdPageBase::packedHexText(const QString& text, bool* valid)
{
    static const QRegularExpression byteGroup(QStringLiteral("^(?:[0-9a-fA-F]{2})+$"));
    QString packed;
    for (const QString& group : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (!byteGroup.match(group).hasMatch()) {
            *valid = false;
            return QString();
        }
        packed += group;
    }
    *valid = true;
    return packed;
}

void CmdPageBase::showTip(const QString& text)
{
    CMessageDialog::showModal(text, e_tip);
}

// Each field takes two grid rows, label above input, and half of the width unless it is wholeRow.
// With a half, a whole and a half field, the labels land in rows 0, 2 and 4: the whole one does
// not fit beside the first and starts a new line, then fills both columns.
void CmdPageBase::layOutFields(const QVector<Field>& fields, int horizontalSpacing)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(horizontalSpacing);
    grid->setVerticalSpacing(8);
    grid->setAlignment(Qt::AlignTop);
    int row = 0;
    int column = 0;
    for (const Field& field : fields) {
        if (field.wholeRow && column != 0) {
            row += 2;
            column = 0;
        }
        grid->addWidget(makeLabel(field.label, field.required), row, column, Qt::AlignLeft);
        grid->addWidget(field.input, row + 1, column, 1, field.wholeRow ? 2 : 1, Qt::AlignLeft);
        column = field.wholeRow ? 2 : column + 1;
        if (column == 2) {
            row += 2;
            column = 0;
        }
    }
}

QLabel* CmdPageBase::makeLabel(const QString& text, bool required)
{
    auto* label = new QLabel(this);
    label->setFixedSize(LINE_EDIT_WIDTH, LABEL_H);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // The red star needs rich text, so the label text is escaped to keep characters such as < from
    // being read as markup.
    if (required)
        label->setText(QStringLiteral("<font color='red'>%1</font>%2").arg(QStringLiteral("*"), text.toHtmlEscaped()));
    else
        label->setText(text);
    return label;
}

CBanWheelComboBox* CmdPageBase::makeBox(const QStringList& entries)
{
    auto* box = new CBanWheelComboBox(this);
    box->setFixedSize(LINE_EDIT_WIDTH, EDIT_H);
    box->addItems(entries);
    return box;
}

QLineEdit* CmdPageBase::makeHexEdit()
{
    auto* edit = new QLineEdit(this);
    edit->setFixedHeight(EDIT_H);
    edit->setPlaceholderText(tr("请输入指令代码"));
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // Limits typing to hex digits and spaces. It cannot demand full pairs, as a half-typed byte
    // must be allowed; checkHexCommand does that on saving.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-fA-F0-9 ]*")), edit));
    connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) { trackLength(edit, text); });
    return edit;
}

void CmdPageBase::fillGroupBox()
{
    _cmdGroup->clear();
    _cmdGroup->addItems(_cmdData->GetCmdGroupList());
    _cmdGroup->setCurrentIndex(0);
}

// Refills the box first, so groups added or renamed since the last time are found. A group whose
// name is not in the list leaves the first entry chosen.
void CmdPageBase::selectGroup(qint64 groupID)
{
    fillGroupBox();
    const int index = _cmdGroup->findText(_cmdData->GetGroupName(groupID));
    if (index >= 0)
        _cmdGroup->setCurrentIndex(index);
}

// Looks the id up by name, so this relies on group names being unique.
qint64 CmdPageBase::chosenGroupID() const
{
    return _cmdData->GetGroupIDFromName(_cmdGroup->currentText());
}

void CmdPageBase::trackLength(QLineEdit* edit, const QString& text)
{
    // Spaces do not count towards the limit, so "0A 0B" has length 4.
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("\\s+")));
    const bool over = localByteLength(digits) > CMD_MAX_BYTE_LEN;
    // Acts only when the limit is crossed in either direction, not on each key press.
    if (over == _isOverLenCmdEdit)
        return;
    _isOverLenCmdEdit = over;
    // The style sheet picks the background by object name. Qt does not restyle a widget when its
    // name changes, hence the repolish.
    edit->setObjectName(over ? QStringLiteral("redBackgEdit") : QStringLiteral("greyBackgEdit"));
    repolish(edit);
    emit SigSetTipsVisible(over);
}

// Shows a tip for the first failed check and returns false. Blank text is tested first because
// packedHexText would accept it. On success packed holds the command without spaces.
bool CmdPageBase::checkHexCommand(const QString& text, QString& packed)
{
    if (text.trimmed().isEmpty()) {
        showTip(tr("指令不可为空，请重新输入"));
        return false;
    }
    if (_isOverLenCmdEdit) {
        showTip(tr("指令长度超限，请重新输入"));
        return false;
    }
    bool valid = false;
    packed = packedHexText(text, &valid);
    if (!valid) {
        showTip(tr("指令格式错误，请输入完整的十六进制字节"));
        return false;
    }
    return true;
}

void CmdPageBase::createNodeInputs()
{
    _nodeName = makeBox({});
    _nodeIpEdit = new QLineEdit(this);
    _nodeIpEdit->setFixedSize(LINE_EDIT_WIDTH, EDIT_H);
    _nodeIpEdit->setPlaceholderText(tr("请输入节点"));
    _nodeIpEdit->setReadOnly(true);
    connect(_nodeName, &QComboBox::currentTextChanged, this, &CmdPageBase::OnNodeNameChanged);
}

void CmdPageBase::fillNodeBox()
{
    _nodeName->clear();
    _nodeName->addItems(CDeviceNodeData::getInstance()->GetNodeNameList());
    _nodeName->setCurrentIndex(_nodeName->count() > 0 ? 0 : -1);
    // Called directly because no change signal comes when the box was empty and stays empty; the
    // IP field must still match.
    OnNodeNameChanged(_nodeName->currentText());
}

void CmdPageBase::selectNode(qint64 nodeID)
{
    fillNodeBox();
    const int index = _nodeName->findText(CDeviceNodeData::getInstance()->GetNodeNameFromID(nodeID));
    if (index >= 0)
        _nodeName->setCurrentIndex(index);
    OnNodeNameChanged(_nodeName->currentText());
}

bool CmdPageBase::checkNode() const
{
    if (_nodeName->currentText().isEmpty() || _nodeIpEdit->text().isEmpty()) {
        showTip(tr("节点名称、IP不可为空，请重新输入"));
        return false;
    }
    return true;
}

// Needs name and IP together, so checkNode should have passed before.
qint64 CmdPageBase::chosenNodeID() const
{
    return CDeviceNodeData::getInstance()->GetNodeIDFromNameAndIP(_nodeName->currentText(), _nodeIpEdit->text());
}

void CmdPageBase::OnNodeNameChanged(const QString& name)
{
    _nodeIpEdit->setText(CDeviceNodeData::getInstance()->GetNodeIpFromName(name));
}
