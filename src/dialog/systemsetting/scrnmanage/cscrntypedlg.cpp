/*
 * Offers two checkable buttons that act as an exclusive pair, LED being checked at the start, and
 * reports the choice as a number that the caller reads through getSelectType.
 */
#include "dialog/systemsetting/scrnmanage/cscrntypedlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QPushButton* typeButton(const QString& text, bool checked, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("borderCheckBtn"));
    button->setFixedSize(200, 106);
    button->setCheckable(true);
    button->setChecked(checked);
    return button;
}
} // namespace

CScrnTypeDlg::CScrnTypeDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    m_pTitle->setText(tr("选择屏组类型"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    m_pLedBtn = typeButton(QStringLiteral("LED"), true, m_pCustomWidget);
    m_pLcdBtn = typeButton(QStringLiteral("LCD"), false, m_pCustomWidget);
    auto* layout = new QHBoxLayout(m_pCustomWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pLedBtn);
    layout->addStretch();
    layout->addWidget(m_pLcdBtn);

    // clicked is emitted for user clicks but not by setChecked(), so the two slots can set both
    // buttons without triggering each other.
    connect(m_pLedBtn, &QPushButton::clicked, this, &CScrnTypeDlg::ledClicked);
    connect(m_pLcdBtn, &QPushButton::clicked, this, &CScrnTypeDlg::lcdClicked);
}

// LED is asked first and would win if both were checked. The numbers match scrnType, where 0 is
// drawn as LED and 1 as LCD.
int CScrnTypeDlg::getSelectType() const
{
    if (m_pLedBtn->isChecked()) {
        return 0;
    }
    return m_pLcdBtn->isChecked() ? 1 : -1;
}

// A click on the checked button would uncheck it: the pair always keeps one.
void CScrnTypeDlg::ledClicked()
{
    m_pLedBtn->setChecked(true);
    m_pLcdBtn->setChecked(false);
}

void CScrnTypeDlg::lcdClicked()
{
    m_pLedBtn->setChecked(false);
    m_pLcdBtn->setChecked(true);
}
