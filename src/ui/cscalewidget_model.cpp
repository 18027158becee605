// The ruler's two questions to the workspace model. Until the workspace
// model is part of the program, no preset loop runs and the canvas has the
// model's size for an unknown screen group (1920 x 1080).
#include "ui/cscalewidget.h"

bool CScaleWidget::isLoopRunning() const
{
    return false;
}

int CScaleWidget::canvasLength() const
{
    return m_vertical ? 1080 : 1920;
}
