/*
 * Declares the parser that decodes the device-node reply and ignores other commands.
 */
#pragma once

#include "cparsebase.h"

struct sCmdPack;

// The device-node list (11010).
class CDeviceCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

private:
    int getDeviceNodeInfo(const sCmdPack& pack);
};
