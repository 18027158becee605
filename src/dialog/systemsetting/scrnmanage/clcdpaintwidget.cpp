#include "dialog/systemsetting/scrnmanage/clcdpaintwidget.h"

CLcdPaintWidget::CLcdPaintWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_scrnData(scrnData)
    , m_pData(pData)
{
}

void CLcdPaintWidget::updateLcdPaint()
{
    update();
}
