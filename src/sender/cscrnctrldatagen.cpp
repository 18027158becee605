/*
 * Builds the JSON bodies of the requests about walls, their windows, split lines, presets, loops,
 * OSD captions and background pictures. A request method puts its arguments under the protocol's
 * keys and hands the body, with the request's code, to generateProtocolData, which is given the
 * caller's byte array for the result. Ids, texts and packed colours pass through idValue,
 * textValue and colourValue, so their form on the wire is settled in one place; other fields go in
 * as they are. Window, split line and loop objects come from shared helpers, so the requests that
 * carry them agree on their keys. Bodies are built from the arguments alone, so these methods need
 * no order among themselves.
 */
#include "cscrnctrldatagen.h"

namespace {

// The common start of bodies that name a wall: callers send it as it is or insert further keys
// into the returned object. Inserting "scrnID" again would replace the wall, since a QJsonObject
// holds one value per key.
QJsonObject scrnOnly(int64_t scrnID)
{
    // The conversion helpers are named through CDataGenBase because this is a free function; the
    // member functions below call them unqualified.
    return QJsonObject{{QStringLiteral("scrnID"), CDataGenBase::idValue(scrnID)}};
}

// One loop as the save requests carry it. The presets are sent as bare ids, not as objects with a
// name or windows.
QJsonObject sceneLoopObject(const sSceneLoop& loop)
{
    // Order and repeats are kept: a loop over presets 5, 6, 5 gives an array of three entries in
    // that order. A loop without presets still has its "scene" key, with an empty array.
    QJsonArray scenes;
    for (const qint64 sceneID : loop.vSceneID)
        scenes.append(CDataGenBase::idValue(sceneID));
    return QJsonObject{
        {QStringLiteral("loopID"), CDataGenBase::idValue(loop.loopID)},
        {QStringLiteral("name"), CDataGenBase::textValue(loop.name)},
        {QStringLiteral("speed"), loop.speed},
        {QStringLiteral("scene"), scenes},
    };
}

// The body of both loop save methods, getSetScrnLoop and setScrnGroupLoopGen, so that a changed
// key reaches the two together.
QJsonObject sceneLoopBody(int64_t scrnID, const std::vector<sSceneLoop>& loops)
{
    // The array holds just the loops passed in. With an empty vector the request still goes out,
    // with "sceneLoop" as an empty array rather than a missing key.
    QJsonArray list;
    for (const sSceneLoop& loop : loops)
        list.append(sceneLoopObject(loop));
    // The wall stands once, beside the list; the loop objects do not repeat it.
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("sceneLoop"), list);
    return body;
}

} // namespace

// Used for a window being created and for the windows stored in a preset, so a key added or
// renamed here changes both requests. The wall is left out: createScrnWndDataGen adds it to the
// same object, while saveSceneDataGen names it once for all its windows.
QJsonObject CScrnCtrlDataGen::windowObject(const sScrnWndInfo& wnd)
{
    // The position is flattened into x, y, w and h beside the other keys. Values without a helper
    // take their JSON type from the field's C++ type, so turning an int field into a bool would
    // send true or false where a number went before.
    return QJsonObject{
        {QStringLiteral("wndID"), idValue(wnd.wndID)},
        {QStringLiteral("signalID"), idValue(wnd.signalID)},
        {QStringLiteral("x"), wnd.position.x},
        {QStringLiteral("y"), wnd.position.y},
        {QStringLiteral("w"), wnd.position.w},
        {QStringLiteral("h"), wnd.position.h},
        {QStringLiteral("index"), wnd.index},
        {QStringLiteral("layer"), wnd.wndLayer},
        {QStringLiteral("isLocked"), wnd.bLocked},
        {QStringLiteral("keepRatio"), wnd.keepRatio},
        {QStringLiteral("isAudioOutput"), wnd.isAudioOutput},
        {QStringLiteral("isSvep"), wnd.isSvep},
        {QStringLiteral("contrastLine"), wnd.contrastLine},
    };
}

