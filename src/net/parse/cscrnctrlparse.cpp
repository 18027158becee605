/*
 * Turns replies about the screen wall into typed records and reports them to whoever waits or
 * observes. parseData picks a handler by command type. Most handlers give handleObjectReply or
 * handleArrayReply a lambda that fills the record from JSON through CJsonReader; getOneScrn,
 * createSaveScrn and querySameBgpic fetch the object themselves, because their outcome depends on
 * more than a plain decode. Windows and split lines are read by shared helpers, so screen groups
 * and presets treat them alike. The state written here is m_pGetScrnID, set by getCurBgpicEnable
 * for a later background picture reply.
 */
#include "cscrnctrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A template, so that the same code fills the line list of a screen group and that of a preset; it
// needs no more of List than push_back. Lines are appended in array order and the list is not
// cleared first, so callers pass in a fresh record.
template<class List>
void readSplitLines(const QJsonArray& array, List& lines)
{
    CJsonReader::forEachNonEmptyObject(array, [&lines](const QJsonObject& object) {
        const CJsonReader in(object);
        sCusSplitLine line;
        line.direction = in.integer("direction");
        line.pos = in.integer("pos");
        lines.push_back(line);
    });
}

// Appends windows in the order the manager sent them. That order carries no meaning of its own
// here: place and stacking are read from each window's own "index" and "layer" fields, so nothing
// is sorted.
template<class List>
void readWindows(const QJsonArray& array, List& windows)
{
    CJsonReader::forEachNonEmptyObject(array, [&windows](const QJsonObject& object) {
        sScrnWndInfo wndInfo;
        if (CScrnCtrlParse::getWndInfo(object, wndInfo) != 0)
            windows.push_back(wndInfo);
    });
}

// 11513: the manager's "status" of a create-or-save, as a result code.
int createSaveResult(const QJsonValue& status)
{
    // A status that is absent, null or text counts as success. createSaveScrn comes here only
    // after the reply's own result was 0, so a missing status adds nothing against it.
    if (!status.isDouble())
        return KORV_SUCCESS;
    // The fraction is cut off before comparing: 1.9 becomes 1 and reads as "exists already", 0.4
    // and -0.4 become zero and read as success. The value stays a double, so a huge number such as
    // 1e20 simply matches neither case and needs no conversion to int that could overflow.
    const double number = std::trunc(status.toDouble());
    if (number == 0.0)
        return KORV_SUCCESS;
    if (number == 1.0)
        return KORV_ERR_ITEM_EXIST;
    // Whatever is neither 0 nor 1 after truncation ends here, negative numbers included: 2 and -1
    // both give KORV_FAILED.
    return KORV_FAILED;
}

} // namespace

