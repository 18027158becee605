#pragma once

#include "cparsebase.h"

struct sCmdPack;

class CDeviceCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
