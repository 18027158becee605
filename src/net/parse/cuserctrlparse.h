#pragma once

#include "cparsebase.h"

struct sCmdPack;

class CUserCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
