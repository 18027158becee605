/*
 * Serves two uses of one name field: setDefaultName() proposes a free name for a new item,
 * setCurName() loads an existing one, and each sets the mode that onOK() judges by. The list from
 * setNameList() has to be in place before setDefaultName() searches it. The caller reads the
 * result from the field with getNewName().
 */
#include "dialog/customUI/cnewgroupitemdlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog/customUI/cmessagedialog.h"
#include "ui/lineedit.h"
#include "utils.h"

namespace {
const int kNameBytes = 16;
}

CNewGroupItemDlg::CNewGroupItemDlg(QString title, QString subTitle, QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    m_pTitle->setText(title);
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(subTitle, m_pCustomWidget);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addSpacing(8);
    m_pLineEdit = new LineEdit(m_pCustomWidget);
    m_pLineEdit->setFixedSize(432, 32);
    layout->addWidget(m_pLineEdit);
    connect(m_pLineEdit, &QLineEdit::textChanged, this, &CNewGroupItemDlg::onEditChanged);
}

void CNewGroupItemDlg::onEditChanged(QString text)
{
    m_pSureButton->setEnabled(!text.isEmpty());
}

// With base "Group" and Group001 and Group002 in the list, the loop stops at Group003. The width 3
// is a minimum, so a counter past 999 grows to four digits.
void CNewGroupItemDlg::setDefaultName(QString base)
{
    _isRename = false;
    if (localByteLength(base) > kNameBytes) {
        base = cutToLocalBytes(base, kNameBytes);
    }
    QString candidate;
    for (int n = 1;; ++n) {
        candidate = base + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!m_nameList.contains(candidate)) {
            break;
        }
    }
    m_curText = m_defaultName = candidate;
    m_pLineEdit->setCurText(candidate);
    m_pLineEdit->setFocus();
    // Selects the counter only, so typing replaces it and keeps the base: for Group003, 3
    // characters from position 5.
    m_pLineEdit->setSelection(base.size(), candidate.size() - base.size());
    // Called directly because textChanged stays silent when the text did not change.
    onEditChanged(m_pLineEdit->text());
}

void CNewGroupItemDlg::setCurName(QString name)
{
    _isRename = true;
    m_curText = localByteLength(name) > kNameBytes ? cutToLocalBytes(name, kNameBytes) : name;
    m_defaultName = name;
    m_pLineEdit->setCurText(m_curText);
    m_pLineEdit->setFocus();
    m_pLineEdit->selectAll();
    onEditChanged(m_pLineEdit->text());
}

QString CNewGroupItemDlg::getNewName() const
{
    return m_pLineEdit->text();
}

void CNewGroupItemDlg::onOK()
{
    const QString name = m_pLineEdit->text();
    if (name.isEmpty()) {
        return;
    }
    // A renamed item's own name may be in the list, so it is exempt here.
    if (!m_nameList.isEmpty() && m_nameList.contains(name) && name != m_defaultName) {
        CMessageDialog::showModal(tr("名称已重复，请重新输入"), e_tip);
        return;
    }
    if (_isRename && name == m_defaultName) {
        reject();
        return;
    }
    accept();
}

void CNewGroupItemDlg::onCancel()
{
}
