/*
 * Decodes the replies about signals, cameras, nodes, signal OSD and bindings, and passes the login
 * reply to its own handler. parseData splits off the login code, and parseSignalReplies maps each
 * other code to a decoding handler or to handleResultOnly. A decoding handler gives a lambda to
 * the CParseBase templates, which call it only when "res" is 0 and then send exactly one
 * notification. Lambdas that return a bool can refuse the payload, so that good data is not
 * replaced; those that return nothing accept a missing "data" as empty.
 */
#include "cotherctrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

// The bool of parseSignalReplies is ignored, so a code that nobody handles also gives 1.
int COtherCtrlParse::parseData(const sCmdPack& pack)
{
    if (pack.cmdType == server_send2host_login)
        getManagerLoginInfo(pack);
    else
        parseSignalReplies(pack);
    return 1;
}

// ---------------------------------------------------------------------------
// Signal, camera, node, signal-OSD and binding replies
// ---------------------------------------------------------------------------

namespace {

// One list of output nodes of 13019; false when it cannot be read.
bool readNodes(const char* listName, const QJsonArray& array, std::vector<sNodeBasicInfo>& nodes)
{
    // "id" in the reply becomes decoderID, which is also the key of the list. The result must
    // reach the caller's return value, since false is what keeps a half-read node list from the
    // observers.
    return CJsonReader::readKeyedList(listName, array, nodes,
        [](const QJsonObject& object, sNodeBasicInfo& node) { // right keeps its default
            const CJsonReader in(object);
            node.decoderID = in.id("id");
            node.model = in.integer("model");
            node.ip = in.text("ip");
            node.name = in.text("name");
        },
        [](const sNodeBasicInfo& node) { return node.decoderID; });
}

} // namespace

// True means that the code is known here, not that its body could be read: the handlers' results
// are dropped, and a failure reaches the waiter through the notification instead.
bool COtherCtrlParse::parseSignalReplies(const sCmdPack& pack)
{
    switch (pack.cmdType) {
    case server_send2host_IPCInfo:
        getIPCInfoList(pack);
        return true;
    case server_send2host_signalInfo:
        getSignalAndGroupList(pack);
        return true;
    case server_send2host_get_used_unused_node:
        getUsedAndUnusedNodeInfo(pack);
        return true;
    case server_send2host_openclipstream:
        getStartPreviewStream(pack);
        return true;
    // Both codes carry the same OSD payload; getSignalOSD looks at cmdType again to notify under
    // the right one.
    case server_send2host_signalosd:
    case server_send2host_set_signal_osdenable:
        getSignalOSD(pack);
        return true;
    case server_send2host_get_videoaudio_bindInfo:
        getAudioVideoBindInfo(pack);
        return true;
    case server_send2host_get_kvm_bind_list:
        getKvmBindList(pack);
        return true;
    // Result-only replies. 13020 is decoded here and nowhere else, so the
    // waiter and the observers hear of each such frame exactly once.
    case server_send2host_createsignalgroup:
    case server_send2host_setsignalgroup:
    case server_send2host_deletesignalgroup:
    case server_send2host_rename_signalgroup:
    case server_sendhost_add_clip_signal:
    case server_send2host_delete_copy_signal:
    case server_send2host_setsignalosd:
    case server_send2host_bind_videoaudio:
    case server_send2host_unbind_videoaudio:
    case server_send2host_reset_videoaudio_bindInfo:
    case server_send2host_create_ipcSignal:
    case server_send2host_delete_ipcSignal:
    case server_send2host_set_ipcSignal:
    case server_send2host_create_kvm_bind:
    case server_send2host_save_kvm_bind:
    case server_send2host_delete_kvm_bind:
    case server_send2host_rename_kvm_bind:
        // Unlike the decoding handlers, this one hands the observers a placeholder record for a
        // non-zero "res" as well, so they see refusals too. Each code listed above must be
        // result-only in the reply table, or notifyResult reports a mismatch and notifies nobody.
        handleResultOnly(pack);
        return true;
    default:
        // Among them, on purpose: 13011, 13014-13017, 13028 and 13048, for
        // which no operation waits.
        return false;
    }
}

