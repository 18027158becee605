#pragma once
// Turns the local link-lost code (9000) into sigDisconnect, and a refused
// login that no login request asked (the one a connection made again starts
// with) into sigLoginRefused: the client is no longer logged in on its link.
// Called on the GUI thread (9000) and the socket thread (the login's answer);
// process-wide, registered by the title bar.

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
    // `loginStatus`: the refused login's status (EUserLoginState).
    void sigLoginRefused(int loginStatus);

private:
    CLocalObserver() = default;
};