// Shared by the split line request and the preset save, which both put these objects in an array
// under "splitLine". The line names no wall; the enclosing body does.
QJsonObject CScrnCtrlDataGen::splitLineObject(const sCusSplitLine& line)
{
    return QJsonObject{
        {QStringLiteral("direction"), line.direction},
        {QStringLiteral("pos"), line.pos},
    };
}

// ---------------------------------------------------------------------------
// Screen groups, layouts, outputs

void CScrnCtrlDataGen::getScrnListDataGen(int64_t userID, QByteArray& data) const
{
    // Asked by user, not by wall. The body equals that of getScrnBasicListDataGen, so the request
    // code alone tells the two lists apart.
    generateProtocolData(host_get_scrnlist, 0, QJsonObject{{QStringLiteral("userID"), idValue(userID)}}, data);
}

void CScrnCtrlDataGen::getScrnBasicListDataGen(int64_t userID, QByteArray& data) const
{
    generateProtocolData(host_scrn_basic_list, 0, QJsonObject{{QStringLiteral("userID"), idValue(userID)}}, data);
}

void CScrnCtrlDataGen::getOneScrnDataGen(int64_t userID, int64_t scrnID, QByteArray& data) const
{
    // Both ids are int64_t, so swapped arguments compile without a warning and would ask for
    // another wall under another user.
    const QJsonObject body{{QStringLiteral("userID"), idValue(userID)}, {QStringLiteral("scrnID"), idValue(scrnID)}};
    generateProtocolData(host_get_onescrn, 0, body, data);
}

void CScrnCtrlDataGen::getScrnLayoutDataGen(int64_t userID, QByteArray& data) const
{
    generateProtocolData(host_get_scrnlayout, 0, QJsonObject{{QStringLiteral("userID"), idValue(userID)}}, data);
}

// Uses the same request code as getScrnLayoutDataGen but names no user. The two differ in the body
// alone, so the code of a request does not tell which of them built it.
void CScrnCtrlDataGen::getAllScrnLayoutInfoGen(QByteArray& data) const
{
    // An empty object is passed, not a null value: the request still has a body, with no keys in
    // it.
    generateProtocolData(host_get_scrnlayout, 0, QJsonObject(), data);
}

void CScrnCtrlDataGen::getOneScrnDecoderInfoDataGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_onescrndecoder, 0, scrnOnly(scrnID), data);
}

// Forwards to getOneScrnDecoderInfoDataGen so that the two cannot drift apart; a change to the
// body or code belongs there.
void CScrnCtrlDataGen::getSingleScrnDecoderInfoGen(int64_t scrnID, QByteArray& data) const
{
    getOneScrnDecoderInfoDataGen(scrnID, data); // the same request, sent without waiting
}

void CScrnCtrlDataGen::getSingleScrnOutputInfoGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_singleScrn_outputInfo, 0, scrnOnly(scrnID), data);
}