// The return value is 1 for every command, known or not, and the handlers' own results are
// dropped. A caller therefore learns nothing about a failed decode from it; outcomes travel
// through the notifications that the handlers send. A new reply type needs a case here, either
// with its own handler or in the result-only group.
int CScrnCtrlParse::parseData(const sCmdPack& pack)
{
    switch (pack.cmdType) {
    // Both list commands share one handler, which looks at cmdType again to answer under the right
    // command.
    case server_send2host_scrnlist:
    case server_send2host_scrn_basic_list:
        getScrnList(pack);
        break;
    case server_send2host_onescrn:
        getOneScrn(pack);
        break;
    case server_send2host_create_scrnwnd:
        createScrnWnd(pack);
        break;
    case server_send2host_get_scrnlayout:
        getAllScrnLayoutInfo(pack);
        break;
    case server_send2host_get_onescrndecoder:
        getSingleScrnDecoder(pack);
        break;
    case server_send2host_get_singleScrn_outputInfo:
        getSingleScrnOutputInfo(pack);
        break;
    case server_send2host_createSave_screen:
        createSaveScrn(pack);
        break;
    case server_send2host_scrn_scenelist:
        getScrnSceneList(pack);
        break;
    case server_send2host_scrn_looplist:
        getScrnSceneLoopList(pack);
        break;
    case server_send2host_update_loop_scene:
        updateLoopScene(pack);
        break;
    case server_send2host_get_screenosd:
        getCurScrnOSD(pack);
        break;
    case server_send2host_get_scrnosdlist:
        getOSDList(pack);
        break;
    case server_send2host_get_curscrn_osd_usedInfo:
        getCurOSDIdEnable(pack);
        break;
    case server_send2host_get_scrnbackpic:
        getScrnBackPicList(pack);
        break;
    case server_send2host_get_curscrn_curbgpic_enable:
        getCurBgpicEnable(pack);
        break;
    case server_send2host_get_curscrn_curbgpic:
        getCurBgpic(pack);
        break;
    case server_send2host_query_samepic:
        querySameBgpic(pack);
        break;
    // Result-only replies.
    case server_send2host_delete_screen:
    case server_send2host_clear_screen:
    case server_send2host_start_output_test:
    case server_send2host_start_output_token:
    case server_send2host_set_wnd_keep_whRatio:
    case server_send2host_set_black_out:
    case server_send2host_apply_scene:
    case server_send2host_save_scene:
    case server_send2host_add_scrnscene2group:
    case server_send2host_delete_scene:
    case server_send2host_delete_scenegroup:
    case server_send2host_rename_scene:
    case server_send2host_rename_scenegroup:
    case server_send2host_create_scrnscenegroup:
    case server_send2host_set_scrnloop:
    case server_send2host_remove_scene2group:
    case server_send2host_start_close_loop:
    case server_send2host_delete_screenosd:
    case server_send2host_set_screenosd:
    case server_send2host_applay_scrnosd:
    case server_send2host_set_scrnosdenable:
    case server_send2host_upload_scrnbackpic:
    case server_send2host_delete_scrnbackpic:
    case server_send2host_set_scrnbackpic:
    case server_send2host_set_backpic_showtype:
    case server_send2host_set_scrnbackpic_enable:
        // These replies are handled for their result alone, so no record is decoded. A command
        // whose body starts to matter has to leave this group and get a handler of its own.
        handleResultOnly(pack);
        break;
    default:
        // Among them, on purpose: 11509, 11523, 11530, 11550, 11555 and the
        // replies to 1524-1526, which no operation waits for.
        break;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Screen groups, windows, layouts and outputs
// ---------------------------------------------------------------------------

int CScrnCtrlParse::getOneScrn(const QJsonObject& object, sScrnInfo& scrnInfo)
{
    // On an empty object the caller's record stays exactly as it was; the handler for a single
    // screen group turns the -1 into an unreadable reply.
    if (object.isEmpty())
        return -1;
    const CJsonReader in(object);
    scrnInfo.scrnID = in.id("scrnID");
    scrnInfo.name = in.text("name");
    scrnInfo.width = in.integer("width");
    scrnInfo.height = in.integer("height");
    scrnInfo.horiSpace = in.integer("horiSpace");
    scrnInfo.vertSpace = in.integer("vertSpace");
    scrnInfo.rights = in.integer("rights");
    scrnInfo.bgPicEnable = in.boolean("bgPicEnable");
    scrnInfo.osdEnable = in.boolean("osdEnable");
    scrnInfo.curOSDID = in.id("curOSDID");
    scrnInfo.loopID = in.id("loopID");
    // Both helpers append, so scrnInfo must arrive with empty lists; decoding twice into the same
    // record would double its lines and windows.
    readSplitLines(in.array("splitLine"), scrnInfo.vLineInfo);
    readWindows(in.array("wndInfo"), scrnInfo.vScrnWndInfo);
    return 1;
}

// Shared by the windows of a screen group and those of a preset, so a field added here shows up in
// both. An empty object leaves wndInfo untouched. Two JSON keys differ from their fields: "layer"
// fills wndLayer and "isLocked" fills bLocked.
int CScrnCtrlParse::getWndInfo(const QJsonObject& object, sScrnWndInfo& wndInfo)
{
    if (object.isEmpty())
        return -1;
    const CJsonReader in(object);
    wndInfo.wndID = in.id("wndID");
    wndInfo.signalID = in.id("signalID");
    wndInfo.position.x = in.integer("x");
    wndInfo.position.y = in.integer("y");
    wndInfo.position.w = in.integer("w");
    wndInfo.position.h = in.integer("h");
    wndInfo.index = in.integer("index");
    wndInfo.wndLayer = in.integer("layer");
    wndInfo.bLocked = in.boolean("isLocked");
    wndInfo.keepRatio = in.boolean("keepRatio");
    wndInfo.isAudioOutput = in.boolean("isAudioOutput");
    wndInfo.isSvep = in.boolean("isSvep");
    wndInfo.contrastLine = in.boolean("contrastLine");
    return 1;
}

// Serves the full and the basic list with one decode step, so both give the same record type.
// Fields that a basic entry lacks go through the same reader calls as in a full one.
int CScrnCtrlParse::getScrnList(const sCmdPack& pack)
{
    // An empty array is a real answer (the user sees no screen group);
    // entries without a valid screen id are not.
    auto decode = [](const QJsonArray& data, sScrnInfoList& list) {
        // readKeyedList gets a label, the source array, the target list, a reader for one entry
        // and a function that returns its key. The key is what an entry is judged by, so it must
        // return the id that the reader has just filled in.
        return CJsonReader::readKeyedList("screen groups", data, list.vScrnInfo,
            [](const QJsonObject& object, sScrnInfo& scrnInfo) { getOneScrn(object, scrnInfo); },
            [](const sScrnInfo& scrnInfo) { return scrnInfo.scrnID; });
    };
    // The command is a template argument and so must be known at compile time; pack.cmdType cannot
    // be passed on directly, hence one call for each command. Answering under the wrong one would
    // report the reply as that of the other request.
    if (pack.cmdType == server_send2host_scrn_basic_list)
        return handleArrayReply<server_send2host_scrn_basic_list>(pack, decode);
    return handleArrayReply<server_send2host_scrnlist>(pack, decode);
}

// Three outcomes are kept apart: no object can be obtained (-1, nothing sent from here), the
// manager reports an error (failure sent, 1), or there is a body to decode (record sent, 1). So 1
// means that the reply was dealt with, not that it succeeded.
int CScrnCtrlParse::getOneScrn(const sCmdPack& pack)
{
    QJsonObject data;
    int res = -1;
    if (!getObject(pack, data, res))
        return -1;
    if (res != 0) {
        notifyFailure(server_send2host_onescrn, res);
        return 1;
    }
    // An empty screen object, one without a valid screen id, or one whose
    // windows or split lines hold another type than a list (null or absent,
    // there are none), still goes out, as a default record with -1, so that a
    // caller waiting for the group learns that it got nothing; observers keep
    // what they have (the wall keeps its windows).
    sScrnInfo scrnInfo;
    // The decode has to stand between beginDecode and finishDecode. The flag called decoded covers
    // just the empty object and the screen id; a "wndInfo" or "splitLine" of the wrong type does
    // not show in it, so the answer of finishDecode decides, not decoded itself.
    beginDecode();
    const bool decoded = getOneScrn(data, scrnInfo) > 0 && scrnInfo.scrnID > 0;
    const bool readable = finishDecode(server_send2host_onescrn, decoded);
    // Wipes fields that were read before the record was found unreadable. With a name and a width
    // but screen id 0, for instance, decoded is false and without this reset the half-filled
    // record would go out next to KORV_FAILED.
    if (!readable)
        scrnInfo = sScrnInfo();
    notifyRecord<server_send2host_onescrn>(scrnInfo, readable ? KORV_SUCCESS : KORV_FAILED);
    return 1;
}

int CScrnCtrlParse::createScrnWnd(const sCmdPack& pack)
{
    // Readable when "data" is an object whose audio address, if present, is
    // text; an empty object gives an empty address. An unreadable body hands
    // on no record, but the window was opened as the manager's result says,
    // so the waiting request still gets that result.
    return handleObjectReply<server_send2host_create_scrnwnd>(
        pack,
        [](const QJsonObject& data, sCreateScrnWnd& record) {
            // The raw value is tested because its type matters here. An absent key is accepted,
            // but JSON null is neither undefined nor a string, so it makes the body unreadable,
            // just as a number does.
            const QJsonValue url = data.value(QStringLiteral("streamAudioURL"));
            if (!url.isUndefined() && !url.isString())
                return false;
            record.streamAudioURL = CJsonReader(data).text("streamAudioURL");
            return true;
        },
        0);
}

// Builds one record per screen group, keyed by its screen id, with the channels nested inside.
// Whole-number sizes describe the wall, while the channel rectangles are real numbers, so the two
// must not be read with the same call.
int CScrnCtrlParse::getAllScrnLayoutInfo(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_get_scrnlayout>(pack, [](const QJsonArray& data, sScrnLayoutInfoList& list) {
        return CJsonReader::readKeyedList("11532 layouts", data, list.vScrnLayoutInfoList,
                                          [](const QJsonObject& object, sScrnLayoutInfo& layout) {
            const CJsonReader in(object);
            layout.scrnID = in.id("scrnID");
            layout.scrnName = in.text("scrnName");
            layout.scrnWidth = in.integer("scrnWidth");
            layout.scrnHeight = in.integer("scrnHeight");
            layout.rowCount = in.integer("rowCount");
            layout.colCount = in.integer("colCount");
            layout.horiSpace = in.integer("horiSpace");
            layout.vertSpace = in.integer("vertSpace");
            layout.scrnType = in.integer("scrnType");
            layout.backColor = in.colour("backColor");
            // Sent in hundredths of a hertz; int division truncates toward zero.
            layout.frameRate = in.integer("frameRate") / 100;
            // Channels are appended as they come and their decoder ids are not checked here. Only
            // the layout's own screen id serves as key.
            CJsonReader::forEachObject(in.array("channelInfo"), [&layout](const QJsonObject& channelObject) {
                const CJsonReader channelIn(channelObject);
                sChannelInfo channel;
                channel.decoderID = channelIn.id("decoderID");
                channel.decoderIP = channelIn.text("decoderIP");
                channel.index = channelIn.integer("index");
                // Real numbers: request 1513 sends fractional rectangles, and
                // reading them back as integers would wreck the layout.
                channel.x = channelIn.real("x");
                channel.y = channelIn.real("y");
                channel.w = channelIn.real("w");
                channel.h = channelIn.real("h");
                layout.vChannelInfo.push_back(channel);
            });
        }, [](const sScrnLayoutInfo& layout) { return layout.scrnID; });
    });
}

// Fills a plain list without a key: each entry handed to the lambda is appended, whatever its id,
// and repeated ids stay. The lambda returns nothing, so it never rejects a reply itself.
int CScrnCtrlParse::getSingleScrnDecoder(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_get_onescrndecoder>(pack, [](const QJsonArray& data, sSingleScrnNodeInfoList& list) {
        CJsonReader::forEachNonEmptyObject(data, [&list](const QJsonObject& object) {
            const CJsonReader in(object);
            // An entry is split over two child objects, one for the device and one for its output
            // settings. Reading a field from the wrong reader would look for the key in the wrong
            // object.
            const CJsonReader device(in.child("deviceInfo"));
            const CJsonReader advance(in.child("advanceInfo"));
            sSingleScrnNodeInfo node;
            // The node id stands inside "deviceInfo", where every other
            // device field and the binding reply 13022 keep it.
            node.deviceInfo.id = device.id("id");
            node.deviceInfo.name = device.text("name");
            node.deviceInfo.ip = device.text("ip");
            node.deviceInfo.model = device.integer("model");
            node.deviceInfo.mask = device.text("mask");
            node.deviceInfo.getway = device.text("getway");
            node.deviceInfo.macAddr = device.text("macAddr");
            node.deviceInfo.mainVersion = device.integer("mainVersion");
            node.deviceInfo.majorVersion = device.integer("majorVersion");
            node.deviceInfo.minorVersion = device.integer("minorVersion");
            node.advanceInfo.outputWidth = advance.integer("outputWidth");
            node.advanceInfo.outputHeight = advance.integer("outputHeight");
            // Read as a whole number and then widened to float, unlike the output reply, which
            // reads its frame rate as a real number.
            node.advanceInfo.frameRate = float(advance.integer("frameRate"));
            // The manager sends a number here, not a boolean: 0 is off and any other value is on.
            node.advanceInfo.usbEnable = advance.integer("usbEnable") != 0;
            node.advanceInfo.deviceMode = advance.integer("deviceMode");
            node.advanceInfo.audioOutput = advance.integer("audioOutput");
            list.vSingleScrnNodeInfoList.push_back(node);
        });
    });
}

// One object with a screen id and a list of outputs. Neither the screen id nor the decoder ids are
// checked here, so a receiver has to look at them before using them as keys.
int CScrnCtrlParse::getSingleScrnOutputInfo(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_singleScrn_outputInfo>(pack, [](const QJsonObject& data, sSingleScrnOutputInfo& record) {
        const CJsonReader in(data);
        record.scrnID = in.id("scrnID");
        CJsonReader::forEachObject(in.array("outputInfo"), [&record](const QJsonObject& object) {
            // Each output carries its own decoder and frame rate.
            const CJsonReader outputIn(object);
            sOutputInfo output;
            output.decoderID = outputIn.id("decoderID");
            // Taken as a real number, so 59.94 keeps its fraction within float precision.
            output.frameRate = float(outputIn.real("frameRate"));
            output.outputPosi.outputX = outputIn.integer("x");
            output.outputPosi.outputY = outputIn.integer("y");
            output.outputPosi.outputWidth = outputIn.integer("w");
            output.outputPosi.outputHeight = outputIn.integer("h");
            record.vOutputInfo.push_back(output);
        });
    });
}

// The answer has two levels: the result of the reply, then "status" in its body. A nonzero result
// ends the matter and the status is not looked at. With result 0 and status 1, the request ends
// with KORV_ERR_ITEM_EXIST although the reply itself succeeded. The generic object handler is not
// used because the outcome comes out of the body and there is no record to pass on.
int CScrnCtrlParse::createSaveScrn(const sCmdPack& pack)
{
    QJsonObject data;
    int res = -1;
    if (!getObject(pack, data, res))
        return -1;
    if (res != 0) {
        notifyFailure(server_send2host_createSave_screen, res);
        return 1;
    }
    notifyResult(server_send2host_createSave_screen, createSaveResult(data.value(QLatin1String("status"))));
    return 1;
}

// ---------------------------------------------------------------------------
// Presets, preset groups and loops
// ---------------------------------------------------------------------------

int CScrnCtrlParse::getScrnSceneList(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_scrn_scenelist>(pack, [](const QJsonObject& data, sScrnSceneList& record) {
        const CJsonReader in(data);
        QJsonArray groups;
        QJsonArray scenes;
        // Both arrays are fetched before either is decoded, so a body that fails on one of them is
        // refused before anything is written to the record.
        if (!in.arrayOf("sceneGroupInfo", groups) || !in.arrayOf("sceneInfo", scenes))
            return false;
        // The group reader is told the keys for the name and the member ids, and the pointer to
        // member says which list of sSceneGroup takes those ids.
        const bool groupsRead = CJsonReader::readGroupsWithMembers("11503 sceneGroupInfo", groups, record.vSceneGroup,
                                                                   "name", "sceneID", &sSceneGroup::vSceneID);
        // Each result is kept in its own variable. Joining the two calls directly with && would
        // skip the presets whenever the groups fail.
        const bool scenesRead = CJsonReader::readKeyedList("11503 sceneInfo", scenes, record.vScrnScene,
            [](const QJsonObject& object, sScrnScene& scene) {
                const CJsonReader sceneIn(object);
                scene.name = sceneIn.text("name");
                // A preset names itself with "id", while groups, loops and the loop update refer
                // to it as "sceneID".
                scene.sceneID = sceneIn.id("id");
                readWindows(sceneIn.array("wndInfo"), scene.vWndInfo);
                readSplitLines(sceneIn.array("splitLine"), scene.vSplitLine);
            },
            [](const sScrnScene& scene) { return scene.sceneID; });
        return groupsRead && scenesRead;
    });
}

int CScrnCtrlParse::getScrnSceneLoopList(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_scrn_looplist>(pack, [](const QJsonArray& data, sSceneLoopList& list) {
        return CJsonReader::readKeyedList("11504 loops", data, list.vSceneLoop,
            [](const QJsonObject& object, sSceneLoop& loop) {
                const CJsonReader in(object);
                loop.loopID = in.id("loopID");
                loop.name = in.text("name");
                loop.speed = in.integer("speed");
                // A loop may show one preset more than once: its order is kept
                // whole, only ids that name nothing are dropped.
                in.appendIds("sceneID", loop.vSceneID);
                // The reader of an entry may report ids it threw away itself; the count goes back
                // to readKeyedList through this value.
                listids::Dropped dropped;
                // remove_if moves the ids to keep to the front in their old order and returns the
                // new end. From 5, 0, 5, -1 it leaves 5, 5 in front, and the distance to the old
                // end is 2. The count must be taken before erase, which shortens the list and
                // invalidates these iterators.
                const auto end = std::remove_if(loop.vSceneID.begin(), loop.vSceneID.end(), [](qint64 id) { return id <= 0; });
                dropped.notPositive = int(loop.vSceneID.end() - end);
                loop.vSceneID.erase(end, loop.vSceneID.end());
                return dropped;
            },
            [](const sSceneLoop& loop) { return loop.loopID; });
    });
}

// Tells which preset a loop shows now on which screen group. The three ids are passed on without a
// check here, so an observer must expect ids that match nothing it knows.
int CScrnCtrlParse::updateLoopScene(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_update_loop_scene>(pack, [](const QJsonObject& data, sScrnLoopScene& record) {
        const CJsonReader in(data);
        record.scrnID = in.id("scrnID");
        record.loopID = in.id("loopID");
        record.sceneID = in.id("sceneID");
    });
}

// ---------------------------------------------------------------------------
// OSD captions and background pictures
// ---------------------------------------------------------------------------

int CScrnCtrlParse::getCurScrnOSD(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_screenosd>(pack, [](const QJsonObject& data, sScrnOSDWithPic& record) {
        const CJsonReader in(data);
        // A reference, not a copy: the assignments below must land in the record that is handed
        // on. The picture text itself is stored beside the parameters, in record.backPic.
        sOSDParam& osd = record.scrnOSD;
        osd.scrnID = in.id("scrnID");
        osd.osdID = in.id("osdID");
        osd.osdName = in.text("osdName");
        osd.content = in.text("content");
        osd.fontType = in.text("fontType");
        osd.fontSize = in.integer("fontSize");
        osd.alignType = in.integer("alignType");
        osd.bBold = in.boolean("bBold");
        osd.bItalic = in.boolean("bItalic");
        osd.fontColor = in.colour("fontColor");
        osd.backColor = in.colour("backColor");
        osd.backPicName = in.text("backPicName");
        osd.backPicMD5 = in.text("backPicMD5");
        osd.osdPicMD5 = in.text("osdPicMD5");
        osd.alpha = in.integer("alpha");
        osd.bAnimate = in.boolean("bAnimate");
        osd.direction = in.integer("direction");
        osd.speed = in.integer("speed");
        osd.backScroll = in.integer("backScroll");
        osd.backType = in.integer("backType");
        osd.x = in.integer("x");
        osd.y = in.integer("y");
        osd.w = in.integer("w");
        osd.h = in.integer("h");
        record.backPic = in.text("backPic");
    });
}

// Lists captions by id and name alone; the full parameters come with the reply that getCurScrnOSD
// reads. The name key is "name" here but "osdName" there.
int CScrnCtrlParse::getOSDList(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_scrnosdlist>(pack, [](const QJsonObject& data, sScrnOSDList& record) {
        const CJsonReader in(data);
        record.scrnID = in.id("scrnID");
        CJsonReader::forEachObject(in.array("osdInfo"), [&record](const QJsonObject& object) {
            const CJsonReader osdIn(object);
            sScrnOSDBasic osd;
            osd.osdID = osdIn.id("osdID");
            osd.osdName = osdIn.text("name");
            record.vOSDBasicInfo.push_back(osd);
        });
    });
}

int CScrnCtrlParse::getCurOSDIdEnable(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_curscrn_osd_usedInfo>(pack, [](const QJsonObject& data, sScrnCurOSDInfo& record) {
        const CJsonReader in(data);
        record.scrnID = in.id("scrnID");
        record.osdID = in.id("osdID");
        record.enable = in.boolean("enable");
        // The caption id has no say in this: a reply that names a screen group but no caption is
        // still accepted, and one without a positive screen id is rejected.
        return record.scrnID > 0; // names the screen group it is about
    });
}

// Lists the pictures of one screen group. The content under "buf" is stored as text just as it was
// read, so decoding it is left to the receiver. The show type belongs to the entry, not to the
// nested picInfo.
int CScrnCtrlParse::getScrnBackPicList(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_scrnbackpic>(pack, [](const QJsonObject& data, sScrnBkPic& record) {
        const CJsonReader in(data);
        record.scrnID = in.id("scrnID");
        CJsonReader::forEachObject(in.array("picInfo"), [&record](const QJsonObject& object) {
            const CJsonReader picIn(object);
            sScrnBkPicData picData;
            picData.picInfo.fileName = picIn.text("fileName");
            picData.picInfo.md5 = picIn.text("md5");
            picData.picInfo.picBuf = picIn.text("buf");
            picData.showType = picIn.integer("showType");
            record.vPicData.push_back(picData);
        });
    });
}

int CScrnCtrlParse::getCurBgpicEnable(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_curscrn_curbgpic_enable>(pack, [this](const QJsonObject& data, sScrnCurBgpicEnable& record) {
        const CJsonReader in(data);
        record.scrnID = in.id("scrnID");
        record.enable = in.boolean("enable");
        // The check comes before the store, so a reply without a usable id leaves the earlier
        // screen group in m_pGetScrnID instead of overwriting it with 0.
        if (record.scrnID <= 0)
            return false; // names no screen group: nothing to note
        m_pGetScrnID.store(record.scrnID); // before the observers hear of it
        return true;
    });
}

// The record filled here has no screen id; a receiver that needs one takes it from getScrnID().
// This makes the order of the replies matter: the enable reply for the same screen group has to be
// handled first.
int CScrnCtrlParse::getCurBgpic(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_curscrn_curbgpic>(pack, [](const QJsonObject& data, sPicInfo& record) {
        // The picture fields sit one level down, in "picInfo". The source size comes from "width"
        // and "height".
        const CJsonReader in(CJsonReader(data).child("picInfo"));
        record.fileName = in.text("fileName");
        record.md5 = in.text("md5");
        record.picBuf = in.text("buf");
        record.showType = in.integer("showType");
        record.srcWidth = in.integer("width");
        record.srcHeight = in.integer("height");
        // Not read from the reply: the format is set to 0 for every picture that arrives this way.
        record.format = 0;
    });
}

// Answers a yes-or-no question through the result code, so no record is sent. A 1 therefore means
// "not there yet" and not an error, while a real failure of the query goes out through
// notifyFailure with the manager's own code.
int CScrnCtrlParse::querySameBgpic(const sCmdPack& pack)
{
    QJsonObject data;
    int res = -1;
    if (!getObject(pack, data, res))
        return -1;
    if (res != 0) {
        notifyFailure(server_send2host_query_samepic, res);
        return 1;
    }
    // 0: the manager holds the picture already (the upload is refused), 1: it does not.
    const bool repeated = CJsonReader(data).boolean("isRepeated");
    notifyResult(server_send2host_query_samepic, repeated ? KORV_SUCCESS : 1);
    return 1;
}
