#pragma once

#include "cparsebase.h"

struct sCmdPack;

// The local link-lost event 9000 and the picture-upload messages the manager
// sends over the TCP link: re-send request 202 and acknowledgement 10201.
class CLocalParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

private:
    int linkDisconnect(const sCmdPack& pack);
    int SendPicData(const sCmdPack& pack);
    int AppendPicData(const sCmdPack& pack);
};