// One request serves for creating a wall and for saving an existing one; no key states which is
// meant, and scrnID is passed on as it stands in the layout.
void CScrnCtrlDataGen::createSaveScrnDataGen(const sScrnLayoutInfo& info, QByteArray& data) const
{
    // One object per channel, in the order of the vector. Nothing is sorted or checked against
    // rowCount and colCount here, so the caller has to supply a matching set.
    QJsonArray channels;
    for (const sChannelInfo& channel : info.vChannelInfo) {
        // The rectangle is sent as stored: fractions of a wall pixel stay.
        channels.append(QJsonObject{
            {QStringLiteral("index"), channel.index},
            {QStringLiteral("decoderID"), idValue(channel.decoderID)},
            {QStringLiteral("decoderIP"), textValue(channel.decoderIP)},
            {QStringLiteral("x"), double(channel.x)},
            {QStringLiteral("y"), double(channel.y)},
            {QStringLiteral("w"), double(channel.w)},
            {QStringLiteral("h"), double(channel.h)},
        });
    }
    // The manager takes the frame rate in hundredths of a hertz; a plain
    // 32-bit product (wrapping, never undefined) as the protocol has it.
    const int frameRateCentiHz = int(quint32(info.frameRate) * 100u);
    // A frameRate of 60 travels as 6000. The product wraps modulo 2^32: 42949673 times 100 is
    // 4294967300, which leaves 4. Apart from that factor and the colour and text conversions, the
    // layout's values go in unscaled.
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(info.scrnID)},
        {QStringLiteral("scrnName"), textValue(info.scrnName)},
        {QStringLiteral("scrnType"), info.scrnType},
        {QStringLiteral("scrnWidth"), info.scrnWidth},
        {QStringLiteral("scrnHeight"), info.scrnHeight},
        {QStringLiteral("rowCount"), info.rowCount},
        {QStringLiteral("colCount"), info.colCount},
        {QStringLiteral("horiSpace"), info.horiSpace},
        {QStringLiteral("vertSpace"), info.vertSpace},
        {QStringLiteral("backColor"), colourValue(info.backColor)},
        {QStringLiteral("frameRate"), frameRateCentiHz},
        {QStringLiteral("channelInfo"), channels},
    };
    // The second argument is 0 here as in the other requests of this class.
    generateProtocolData(host_createSave_scrn, 0, body, data);
}

void CScrnCtrlDataGen::deleteScrnDataGen(int64_t userID, int64_t scrnID, QByteArray& data) const
{
    const QJsonObject body{{QStringLiteral("userID"), idValue(userID)}, {QStringLiteral("scrnID"), idValue(scrnID)}};
    generateProtocolData(host_delete_scrn, 0, body, data);
}

void CScrnCtrlDataGen::clearScrnDataGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_clear_scrn, 0, scrnOnly(scrnID), data);
}

// One request for showing the mark and for taking it away; "show" carries which, so the end of
// marking has to be sent too, with isStart false.
void CScrnCtrlDataGen::outputMarkDataGen(int64_t scrnID, bool isStart, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("show"), isStart);
    generateProtocolData(host_start_output_token, 0, body, data);
}

// Like outputMarkDataGen, one request both starts and stops, but the switch key is "start" here.
void CScrnCtrlDataGen::outputTestDataGen(int64_t scrnID, bool isStart, int color, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("start"), isStart);
    // The colour goes in as the plain int given, without the colourValue conversion used for a
    // wall's backColor. It is sent when stopping as well, so the caller passes some value even
    // then.
    body.insert(QStringLiteral("color"), color);
    generateProtocolData(host_start_output_test, 0, body, data);
}

// Addressed by devID, not by wall. The state is an int and reaches the body as a number, unlike
// the true or false of the other switches here.
void CScrnCtrlDataGen::SetBlackoutParamGen(int64_t devID, int blackout, QByteArray& data) const
{
    const QJsonObject body{{QStringLiteral("devID"), idValue(devID)}, {QStringLiteral("blackOut"), blackout}};
    generateProtocolData(host_set_black_out, 0, body, data);
}

// ---------------------------------------------------------------------------
// Windows and split lines

void CScrnCtrlDataGen::createScrnWndDataGen(int64_t scrnID, const sScrnWndInfo& scrnWndInfo, QByteArray& data) const
{
    // The window's keys stand beside "scrnID", not in a nested object.
    QJsonObject body = windowObject(scrnWndInfo);
    // windowObject has no "scrnID" of its own, so this adds a key and overwrites nothing.
    body.insert(QStringLiteral("scrnID"), idValue(scrnID));
    generateProtocolData(host_create_scrnwnd, 0, body, data);
}

void CScrnCtrlDataGen::deleteScrnWndDataGen(const sDeleteWndInfo& info, QByteArray& data) const
{
    // The wall goes with the window id, both taken from the one struct, so the caller must have
    // filled in both.
    const QJsonObject body{{QStringLiteral("scrnID"), idValue(info.scrnID)}, {QStringLiteral("wndID"), idValue(info.wndID)}};
    generateProtocolData(host_delete_scrnwnd, 0, body, data);
}

