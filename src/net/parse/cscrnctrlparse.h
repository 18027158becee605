#pragma once

#include "cparsebase.h"

#include <QJsonObject>

#include <atomic>
#include <cstdint>

struct sCmdPack;
struct sScrnInfo;
struct sScrnWndInfo;
struct sCusSplitLine;

// Replies of the screen-wall domain: screen groups, windows, layouts,
// outputs, presets, loops, OSD captions and background pictures.
class CScrnCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

    // Screen group of the latest successful 11543 reply (0 before any); the
    // 11544 that follows it carries no screen-group id of its own.
    int64_t getScrnID() const { return m_pGetScrnID.load(); }

    // One screen object; -1 for an empty object, 1 otherwise.
    static int getOneScrn(const QJsonObject& object, sScrnInfo& scrnInfo);
    // One window object; -1 for an empty object, 1 otherwise.
    static int getWndInfo(const QJsonObject& object, sScrnWndInfo& wndInfo);

private:
    // Screen groups, windows, layouts and outputs.
    int getScrnList(const sCmdPack& pack);
    int getOneScrn(const sCmdPack& pack);
    int createScrnWnd(const sCmdPack& pack);
    int getAllScrnLayoutInfo(const sCmdPack& pack);
    int getSingleScrnDecoder(const sCmdPack& pack);
    int getSingleScrnOutputInfo(const sCmdPack& pack);
    int createSaveScrn(const sCmdPack& pack);

    // Presets, preset groups and loops.
    int getScrnSceneList(const sCmdPack& pack);
    int getScrnSceneLoopList(const sCmdPack& pack);
    int updateLoopScene(const sCmdPack& pack);

    // OSD captions and background pictures.
    int getCurScrnOSD(const sCmdPack& pack);
    int getOSDList(const sCmdPack& pack);
    int getCurOSDIdEnable(const sCmdPack& pack);
    int getScrnBackPicList(const sCmdPack& pack);
    int getCurBgpicEnable(const sCmdPack& pack);
    int getCurBgpic(const sCmdPack& pack);
    int querySameBgpic(const sCmdPack& pack);

    // Written on the socket thread only; atomic so a reader elsewhere never
    // sees a torn value.
    std::atomic<int64_t> m_pGetScrnID{0};
};
