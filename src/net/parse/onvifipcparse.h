#pragma once

#include "cparsebase.h"

struct sCmdPack;

class OnvifIpcParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);
};
