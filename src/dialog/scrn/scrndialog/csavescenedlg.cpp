#include "dialog/scrn/scrndialog/csavescenedlg.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "idgen/idgenerator.h"
#include "ui/lineedit.h"

CSaveSceneDlg::CSaveSceneDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    auto* layout = new QVBoxLayout(m_pCustomWidget);
    m_pSceneNameEdit = new LineEdit(m_pCustomWidget);
    layout->addWidget(m_pSceneNameEdit);
    _saveOsdCheck = new QCheckBox(m_pCustomWidget);
    _saveOsdCheck->setVisible(false);
    _savePicCheck = new QCheckBox(m_pCustomWidget);
    _savePicCheck->setVisible(false);
}

void CSaveSceneDlg::setNameList(QStringList names)
{
    m_nameList = names;
}

void CSaveSceneDlg::setDefaultName(QString base)
{
    m_defaultName = m_curText = base;
    m_pSceneNameEdit->setCurText(base);
}

void CSaveSceneDlg::setCurSceneName(QString name)
{
    m_defaultName = m_curText = name;
    m_pSceneNameEdit->setCurText(name);
}

void CSaveSceneDlg::GetSceneParamData(QString& name, bool& isSaveOsd, bool& isSavePic) const
{
    name = m_pSceneNameEdit->text();
    isSaveOsd = _saveOsdCheck->isChecked();
    isSavePic = _savePicCheck->isChecked();
}

int64_t CSaveSceneDlg::GetSceneID() const
{
    return NextId();
}

void CSaveSceneDlg::onEditChanged(QString) {}

void CSaveSceneDlg::onOK()
{
    reject();
}

void CSaveSceneDlg::onCancel() {}
