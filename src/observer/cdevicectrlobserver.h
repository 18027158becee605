#pragma once
// Stores the device-node list reply (11010) and announces changes.
// Runs on the socket thread; one per device-node page, which registers it.

#include <QObject>

#include "observer/iobserver.h"

class CDeviceCtrlObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CDeviceCtrlObserver(QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void deviceNodeDataBack();
};