void CScrnCtrlDataGen::moveScrnWndDataGen(const sMoveWndInfo& info, QByteArray& data) const
{
    // The whole rectangle travels each time: a window that is only moved still sends w and h, so
    // the caller has to fill in its present size. A zero left in them would be sent as a size of
    // zero.
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(info.scrnID)},
        {QStringLiteral("wndID"), idValue(info.wndID)},
        {QStringLiteral("x"), info.postion.x},
        {QStringLiteral("y"), info.postion.y},
        {QStringLiteral("w"), info.postion.w},
        {QStringLiteral("h"), info.postion.h},
    };
    generateProtocolData(host_set_wndpos, 0, body, data);
}

void CScrnCtrlDataGen::setScrnWndLayerDataGen(int64_t scrnID, const std::vector<sWndLayer>& wndLayer, QByteArray& data) const
{
    // One entry per element, in the vector's order, with no check for a window listed twice or for
    // two windows on one layer. An empty vector sends an empty "wndLayer" array.
    QJsonArray layers;
    for (const sWndLayer& layer : wndLayer)
        layers.append(QJsonObject{{QStringLiteral("wndID"), idValue(layer.wndID)}, {QStringLiteral("layer"), layer.layer}});
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("wndLayer"), layers);
    generateProtocolData(host_set_wndlayer, 0, body, data);
}

// Identified by the window id alone; the keep-ratio, sweep and audio requests below name the wall
// as well.
void CScrnCtrlDataGen::setScrnWndLockDataGen(int64_t wndID, bool bLock, QByteArray& data) const
{
    const QJsonObject body{{QStringLiteral("wndID"), idValue(wndID)}, {QStringLiteral("isLocked"), bLock}};
    generateProtocolData(host_set_wndlock, 0, body, data);
}

void CScrnCtrlDataGen::replaceSignal(int64_t scrnID, int64_t wndID, int64_t signalID, QByteArray& data) const
{
    // Three ids of one type stand in a row in the signature (wall, window, signal), so a mistaken
    // order at the call is not caught by the compiler.
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(scrnID)},
        {QStringLiteral("wndID"), idValue(wndID)},
        {QStringLiteral("signalID"), idValue(signalID)},
    };
    generateProtocolData(host_replace_wnd_signal, 0, body, data);
}

void CScrnCtrlDataGen::SetScrnWndWHRatioLockDataGen(int64_t scrnID, int64_t wndID, bool bWHRatioLock, QByteArray& data) const
{
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(scrnID)},
        {QStringLiteral("wndID"), idValue(wndID)},
        {QStringLiteral("keepRatio"), bWHRatioLock},
    };
    generateProtocolData(host_set_wnd_keep_whRatio, 0, body, data);
}

void CScrnCtrlDataGen::SetVideoSvepDataGen(int64_t scrnID, int64_t wndID, bool isVideoSvep, bool contrastLine, QByteArray& data) const
{
    // Both switches go in the same request, so a caller that changes one must pass the present
    // value of the other, or it is sent as changed too.
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(scrnID)},
        {QStringLiteral("wndID"), idValue(wndID)},
        {QStringLiteral("isSvep"), isVideoSvep},
        {QStringLiteral("contrastLine"), contrastLine},
    };
    generateProtocolData(host_set_wnd_video_svep, 0, body, data);
}

// There is no on or off flag: the request names the window and nothing more.
void CScrnCtrlDataGen::SetAudioOutputDataGen(int64_t scrnID, int64_t wndID, QByteArray& data) const
{
    const QJsonObject body{{QStringLiteral("scrnID"), idValue(scrnID)}, {QStringLiteral("wndID"), idValue(wndID)}};
    generateProtocolData(host_set_wnd_audio_output, 0, body, data);
}

