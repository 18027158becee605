/*
 * Paints a dark panel and remembers whether editing is allowed; the fetch loads nothing and
 * reports success.
 */
#include "ipcctrlwidget.h"

IpcCtrlWidget::IpcCtrlWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("IpcCtrlWidget{background-color:rgb(17,17,17);}"));
}

bool IpcCtrlWidget::GetWidgetData()
{
    return true;
}

void IpcCtrlWidget::SetEnableCtl(bool enable)
{
    _enabled = enable;
}
