#include "centerctrlparse.h"

#include "cprotocolDefine.h"

int CenterCtrlParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
