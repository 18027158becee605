#pragma once

#include "cparsebase.h"

struct sCmdPack;

class CMatrixCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
