#pragma once

#include "cparsebase.h"

#include <QJsonObject>

struct sCmdPack;
struct sSignalLayoutInfo;

// Replies of the seat domain (12001-12027).
class CSeatCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

    // One signal-layout object; -1 for an empty object, 1 otherwise.
    static int getsignalLayout(const QJsonObject& object, sSignalLayoutInfo& layout);

private:
    int getSeatConfigState(const sCmdPack& pack);
    int getSeatSignalInfoList(const sCmdPack& pack);
    int getSeatAllInfoList(const sCmdPack& pack);
    int getSeatDecoderInfo(const sCmdPack& pack);
    int getSeatLayoutSceneList(const sCmdPack& pack);
};
