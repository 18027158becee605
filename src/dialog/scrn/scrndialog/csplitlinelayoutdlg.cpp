/*
 * Shows the template picker in a dialog of fixed size and copies its choice into m_type on OK,
 * where the caller reads it with getSelectType.
 */
#include "dialog/scrn/scrndialog/csplitlinelayoutdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "dialog/scrn/csplitlinelayoutpaint.h"

CSplitlineLayoutDlg::CSplitlineLayoutDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setFixedSize(672, 416);
    setAcceptQuit(false);
    m_pTitle->setText(tr("参考线模板"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));
    auto* layout = new QHBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pPaint = new CSplitlineLayoutPaint(m_pCustomWidget);
    layout->addWidget(m_pPaint, 0, Qt::AlignCenter);
}

void CSplitlineLayoutDlg::finishTypeSelect()
{
    m_type = m_pPaint->getLayout();
}

void CSplitlineLayoutDlg::onOK()
{
    finishTypeSelect();
    accept();
}

// Leaves m_type as it was, so a choice made in the picker without OK is not reported.
void CSplitlineLayoutDlg::onCancel() {}