int COtherCtrlParse::getSignalInfo(const QJsonObject& object, sSignalInfo& signalInfo)
{
    // Returns before any field is written, so an empty object leaves signalInfo as the caller
    // passed it.
    if (object.isEmpty())
        return -1;
    const CJsonReader in(object);
    signalInfo.signalID = in.id("signalID");
    signalInfo.sourceID = in.id("sourceID");
    signalInfo.signalName = in.text("signalName");
    signalInfo.signalType = in.integer("signalType");
    signalInfo.right = in.integer("right");
    signalInfo.status = in.integer("status");
    // JSON keys are case-sensitive: this one is "streamUrl", while the preview reply uses
    // "streamURL".
    signalInfo.streamURL = in.text("streamUrl");
    signalInfo.srcWidth = in.integer("sourceWidth");
    signalInfo.srcHeight = in.integer("sourceHeight");
    signalInfo.clipEnable = in.boolean("clipEnable");
    // The clip rectangle stands under the bare keys x, y, w and h. It is read whatever clipEnable
    // says, so a user of the record has to check that flag.
    signalInfo.clipX = in.integer("x");
    signalInfo.clipY = in.integer("y");
    signalInfo.clipW = in.integer("w");
    signalInfo.clipH = in.integer("h");
    signalInfo.nodeName = in.text("nodeName");
    signalInfo.signalIP = in.text("signalIP");
    signalInfo.audioType = in.integer("audioType");
    signalInfo.volume = in.integer("volume");
    return 1;
}

int COtherCtrlParse::getIPCInfoList(const sCmdPack& pack)
{
    // The lambda returns a bool, so an unreadable camera list gives the waiter KORV_FAILED and
    // leaves the observers with their previous cameras.
    return handleArrayReply<server_send2host_IPCInfo>(pack, [](const QJsonArray& data, sIPCInfoList& list) {
        return CJsonReader::readKeyedList("11003 cameras", data, list.vIPCInfo,
            [](const QJsonObject& object, sIPCInfo& camera) {
                const CJsonReader in(object); // mask, right, state, isOnline and check keep their defaults
                camera.signalID = in.id("signalID");
                camera.name = in.text("name");
                camera.ip = in.text("ip");
                camera.protocolType = in.text("protocolType");
                camera.mainStreamUrl = in.text("mainStream");
                camera.subStreamUrl = in.text("subStream");
                camera.manufactor = in.text("manufactor");
                // A camera's model is text, whereas readNodes takes a node's "model" as an
                // integer.
                camera.model = in.text("model");
                camera.isSupportPTZ = in.boolean("isSupportPTZ");
                camera.userName = in.text("userName");
                camera.password = in.text("password");
            },
            [](const sIPCInfo& camera) { return camera.signalID; });
    });
}

int COtherCtrlParse::getSignalAndGroupList(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_signalInfo>(pack, [](const QJsonObject& data, sSignalAndGroupList& record) {
        const CJsonReader in(data);
        QJsonArray groups;
        QJsonArray signalList;
        // Both lists are fetched before the record is touched. If either is refused, the decode
        // ends here and no record goes out.
        if (!in.arrayOf("groupInfo", groups) || !in.arrayOf("signalInfo", signalList))
            return false;
        // The signal ids of each group go into vSignalID, named by the member pointer. Groups hold
        // ids only; the signals themselves come from the second list.
        const bool groupsRead = CJsonReader::readGroupsWithMembers("13002 groupInfo", groups, record.vSignalGroupInfo,
                                                                   "groupName", "signalID", &sSignalGroupInfo::vSignalID);
        // Both reads run before their results are combined, so a bad group list does not stop the
        // signals from being read. One false is still enough to drop the whole record. The -1 of
        // getSignalInfo for an empty object is not used here.
        const bool signalsRead = CJsonReader::readKeyedList("13002 signalInfo", signalList, record.vSignalInfo,
            [](const QJsonObject& object, sSignalInfo& signalInfo) { getSignalInfo(object, signalInfo); },
            [](const sSignalInfo& signalInfo) { return signalInfo.signalID; });
        return groupsRead && signalsRead;
    });
}

int COtherCtrlParse::getUsedAndUnusedNodeInfo(const sCmdPack& pack)
{
    // The used and unused nodes are accepted or refused together. If "usedDecoder" reads well but
    // "unusedDecoder" does not, the observers get neither, and so never see a new half beside an
    // old one.
    return handleObjectReply<server_send2host_get_used_unused_node>(pack, [](const QJsonObject& data, sNodeListInfo& record) {
        const CJsonReader in(data);
        QJsonArray used;
        QJsonArray unused;
        if (!in.arrayOf("usedDecoder", used) || !in.arrayOf("unusedDecoder", unused))
            return false;
        const bool usedRead = readNodes("13019 usedDecoder", used, record.vUsedNode);
        const bool unusedRead = readNodes("13019 unusedDecoder", unused, record.vNotusedNode);
        return usedRead && unusedRead;
    });
}

