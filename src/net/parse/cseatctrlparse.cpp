#include "cseatctrlparse.h"

#include "cprotocolDefine.h"

int CSeatCtrlParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
