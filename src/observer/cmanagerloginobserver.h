#pragma once
// Keeps a successful login (13001) in the configuration and reports the
// login state. Runs on the socket thread; one per login dialog.

#include <QObject>

#include "observer/iobserver.h"

class CManagerLoginObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CManagerLoginObserver(QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void sigLoginReturn(int state);
};