void CScrnCtrlDataGen::setScrnSplitLineDataGen(const sSplitLineInfo& info, QByteArray& data) const
{
    // `type` is not sent; the lines go in the order the caller put them
    // (horizontal ones first).
    QJsonArray lines;
    for (const sCusSplitLine& line : info.customLine)
        lines.append(splitLineObject(line));
    // The array is sent even when there are no lines, so an empty customLine gives an empty
    // "splitLine" and not a body without the key.
    QJsonObject body = scrnOnly(info.scrnID);
    body.insert(QStringLiteral("splitLine"), lines);
    generateProtocolData(host_set_scrnspliteline, 0, body, data);
}

// ---------------------------------------------------------------------------
// Presets, preset groups and loops

void CScrnCtrlDataGen::getScrnSceneListDataGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_scrn_scenelist, 0, scrnOnly(scrnID), data);
}

// Applies a stored preset by its id; none of its windows or lines are sent again.
void CScrnCtrlDataGen::openSceneDataGen(int64_t scrnID, int64_t sceneID, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("sceneID"), idValue(sceneID));
    generateProtocolData(host_apply_scrn_scene, 0, body, data);
}

// Sends the preset's full contents, windows and split lines included, not just what changed. A
// caller that alters one window must therefore pass the others along.
void CScrnCtrlDataGen::saveSceneDataGen(int64_t scrnID, const sScrnScene& scene, QByteArray& data) const
{
    // The vector's order is kept in the array, and a preset without windows sends an empty
    // "wndInfo".
    QJsonArray windows;
    for (const sScrnWndInfo& wnd : scene.vWndInfo)
        windows.append(windowObject(wnd));
    QJsonArray lines;
    for (const sCusSplitLine& line : scene.vSplitLine)
        lines.append(splitLineObject(line));
    // The body's wall is the scrnID argument; the objects in "wndInfo" do not carry one. Two flags
    // change name on the way: isSaveOsd becomes "saveOSD" and isSavePic becomes "saveBasemap".
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(scrnID)},
        {QStringLiteral("sceneID"), idValue(scene.sceneID)},
        {QStringLiteral("name"), textValue(scene.name)},
        {QStringLiteral("saveOSD"), scene.isSaveOsd},
        {QStringLiteral("saveBasemap"), scene.isSavePic},
        {QStringLiteral("wndInfo"), windows},
        {QStringLiteral("splitLine"), lines},
    };
    generateProtocolData(host_save_scrn_scene, 0, body, data);
}

void CScrnCtrlDataGen::deleteSceneDataGen(int64_t sceneID, QByteArray& data) const
{
    // No wall is named: preset ids are unique across walls.
    generateProtocolData(host_delete_scene, 0, QJsonObject{{QStringLiteral("sceneID"), idValue(sceneID)}}, data);
}

void CScrnCtrlDataGen::renameSceneDataGen(int64_t sceneID, std::string name, QByteArray& data) const
{
    // The new name and the id are all that travels, so renaming does not resend the preset's
    // windows as saveSceneDataGen would.
    const QJsonObject body{{QStringLiteral("sceneID"), idValue(sceneID)}, {QStringLiteral("name"), textValue(name)}};
    generateProtocolData(host_rename_scene, 0, body, data);
}

// Names the wall the group is for. createSceneGroupGen below sends the same request code without
// "scrnID", so the two are told apart by that key alone.
void CScrnCtrlDataGen::createSceneGroupDataGen(int64_t scrnID, int64_t groupID, const std::string& groupName, QByteArray& data) const
{
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(scrnID)},
        {QStringLiteral("groupID"), idValue(groupID)},
        {QStringLiteral("name"), textValue(groupName)},
    };
    generateProtocolData(host_create_scenegroup, 0, body, data);
}

void CScrnCtrlDataGen::createSceneGroupGen(int64_t groupID, const std::string& groupName, QByteArray& data) const
{
    // The wall key is left out altogether, not sent as 0.
    const QJsonObject body{{QStringLiteral("groupID"), idValue(groupID)}, {QStringLiteral("name"), textValue(groupName)}};
    generateProtocolData(host_create_scenegroup, 0, body, data);
}

