#include "observer/clocalobserver.h"

#include "logger/clogger.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"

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
    if (recordOf<host_disconnect_state>(cmd, pData)) {
        emit sigDisconnect();
        return;
    }
    const auto* login = recordOf<server_send2host_login>(cmd, pData);
    if (!login || login->loginStatus == login_successed)
        return;
    // The login dialog's own login is a request of the book, and its answer
    // that request's; so is the one written first on a connection made
    // again, which alone is told here. A refusal that answers neither is
    // taken as the connection's too.
    const auto answered = COpenRequests::getInstance().answeredRequest(cmd, pData, res);
    if (answered && !answered->greeting)
        return;
    LOG_OUTPUT(3, "the login on the connection made again was refused (status %d): the link is lost",
               login->loginStatus);
    emit sigLoginRefused(login->loginStatus);
}
