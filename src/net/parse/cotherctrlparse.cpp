#include "cotherctrlparse.h"

#include "cprotocolDefine.h"

int COtherCtrlParse::parseData(const sCmdPack& pack)
{
    if (pack.cmdType == server_send2host_login)
        getManagerLoginInfo(pack);
    return 1;
}
