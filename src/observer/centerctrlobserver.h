#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CenterCtrlWidgetData;

// Fills the environmental-control page's data object from replies 15606
// (command groups) and 15607 (the commands of one group). Runs on the socket
// thread; the page's slots run queued.
class CenterCtrlObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CenterCtrlObserver(CenterCtrlWidgetData* ctrlWidgetData, QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void SigGetCmdGroupList();
    void SigGetCmdFromGroupID();

private:
    CenterCtrlWidgetData* _ctrlWidgetData;
};
