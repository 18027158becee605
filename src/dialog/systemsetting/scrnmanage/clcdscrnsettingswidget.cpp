#include "dialog/systemsetting/scrnmanage/clcdscrnsettingswidget.h"

CLCDScrnSettingsWidget::CLCDScrnSettingsWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData,
                                               QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
    , m_scrnData(scrnData)
{
}

void CLCDScrnSettingsWidget::updateLcdSettingsData() {}

void CLCDScrnSettingsWidget::ClearOutputOperation() {}

void CLCDScrnSettingsWidget::setEnableCtl(bool enable)
{
    setEnabled(enable);
}