int COtherCtrlParse::getStartPreviewStream(const sCmdPack& pack)
{
    // Nothing is returned from the lambda, so a reply with "res" 0 but no "data" still counts as a
    // success and hands on a record. A caller should check streamURL before using it.
    return handleObjectReply<server_send2host_openclipstream>(pack, [](const QJsonObject& data, sStartPreviewStream& record) {
        record.streamURL = CJsonReader(data).text("streamURL");
    });
}

int COtherCtrlParse::getSignalOSD(const sCmdPack& pack)
{
    auto decode = [](const QJsonObject& data, sScrnOSDWithPic& record) {
        const CJsonReader in(data);
        // A reference, not a copy: the assignments below must land in the record that is handed
        // on.
        sOSDParam& osd = record.scrnOSD; // screen-OSD fields keep their defaults
        osd.signalID = in.id("signalID");
        osd.enable = in.boolean("enable");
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
        // The picture stands at the same level of the JSON object as the OSD fields, but is stored
        // beside scrnOSD in the record, not inside it.
        record.backPic = in.text("backPic");
    };
    // The template needs a constant code, so each of the two gets its own call. Notifying under
    // the wrong one would leave the request that waits for the other without its answer.
    if (pack.cmdType == server_send2host_set_signal_osdenable)
        return handleObjectReply<server_send2host_set_signal_osdenable>(pack, decode);
    return handleObjectReply<server_send2host_signalosd>(pack, decode);
}

int COtherCtrlParse::getAudioVideoBindInfo(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_videoaudio_bindInfo>(pack, [](const QJsonObject& data, sAudioVideoBindInfoList& record) {
        const CJsonReader in(data);
        // A "deviceInfo" or "bindInfo" of another type does not stop the decode, but the reader
        // notes it and finishDecode then refuses the record. With good devices and a number under
        // "bindInfo", the devices are therefore dropped as well.
        CJsonReader::forEachNonEmptyObject(in.array("deviceInfo"), [&record](const QJsonObject& object) {
            const CJsonReader deviceIn(object);
            sDeviceBasicInfo device;
            device.id = deviceIn.id("id");
            device.ip = deviceIn.text("ip");
            device.name = deviceIn.text("name");
            record.vDeviceBsInfo.push_back(device);
        });
        // Ids and addresses are taken as the binding states them; they are not matched against the
        // devices read above.
        CJsonReader::forEachNonEmptyObject(in.array("bindInfo"), [&record](const QJsonObject& object) {
            const CJsonReader bindIn(object);
            sAudioVideoBindInfo bind;
            bind.audioEncoderID = bindIn.id("audioEncoderID");
            bind.videoEncoderID = bindIn.id("videoEncoderID");
            bind.audioEncoderIP = bindIn.text("audioEncoderIP");
            bind.videoEncoderIP = bindIn.text("videoEncoderIP");
            record.vAudioVideoBind.push_back(bind);
        });
    });
}

int COtherCtrlParse::getKvmBindList(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_get_kvm_bind_list>(pack, [](const QJsonObject& data, sKvmListInfo& record) {
        // Every element gives a binding; a non-object one reads as empty.
        // This reply alone reads "kvmInfo" and a binding's "bindInfo" of
        // another type as empty lists (no bindings, no cells).
        CJsonReader::forEachObject(CJsonReader(data).arrayOrEmpty("kvmInfo"), [&record](const QJsonObject& object) {
            const CJsonReader in(object);
            // A fresh binding for each element, so the cells of one never carry over into the
            // next.
            sKvmInfo kvm;
            kvm.kvmID = in.id("kvmID");
            kvm.name = in.text("name");
            kvm.column = in.integer("column");
            kvm.row = in.integer("row");
            // With two elements in "kvmInfo", the second having "bindInfo": 3, the record gets two
            // bindings, the second without cells. Reading through array() instead would make the
            // whole reply unreadable.
            CJsonReader::forEachObject(in.arrayOrEmpty("bindInfo"), [&kvm](const QJsonObject& cellObject) {
                const CJsonReader cellIn(cellObject);
                sKvmBindInfo cell;
                cell.signalID = cellIn.id("signalID");
                // The cell's place is the index sent with it, not its position in the list.
                cell.index = cellIn.integer("index");
                kvm.vKvmBindInfo.push_back(cell);
            });
            // Must come after the cells are read: push_back stores a copy, and cells added to kvm
            // later would not reach the record.
            record.vkvmInfo.push_back(kvm);
        });
    });
}
