#include "cscrnctrlparse.h"

#include "cprotocolDefine.h"

int CScrnCtrlParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
