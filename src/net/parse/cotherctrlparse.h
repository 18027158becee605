#pragma once

#include "cparsebase.h"

struct sCmdPack;

class COtherCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
