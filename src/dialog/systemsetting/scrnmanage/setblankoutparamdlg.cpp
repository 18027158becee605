/*
 * Offers one digits-only field and corrects its text in place, both when editing ends and on OK,
 * so that the getter only has to parse what the field holds.
 */
#include "dialog/systemsetting/scrnmanage/setblankoutparamdlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

SetBlankoutParamDlg::SetBlankoutParamDlg(QWidget* parent)
    : CCustomDialog(parent, e_null)
{
    setAcceptQuit(false);
    m_pTitle->setText(tr("消隐参数设置"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    _lineEdit = new QLineEdit(m_pCustomWidget);
    _lineEdit->setFixedSize(360, 32);
    _lineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _lineEdit));
    auto* layout = new QVBoxLayout(m_pCustomWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_lineEdit, 0, Qt::AlignHCenter | Qt::AlignVCenter);

    connect(_lineEdit, &QLineEdit::editingFinished, this, &SetBlankoutParamDlg::OnEditingFinished);
}

int SetBlankoutParamDlg::GetParamValue() const
{
    return _lineEdit->text().toInt();
}

void SetBlankoutParamDlg::onOK()
{
    OnEditingFinished();
    accept();
}

void SetBlankoutParamDlg::OnEditingFinished()
{
    const QString text = _lineEdit->text();
    bool ok = false;
    // An empty field gives 0 here and so ends as 460.
    int value = text.toInt(&ok);
    // Only digits get in: a number too long for an int is above the bound.
    if (!ok && !text.isEmpty()) {
        value = MAX_PARAM;
    }
    if (value < MIN_PARAM) {
        value = MIN_PARAM;
    } else if (value > MAX_PARAM) {
        value = MAX_PARAM;
    } else if (value % 4 != 0) {
        // Cut down, not rounded: 1003 becomes 1000. The lower bound is itself a multiple of 4, so
        // 463 gives 460 and never less.
        value -= value % 4;
    }
    // Leading zeros count as a difference, so 0800 is rewritten as 800.
    if (QString::number(value) != text) {
        _lineEdit->setText(QString::number(value));
    }
}
