/*
 * Fills the common dialog frame with a caller's title and a wrapped question; the answer is simply
 * the exec() result.
 */
#include "dialog/customUI/cdeleteconfirmdlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// e_null leaves out the title icon, so the question starts at the 24 px margin.
CDeleteConfirmDlg::CDeleteConfirmDlg(QString title, QString tips, QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    m_pTitle->setText(title);
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));
    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(m_pCustomWidget);
    // The question may quote a name: shown as plain text.
    label->setTextFormat(Qt::PlainText);
    label->setText(tips);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Width and wrapping are set before adjustSize(), which needs both to work out the height.
    label->setFixedWidth(360);
    label->setWordWrap(true);
    label->adjustSize();
    layout->addWidget(label);
}
