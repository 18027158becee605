/*
 * Declares the builders that turn screen-wall data into protocol frames for the manager. CSender
 * picks a builder together with a request code, passes the arguments in the order declared here,
 * and sends what the builder left in `data`. The class declares no fields of its own and the
 * builders are const, so no call depends on an earlier one. Two static helpers hold the JSON shape
 * of a window and of a split line, so that the requests carrying these parts write them alike.
 */
#pragma once

#include "protocol/cdatagenbase.h"
#include "cprotocoldata.h"

#include <cstdint>
#include <string>
#include <vector>

// Request bodies of the screen-wall domain: screen groups and layouts,
// outputs, windows and split lines, presets, preset groups and loops, OSD
// captions and background pictures. Every member fills `data` with one
// complete frame; nothing is validated, every key is always present.
class CScrnCtrlDataGen : public CDataGenBase
{
public:
    // Screen groups, layouts, outputs.
    void getScrnListDataGen(int64_t userID, QByteArray& data) const;
    void getScrnBasicListDataGen(int64_t userID, QByteArray& data) const;
    void getOneScrnDataGen(int64_t userID, int64_t scrnID, QByteArray& data) const;
    void getScrnLayoutDataGen(int64_t userID, QByteArray& data) const;
    // Goes out under the same request code as getScrnLayoutDataGen() but takes no user. A change
    // to what this code's body holds has to look at both builders.
    void getAllScrnLayoutInfoGen(QByteArray& data) const;
    void getOneScrnDecoderInfoDataGen(int64_t scrnID, QByteArray& data) const;
    // Shares its request code with getOneScrnDecoderInfoDataGen(), so the two have to be kept in
    // step with what the manager expects of that code.
    void getSingleScrnDecoderInfoGen(int64_t scrnID, QByteArray& data) const;
    void getSingleScrnOutputInfoGen(int64_t scrnID, QByteArray& data) const;
    void createSaveScrnDataGen(const sScrnLayoutInfo& scrnLayoutInfo, QByteArray& data) const;
    void deleteScrnDataGen(int64_t userID, int64_t scrnID, QByteArray& data) const;
    void clearScrnDataGen(int64_t scrnID, QByteArray& data) const;
    void outputMarkDataGen(int64_t scrnID, bool isStart, QByteArray& data) const;
    void outputTestDataGen(int64_t scrnID, bool isStart, int color, QByteArray& data) const;
    void SetBlackoutParamGen(int64_t devID, int blackout, QByteArray& data) const;

    // Windows and split lines.
    void createScrnWndDataGen(int64_t scrnID, const sScrnWndInfo& scrnWndInfo, QByteArray& data) const;
    // The wall is no parameter here or in moveScrnWndDataGen(): the ids the request needs must
    // already stand in the struct.
    void deleteScrnWndDataGen(const sDeleteWndInfo& deleteWndInfo, QByteArray& data) const;
    void moveScrnWndDataGen(const sMoveWndInfo& moveWndInfo, QByteArray& data) const;
    void setScrnWndLayerDataGen(int64_t scrnID, const std::vector<sWndLayer>& wndLayer, QByteArray& data) const;
    // Takes the window only, while replaceSignal() and the setters after it take scrnID too.
    // CSender reads "scrnID" back from a finished body to learn which wall a command touches.
    void setScrnWndLockDataGen(int64_t wndID, bool bLock, QByteArray& data) const;
    void replaceSignal(int64_t scrnID, int64_t wndID, int64_t signalID, QByteArray& data) const;
    void SetScrnWndWHRatioLockDataGen(int64_t scrnID, int64_t wndID, bool bWHRatioLock, QByteArray& data) const;
    void SetVideoSvepDataGen(int64_t scrnID, int64_t wndID, bool isVideoSvep, bool contrastLine, QByteArray& data) const;
    void SetAudioOutputDataGen(int64_t scrnID, int64_t wndID, QByteArray& data) const;
    void setScrnSplitLineDataGen(const sSplitLineInfo& splitLineInfo, QByteArray& data) const;

