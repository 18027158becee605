#pragma once

#include "cparsebase.h"

struct sCmdPack;

class CenterCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
