#pragma once

#include "cparsebase.h"

struct sCmdPack;

class COtherCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

private:
    // 13001, login reply (cotherctrlparselogin.cpp).
    int getManagerLoginInfo(const sCmdPack& pack);
};
