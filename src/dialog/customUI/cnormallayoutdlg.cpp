/*
 * Wraps the grid picker in a dialog and keeps its own copy of the chosen grid. The copy is
 * refreshed from the picker only in onOK(), so clicks on tiles do not show in getSelectType()
 * before that.
 */
#include "dialog/customUI/cnormallayoutdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "dialog/customUI/cnormallayoutpaint.h"

CNormalLayoutDlg::CNormalLayoutDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    setFixedSize(672, 416);
    m_pTitle->setText(tr("常用布局模板"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));
    m_pNormalLayoutPaint = new CNormalLayoutPaint(m_pCustomWidget);
    auto* layout = new QHBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pNormalLayoutPaint, 0, Qt::AlignCenter);
}

// Sets both copies, so getSelectType() returns this grid if the dialog is left without OK.
void CNormalLayoutDlg::SetLayoutType(QSize type)
{
    m_type = type;
    m_pNormalLayoutPaint->SetLayoutType(type);
}

void CNormalLayoutDlg::onOK()
{
    // Finishes a value still being typed before it is read.
    m_type = m_pNormalLayoutPaint->getLayout();
    accept();
}
