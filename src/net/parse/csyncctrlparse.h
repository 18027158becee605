#pragma once

#include "cparsebase.h"

struct sCmdPack;

// The manager's push 21000: some client changed the configuration.
class CSyncCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

private:
    int syncCommand(const sCmdPack& pack);
};
