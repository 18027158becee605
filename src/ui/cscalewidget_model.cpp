// The ruler's two questions to the workspace model. Without a model (the
// gallery) no preset loop runs and the canvas is 1920 x 1080.
#include "ui/cscalewidget.h"

#include "core/cscrnwidgetdata.h"

bool CScaleWidget::isLoopRunning() const
{
    return m_pScrnData && m_pScrnData->isCurLoopStart();
}

int CScaleWidget::canvasLength() const
{
    if (!m_pScrnData)
        return m_vertical ? 1080 : 1920;
    const QSize size = m_pScrnData->getScrnSize(m_pScrnData->getCurScrnID());
    return m_vertical ? size.height() : size.width();
}
