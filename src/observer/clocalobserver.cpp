#include "observer/clocalobserver.h"

#include "net/parse/replyrecord.h"

#include <QCoreApplication>

CLocalObserver* CLocalObserver::getInstanceObject()
{
    static CLocalObserver* instance = [] {
        auto* observer = new CLocalObserver; // never destroyed
        if (QCoreApplication* app = QCoreApplication::instance())
            observer->moveToThread(app->thread());
        return observer;
    }();
    return instance;
}

void CLocalObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res);
    if (recordOf<host_disconnect_state>(cmd, pData))
        emit sigDisconnect();
}
