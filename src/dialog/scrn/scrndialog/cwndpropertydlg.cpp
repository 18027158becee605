#include "dialog/scrn/scrndialog/cwndpropertydlg.h"

#include "core/cscrnwidgetdata.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

CWndPropertyDlg::CWndPropertyDlg(CScrnWidgetData* pScrnData, int64_t wndID, QWidget* parent)
    : QDialog(parent)
    , m_pScrnData(pScrnData)
    , m_wndID(wndID)
{
    setWindowTitle(tr("窗口属性"));
    auto* form = new QFormLayout(this);
    QSpinBox** fields[] = {&m_pX, &m_pY, &m_pW, &m_pH};
    const char* labels[] = {"X", "Y", "W", "H"};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = new QSpinBox(this);
        (*fields[i])->setRange(i < 2 ? -65535 : 1, 65535);
        form->addRow(QString::fromLatin1(labels[i]), *fields[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

void CWndPropertyDlg::InitWndData()
{
    if (!m_pScrnData)
        return;
    const QRect rect = m_pScrnData->getScrnWndPos(m_pScrnData->getCurScrnID(), m_wndID).toRect();
    m_pX->setValue(rect.x());
    m_pY->setValue(rect.y());
    m_pW->setValue(rect.width());
    m_pH->setValue(rect.height());
}

QRectF CWndPropertyDlg::getWndRect() const
{
    return QRectF(m_pX->value(), m_pY->value(), m_pW->value(), m_pH->value());
}
