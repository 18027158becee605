#pragma once

#include "cparsebase.h"

#include <QJsonObject>

struct sCmdPack;
struct sSignalInfo;

class COtherCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

    // --- Signal, camera, node, signal-OSD and binding replies -------------

    // One signal object; -1 for an empty object, 1 otherwise.
    static int getSignalInfo(const QJsonObject& object, sSignalInfo& signalInfo);

private:
    // The codes below, 13001 apart; false when the code is none of them.
    bool parseSignalReplies(const sCmdPack& pack);

    int getIPCInfoList(const sCmdPack& pack);
    int getSignalAndGroupList(const sCmdPack& pack);
    int getUsedAndUnusedNodeInfo(const sCmdPack& pack);
    int getStartPreviewStream(const sCmdPack& pack);
    int getSignalOSD(const sCmdPack& pack); // 13012 and 13025
    int getAudioVideoBindInfo(const sCmdPack& pack);
    int getKvmBindList(const sCmdPack& pack);

    // 13001, login reply (cotherctrlparselogin.cpp).
    int getManagerLoginInfo(const sCmdPack& pack);
};
