#pragma once

#include "cparsebase.h"

struct sCmdPack;

class CScrnCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
