#include "cotherctrlparse.h"

#include "cprotocolDefine.h"

int COtherCtrlParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
