#include "clogindlg.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "core/cconfig.h"

CLoginDlg::CLoginDlg()
    : QDialog(nullptr, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("loginObj"));
    CConfig::getInstance()->setMaxAccountRecoder(5);
    m_pUserName = new QComboBox(this);
    m_pUserName->setEditable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_pUserName);
    layout->addStretch();
}

void CLoginDlg::InitData()
{
    m_pUserName->clear();
    m_pUserName->addItems(CConfig::getInstance()->getUserNameList());
    m_pUserName->setCurrentIndex(m_pUserName->count() > 0 ? 0 : -1);
}