    // Presets, preset groups and loops.
    void getScrnSceneListDataGen(int64_t scrnID, QByteArray& data) const;
    void openSceneDataGen(int64_t scrnID, int64_t sceneID, QByteArray& data) const;
    void saveSceneDataGen(int64_t scrnID, const sScrnScene& scrnScene, QByteArray& data) const;
    void deleteSceneDataGen(int64_t sceneID, QByteArray& data) const;
    // The name comes by value, so a caller that is done with its string can move it in.
    void renameSceneDataGen(int64_t sceneID, std::string name, QByteArray& data) const;
    void createSceneGroupDataGen(int64_t scrnID, int64_t groupID, const std::string& groupName, QByteArray& data) const;
    // 1531 without "scrnID"; no operation sends it.
    void createSceneGroupGen(int64_t groupID, const std::string& groupName, QByteArray& data) const;
    void deleteSceneGroupDataGen(int64_t groupID, QByteArray& data) const;
    void renameSceneGroupDataGen(int64_t groupID, std::string name, QByteArray& data) const;
    void addSceneToGroupDataGen(int64_t sceneID, int64_t groupID, QByteArray& data) const;
    void removeScenefromGroupDataGen(int64_t sceneID, int64_t groupID, QByteArray& data) const;
    void getScrnLoopDataGen(int64_t scrnID, QByteArray& data) const;
    // Builds a set request, in spite of the "get" in its name: CSender sends it as
    // host_set_scrnLoop and waits for the answer. setScrnGroupLoopGen() serves the same code where
    // nobody waits.
    void getSetScrnLoop(int64_t scrnID, const std::vector<sSceneLoop>& vLoop, QByteArray& data) const;
    void setScrnGroupLoopGen(int64_t scrnID, const std::vector<sSceneLoop>& vSceneLoop, QByteArray& data) const;
    void setStartOpenLoopDataGen(int64_t scrnID, int64_t loopID, bool open, QByteArray& data) const;
    void deleteSceneLoopDataGen(int64_t loopID, QByteArray& data) const;

    // OSD captions and background pictures.
    void getScrnOSDListDataGen(int64_t scrnID, QByteArray& data) const;
    // Second builder for the code of getScrnOSDListDataGen(): CSender uses that one when it waits
    // for the answer and this one when it does not.
    void getScrnOSDListInfoGen(int64_t scrnID, QByteArray& data) const;
    void getScrnCurOSDEnableIdGen(int64_t scrnID, QByteArray& data) const;
    void getScrnOSDDataGen(int64_t osdID, QByteArray& data) const;
    // `scrnOSD` is never null.
    void setScrnOSDDataGen(const sOSDParam* scrnOSD, QByteArray& data) const;
    void setScrnOSDEnableDataGen(int64_t scrnID, bool enable, QByteArray& data) const;
    void applayScrnOSDDataGen(int64_t scrnID, int64_t osdID, QByteArray& data) const;
    void deleteScrnOSDDataGen(int64_t scrnID, int64_t osdID, QByteArray& data) const;
    void getScrnBackPictureDataGen(int64_t scrnID, QByteArray& data) const;
    // The parsed answer is 0 when the manager holds the picture and 1 when it does not, so for
    // this request a 1 is an answer and no failure.
    void querySameScrnBackPictureDataGen(const sQuerySameScrnPicInfo& queryInfo, QByteArray& data) const;
    void uploadScrnBackPictureDataGen(int64_t scrnID, const sPicInfo& picInfo, QByteArray& data) const;
    // Takes no wall: the picture is named by its file name and md5 alone.
    void deleteScrnBackPictureDataGen(const std::string& fileName, const std::string& md5, QByteArray& data) const;
    void setScrnCurBackPicDataGen(int64_t scrnID, const std::string& fileName, const std::string& md5, QByteArray& data) const;
    void setScrnBackPicShowTypeDataGen(int64_t scrnID, const std::vector<sBackPicShowType>& vBkPicShowType, QByteArray& data) const;
    void setScrnBackPicEnableDataGen(int64_t scrnID, bool enable, QByteArray& data) const;
    void getScrnBackPicEnableDataGen(int64_t scrnID, QByteArray& data) const;
    void getScrnCurBackPicDataGen(int64_t scrnID, QByteArray& data) const;

    // The window object (thirteen keys) shared by 1522 and the presets of 1506.
    static QJsonObject windowObject(const sScrnWndInfo& wnd);
    // One split line: "direction", "pos" (1530 and 1506).
    static QJsonObject splitLineObject(const sCusSplitLine& line);
};