void CScrnCtrlDataGen::deleteSceneGroupDataGen(int64_t groupID, QByteArray& data) const
{
    generateProtocolData(host_delete_scenegroup, 0, QJsonObject{{QStringLiteral("groupID"), idValue(groupID)}}, data);
}

void CScrnCtrlDataGen::renameSceneGroupDataGen(int64_t groupID, std::string name, QByteArray& data) const
{
    const QJsonObject body{{QStringLiteral("groupID"), idValue(groupID)}, {QStringLiteral("name"), textValue(name)}};
    generateProtocolData(host_rename_scenegroup, 0, body, data);
}

// The preset comes first in the signature and the group second, while the body lists them the
// other way round. QJsonObject keeps its keys sorted, so the order written here does not matter;
// the order of the arguments does, as both are int64_t.
void CScrnCtrlDataGen::addSceneToGroupDataGen(int64_t sceneID, int64_t groupID, QByteArray& data) const
{
    const QJsonObject body{{QStringLiteral("groupID"), idValue(groupID)}, {QStringLiteral("sceneID"), idValue(sceneID)}};
    generateProtocolData(host_add_scene2group, 0, body, data);
}

void CScrnCtrlDataGen::removeScenefromGroupDataGen(int64_t sceneID, int64_t groupID, QByteArray& data) const
{
    // The same two keys as in addSceneToGroupDataGen; the request code alone makes it a removal.
    const QJsonObject body{{QStringLiteral("groupID"), idValue(groupID)}, {QStringLiteral("sceneID"), idValue(sceneID)}};
    generateProtocolData(host_remove_scene2group, 0, body, data);
}

void CScrnCtrlDataGen::getScrnLoopDataGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_scrn_looplist, 0, scrnOnly(scrnID), data);
}

void CScrnCtrlDataGen::getSetScrnLoop(int64_t scrnID, const std::vector<sSceneLoop>& vLoop, QByteArray& data) const
{
    // Same code and body as setScrnGroupLoopGen for the same arguments; only the method names
    // differ.
    generateProtocolData(host_set_scrnLoop, 0, sceneLoopBody(scrnID, vLoop), data);
}

void CScrnCtrlDataGen::setScrnGroupLoopGen(int64_t scrnID, const std::vector<sSceneLoop>& vSceneLoop, QByteArray& data) const
{
    generateProtocolData(host_set_scrnLoop, 0, sceneLoopBody(scrnID, vSceneLoop), data);
}

// A single request code starts and stops a loop, with "open" telling which. The loop is named by
// id, so its presets and speed are not sent.
void CScrnCtrlDataGen::setStartOpenLoopDataGen(int64_t scrnID, int64_t loopID, bool open, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("loopID"), idValue(loopID));
    body.insert(QStringLiteral("open"), open);
    generateProtocolData(host_start_close_loop, 0, body, data);
}

void CScrnCtrlDataGen::deleteSceneLoopDataGen(int64_t loopID, QByteArray& data) const
{
    generateProtocolData(host_delete_sceneloop, 0, QJsonObject{{QStringLiteral("loopID"), idValue(loopID)}}, data);
}

// ---------------------------------------------------------------------------
// OSD captions and background pictures

void CScrnCtrlDataGen::getScrnOSDListDataGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_scrnosdlist, 0, scrnOnly(scrnID), data);
}

void CScrnCtrlDataGen::getScrnOSDListInfoGen(int64_t scrnID, QByteArray& data) const
{
    getScrnOSDListDataGen(scrnID, data); // the same request, sent without waiting
}

// Asks which caption the wall uses, not for the captions themselves: getScrnOSDListDataGen asks
// for the list and getScrnOSDDataGen for one caption.
void CScrnCtrlDataGen::getScrnCurOSDEnableIdGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_curscrn_osd_usedInfo, 0, scrnOnly(scrnID), data);
}

