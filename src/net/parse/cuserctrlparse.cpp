#include "cuserctrlparse.h"

#include "cprotocolDefine.h"

int CUserCtrlParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
