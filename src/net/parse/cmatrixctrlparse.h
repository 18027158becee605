#pragma once

#include "cparsebase.h"

struct sCmdPack;

// Replies of the video and audio matrix: routes, matrix presets and nodes.
class CMatrixCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

private:
    int getVideoMatrixSwitch(const sCmdPack& pack);
    int getSceneList(const sCmdPack& pack); // 12505 video, 12506 audio
    int getApplayVideoScene(const sCmdPack& pack);
    int getAudioVideoScene(const sCmdPack& pack);
    int getVideoMatrixNodeInfo(const sCmdPack& pack);
};
