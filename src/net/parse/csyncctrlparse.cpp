#include "csyncctrlparse.h"

#include "cprotocolDefine.h"

int CSyncCtrlParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
