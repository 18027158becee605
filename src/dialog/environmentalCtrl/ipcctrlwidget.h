#pragma once
// Camera pan/tilt/zoom page of the central-control module. For now it keeps
// the calls the module page makes (fetch, editing allowed) and shows an empty
// panel; the camera list, preview and control pad come with it later.

#include <QWidget>

class IpcCtrlWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IpcCtrlWidget(QWidget* parent = nullptr);

    bool GetWidgetData();
    void SetEnableCtl(bool enable);
    bool isEditable() const { return _enabled; }

private:
    bool _enabled = false;
};
