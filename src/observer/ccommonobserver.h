#pragma once
// Stores the signal list reply (13002) in the signal store, announces what
// changed and keeps the previews in step with the signals.
// Runs on the socket thread; process-wide, registered by the module switcher.

#include <QObject>

#include "observer/iobserver.h"

class CCommonObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    static CCommonObserver* getInstanceObject();

    void responseData(int cmd, void* pData, int res) override;

signals:
    void signalGroupDataBack();
    void signalDataBack();

private:
    CCommonObserver() = default;
    void checkPlayer();
};
