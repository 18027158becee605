#pragma once

#include "cparsebase.h"

struct sCmdPack;

class CLocalParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
