#pragma once
// Middle column of the camera page: the selected camera's name over its live
// picture, kept 16:9. Only the selected camera plays its main stream.

#include <QWidget>

class CSignalRenderWidget;
class QLabel;

class IpcCtrlSignalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit IpcCtrlSignalWidget(QWidget* parent = nullptr);
    ~IpcCtrlSignalWidget() override;

    void SetIpcName(const QString& name);
    QString ipcName() const;
    void SetSignalID(long long signalID);
    long long signalID() const;
    void AddRender();
    void RemoveRender();
    void ResizeWidget();
    CSignalRenderWidget* renderWidget() const { return _renderWidget; }

    static const int MARGIN_HORI = 48;
    static const int MARGIN_VERT = 24;

signals:
    void SigOnResoreCurSlect();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* _nameText;
    CSignalRenderWidget* _renderWidget;
};
