#include "dialog/scrn/scrndialog/wndvolumeslider.h"

#include <QSlider>
#include <QVBoxLayout>

WndVolumeSlider::WndVolumeSlider(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WndVolumeSlider"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(kWidthPx, kHeightPx);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_pSlider = new QSlider(Qt::Vertical, this);
    m_pSlider->setRange(0, 100);
    layout->addWidget(m_pSlider, 0, Qt::AlignHCenter);
}

void WndVolumeSlider::SetSignalInfo(const sSignalInfo& info)
{
    m_signalInfo = info;
    m_pSlider->setValue(info.volume);
}