// The caption id alone identifies it here, whereas applying or deleting a caption also names the
// wall.
void CScrnCtrlDataGen::getScrnOSDDataGen(int64_t osdID, QByteArray& data) const
{
    generateProtocolData(host_get_scrnosd, 0, QJsonObject{{QStringLiteral("osdID"), idValue(osdID)}}, data);
}

void CScrnCtrlDataGen::setScrnOSDDataGen(const sOSDParam* scrnOSD, QByteArray& data) const
{
    // The pointer is dereferenced without a check, so it must not be null.
    const sOSDParam& osd = *scrnOSD;
    // Every key travels whatever backType says; signalID belongs to the
    // signal caption (3013) and is not sent here.
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(osd.scrnID)},
        {QStringLiteral("osdID"), idValue(osd.osdID)},
        {QStringLiteral("enable"), osd.enable},
        {QStringLiteral("osdName"), textValue(osd.osdName)},
        {QStringLiteral("content"), textValue(osd.content)},
        {QStringLiteral("fontType"), textValue(osd.fontType)},
        {QStringLiteral("fontSize"), osd.fontSize},
        {QStringLiteral("alignType"), osd.alignType},
        {QStringLiteral("bBold"), osd.bBold},
        {QStringLiteral("bItalic"), osd.bItalic},
        {QStringLiteral("fontColor"), colourValue(osd.fontColor)},
        {QStringLiteral("backColor"), colourValue(osd.backColor)},
        {QStringLiteral("alpha"), osd.alpha},
        {QStringLiteral("backType"), osd.backType},
        {QStringLiteral("backScroll"), osd.backScroll},
        {QStringLiteral("bAnimate"), osd.bAnimate},
        {QStringLiteral("direction"), osd.direction},
        {QStringLiteral("speed"), osd.speed},
        {QStringLiteral("x"), osd.x},
        {QStringLiteral("y"), osd.y},
        {QStringLiteral("w"), osd.w},
        {QStringLiteral("h"), osd.h},
        {QStringLiteral("backPicName"), textValue(osd.backPicName)},
        {QStringLiteral("backPicMD5"), textValue(osd.backPicMD5)},
        {QStringLiteral("backPicFormat"), osd.backPicFormat},
        {QStringLiteral("backPicWidth"), osd.backPicWidth},
        {QStringLiteral("backPicHeight"), osd.backPicHeight},
        {QStringLiteral("osdPicMD5"), textValue(osd.osdPicMD5)},
    };
    // Pictures are referred to by name, MD5, format and size; their bytes are not part of this
    // body.
    generateProtocolData(host_set_scrnosd, 0, body, data);
}

// The switch for the wall's captions as a whole: no osdID is sent. The "enable" inside
// setScrnOSDDataGen belongs to a single caption.
void CScrnCtrlDataGen::setScrnOSDEnableDataGen(int64_t scrnID, bool enable, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("enable"), enable);
    generateProtocolData(host_set_scrnosdenable, 0, body, data);
}

// Picks a caption by id for the wall; its text and look are not sent. The body has the same keys
// as deleteScrnOSDDataGen, so the request code alone keeps applying and deleting apart.
void CScrnCtrlDataGen::applayScrnOSDDataGen(int64_t scrnID, int64_t osdID, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("osdID"), idValue(osdID));
    generateProtocolData(host_applay_scrnosd, 0, body, data);
}

void CScrnCtrlDataGen::deleteScrnOSDDataGen(int64_t scrnID, int64_t osdID, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("osdID"), idValue(osdID));
    generateProtocolData(host_delete_scrnosd, 0, body, data);
}

void CScrnCtrlDataGen::getScrnBackPictureDataGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_scrnbackpic, 0, scrnOnly(scrnID), data);
}

