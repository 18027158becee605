#pragma once

#include "cparsebase.h"

struct sCmdPack;

class CSeatCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
