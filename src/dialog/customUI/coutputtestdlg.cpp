/*
 * Puts the colour picker in a dialog without a Cancel button. The dialog stores no colour itself:
 * getTestColor() asks the picker at the moment of the call.
 */
#include "dialog/customUI/coutputtestdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "dialog/customUI/coutputtestcolorpaint.h"

COutputTestDlg::COutputTestDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    m_pTitle->setText(tr("输出测试"));
    m_pSureButton->setText(tr("确定"));
    setHiddenCancel();
    m_pOutputTestColorPaint = new COutputTestColorPaint(m_pCustomWidget);
    // The picker derives its gaps from its size, so this also sets the swatch spacing.
    m_pOutputTestColorPaint->setFixedSize(552, 172);
    auto* layout = new QHBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pOutputTestColorPaint, 0, Qt::AlignCenter);
}

int COutputTestDlg::getTestColor() const
{
    return m_pOutputTestColorPaint ? m_pOutputTestColorPaint->getSelectColor() : -1;
}
