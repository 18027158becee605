/*
 * Collects a preset name through one line edit and stays open on OK until that name passes. The
 * names in use must be given before the default name, because the proposal is searched against
 * them. Typing and both name setters run the same check that switches the OK button, while
 * duplicates are looked for only on OK.
 */
#include "dialog/scrn/scrndialog/csavescenedlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/pagedatarules.h"
#include "dialog/customUI/cmessagedialog.h"
#include "idgen/idgenerator.h"
#include "ui/lineedit.h"
#include "utils.h"

namespace {
// Counted in bytes of the local encoding, not characters: at two bytes per Chinese character,
// eight fill it.
const int kNameBytes = 16;
}

CSaveSceneDlg::CSaveSceneDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    m_pTitle->setText(tr("保存场景"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(tr("场景名称"), m_pCustomWidget);
    label->setObjectName(QStringLiteral("lightLabel"));
    label->setFixedHeight(16);
    layout->addWidget(label);
    m_pSceneNameEdit = new LineEdit(m_pCustomWidget);
    m_pSceneNameEdit->setFixedHeight(28);
    layout->addWidget(m_pSceneNameEdit);

    connect(m_pSceneNameEdit, &QLineEdit::textEdited, this, &CSaveSceneDlg::onEditChanged);
    // Enter in the name is OK (the frame gives Enter no meaning of its own):
    // the same button, so that a name OK would not take is not taken either.
    connect(m_pSceneNameEdit, &QLineEdit::returnPressed, m_pSureButton, &QPushButton::click);
}

void CSaveSceneDlg::setNameList(QStringList names)
{
    m_nameList = names;
}

void CSaveSceneDlg::setDefaultName(QString base)
{
    if (localByteLength(base) > kNameBytes)
        base = cutToLocalBytes(base, kNameBytes);
    const QString candidate = pagedata::firstFreeName(base, [this](const QString& name) { return m_nameList.contains(name); });
    m_curText = m_defaultName = candidate;
    m_pSceneNameEdit->setCurText(candidate);
    m_pSceneNameEdit->setFocus();
    // Selects just what follows the base, so typing replaces the counter: base length 2 and
    // candidate length 5 select 3 characters from position 2.
    m_pSceneNameEdit->setSelection(base.size(), candidate.size() - base.size());
    // textEdited fires only for user typing, so text set from code needs this call to update the
    // button.
    onEditChanged(m_pSceneNameEdit->text());
}

void CSaveSceneDlg::setCurSceneName(QString name)
{
    m_curText = localByteLength(name) > kNameBytes ? cutToLocalBytes(name, kNameBytes) : name;
    m_defaultName = name;
    m_pSceneNameEdit->setCurText(m_curText);
    m_pSceneNameEdit->setFocus();
    m_pSceneNameEdit->selectAll();
    onEditChanged(m_pSceneNameEdit->text());
}

void CSaveSceneDlg::GetSceneParamData(QString& name, bool& isSaveOsd, bool& isSavePic) const
{
    name = m_pSceneNameEdit->text();
    // A preset never asks the device to keep its OSD or background picture.
    isSaveOsd = false;
    isSavePic = false;
}

int64_t CSaveSceneDlg::GetSceneID() const
{
    // Nothing is stored: each call asks the generator again, so call once and keep the result.
    return NextId();
}

void CSaveSceneDlg::onEditChanged(QString text)
{
    m_pSureButton->setEnabled(!text.isEmpty());
}

void CSaveSceneDlg::onOK()
{
    const QString name = m_pSceneNameEdit->text();
    if (name.isEmpty())
        return;
    // The default name is exempt, so a preset's own name can be kept though the list holds it.
    if (!m_nameList.isEmpty() && m_nameList.contains(name) && name != m_defaultName) {
        CMessageDialog::showModal(tr("名称已重复，请重新输入"), e_tip);
        return;
    }
    accept();
}

void CSaveSceneDlg::onCancel() {}
