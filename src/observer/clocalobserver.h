#pragma once
// Turns the local link-lost code (9000) into sigDisconnect.
// Called on the GUI thread; process-wide, registered by the title bar.

#include <QObject>

#include "observer/iobserver.h"

class CLocalObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    static CLocalObserver* getInstanceObject();

    void responseData(int cmd, void* pData, int res) override;

signals:
    void sigDisconnect();

private:
    CLocalObserver() = default;
};
