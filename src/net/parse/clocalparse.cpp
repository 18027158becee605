#include "clocalparse.h"

#include "cprotocolDefine.h"

int CLocalParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