void CScrnCtrlDataGen::querySameScrnBackPictureDataGen(const sQuerySameScrnPicInfo& queryInfo, QByteArray& data) const
{
    // A picture is matched by name and MD5. The struct's field is MD5 but the key is "md5"; JSON
    // keys are case-sensitive, so the spelling must stay as written.
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(queryInfo.scrnID)},
        {QStringLiteral("fileName"), textValue(queryInfo.fileName)},
        {QStringLiteral("md5"), textValue(queryInfo.MD5)},
    };
    generateProtocolData(host_query_samepic, 0, body, data);
}

void CScrnCtrlDataGen::uploadScrnBackPictureDataGen(int64_t scrnID, const sPicInfo& picInfo, QByteArray& data) const
{
    // The picture's bytes follow as picture packets; picBuf is never sent here.
    const QJsonObject body{
        {QStringLiteral("scrnID"), idValue(scrnID)},
        {QStringLiteral("fileName"), textValue(picInfo.fileName)},
        {QStringLiteral("md5"), textValue(picInfo.md5)},
        {QStringLiteral("format"), picInfo.format},
        {QStringLiteral("width"), picInfo.srcWidth},
        {QStringLiteral("height"), picInfo.srcHeight},
        {QStringLiteral("showType"), picInfo.showType},
    };
    generateProtocolData(host_upload_scrnbackpic, 0, body, data);
}

void CScrnCtrlDataGen::deleteScrnBackPictureDataGen(const std::string& fileName, const std::string& md5, QByteArray& data) const
{
    // No wall is given, so the picture is identified by file name and MD5 together. Both are
    // std::string, and swapping them at the call would compile.
    const QJsonObject body{{QStringLiteral("fileName"), textValue(fileName)}, {QStringLiteral("md5"), textValue(md5)}};
    generateProtocolData(host_delete_scrnbackpic, 0, body, data);
}

void CScrnCtrlDataGen::setScrnCurBackPicDataGen(int64_t scrnID, const std::string& fileName, const std::string& md5, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("fileName"), textValue(fileName));
    // The key is "MD5" in this request and in the show type request, but "md5" in the query,
    // upload and delete requests, so this line cannot be copied between them unchanged.
    body.insert(QStringLiteral("MD5"), textValue(md5));
    generateProtocolData(host_set_scrnbackpic, 0, body, data);
}

void CScrnCtrlDataGen::setScrnBackPicShowTypeDataGen(int64_t scrnID, const std::vector<sBackPicShowType>& vBkPicShowType, QByteArray& data) const
{
    // One request can carry several pictures of the wall, each entry with its own show type. An
    // empty vector sends an empty "picShowType".
    QJsonArray types;
    for (const sBackPicShowType& type : vBkPicShowType) {
        types.append(QJsonObject{
            {QStringLiteral("MD5"), textValue(type.MD5)},
            {QStringLiteral("fileName"), textValue(type.fileName)},
            {QStringLiteral("showType"), type.showType},
        });
    }
    QJsonObject body = scrnOnly(scrnID);
    body.insert(QStringLiteral("picShowType"), types);
    generateProtocolData(host_set_backpic_showtype, 0, body, data);
}

void CScrnCtrlDataGen::setScrnBackPicEnableDataGen(int64_t scrnID, bool enable, QByteArray& data) const
{
    QJsonObject body = scrnOnly(scrnID);
    // The key is "backEnable", not the "enable" of the caption switch in setScrnOSDEnableDataGen.
    body.insert(QStringLiteral("backEnable"), enable);
    generateProtocolData(host_set_scrnbackpic_enable, 0, body, data);
}

// Asks only whether the background is switched on, the state setScrnBackPicEnableDataGen sets.
// Which picture is current is a separate request, getScrnCurBackPicDataGen, so a page that shows
// both needs both.
void CScrnCtrlDataGen::getScrnBackPicEnableDataGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_curscrn_curbgpic_enable, 0, scrnOnly(scrnID), data);
}

void CScrnCtrlDataGen::getScrnCurBackPicDataGen(int64_t scrnID, QByteArray& data) const
{
    generateProtocolData(host_get_curscrn_curbgpic, 0, scrnOnly(scrnID), data);
}
