#pragma once

#include "cparsebase.h"

struct sCmdPack;

// Replies of the central-control command library (15601-15608).
class CenterCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

private:
    int GetCmdGroupList(const sCmdPack& pack);
    int GetCmdFromGroupID(const sCmdPack& pack);
};
