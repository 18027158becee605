#include "cdevicectrlparse.h"

#include "cprotocolDefine.h"

int CDeviceCtrlParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
