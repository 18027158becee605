#include "observer/cmanagerloginobserver.h"

#include "core/cconfig.h"
#include "net/parse/replyrecord.h"

CManagerLoginObserver::CManagerLoginObserver(QObject* parent)
    : QObject(parent)
{
}

void CManagerLoginObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res);
    const auto* login = recordOf<server_send2host_login>(cmd, pData);
    if (!login)
        return;
    // A refused login keeps the previous one: its role field (0 when the
    // manager leaves it out) would otherwise grant every right.
    if (login->loginStatus == login_successed)
        CConfig::getInstance()->setLoginInfo(*login);
    emit sigLoginReturn(login->loginStatus);
}
