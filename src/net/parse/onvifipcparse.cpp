#include "onvifipcparse.h"

#include "cprotocolDefine.h"

int OnvifIpcParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
