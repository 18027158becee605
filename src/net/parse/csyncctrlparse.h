#pragma once

#include "cparsebase.h"

struct sCmdPack;

class CSyncCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
