#pragma once

#include "cparsebase.h"

struct sCmdPack;

// The manager's answers to the ONVIF camera requests (12801-12805).
class OnvifIpcParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

private:
    int ScanOnvifIpc(const sCmdPack& pack);
    int InputAccountPsw(const sCmdPack& pack);
    int cameraResult(const sCmdPack& pack); // 12803 and 12805
};
