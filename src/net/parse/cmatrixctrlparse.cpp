#include "cmatrixctrlparse.h"

#include "cprotocolDefine.h"

int CMatrixCtrlParse::parseData(const sCmdPack& pack)
{
    Q_UNUSED(pack);
    return 0;
}
