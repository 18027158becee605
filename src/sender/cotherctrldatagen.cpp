/*
 * Turns typed arguments into JSON bodies and hands each, with its command code, to
 * generateProtocolData, which writes the frame into the caller's data. No frame is sent from here
 * and no call depends on an earlier one, so the order of requests is the caller's concern. The
 * helpers in the unnamed namespace hold the pieces that several requests share, so a key changed
 * in one of them changes in every request built on it. The key strings are the wire format, and
 * their spelling and letter case differ between requests, so they cannot be unified here alone.
 */
#include "cotherctrldatagen.h"

#include "cprotocolDefine.h"

#include <QJsonObject>
#include <QString>

namespace {

// Serves three uses: a whole body for requests that need just an id, a start to which rename,
// volume and OSD enable add one key, and an element of a group's member array. Each call returns a
// fresh object, so adding keys to it affects no other request.
QJsonObject signalOnly(int64_t signalID)
{
    return QJsonObject{{QStringLiteral("signalID"), CDataGenBase::idValue(signalID)}};
}

// Keeps the order of vKvmBindInfo and takes each index from the cell, not from its place in the
// vector: cells (signal 7, index 2) and (signal 9, index 0) leave as two objects in that order
// with indexes 2 and 0. Nothing is compared with column times row, and no cells give an empty
// array.
QJsonArray kvmCells(const sKvmInfo& kvm)
{
    QJsonArray cells;
    for (const sKvmBindInfo& cell : kvm.vKvmBindInfo) {
        cells.append(QJsonObject{
            {QStringLiteral("signalID"), CDataGenBase::idValue(cell.signalID)},
            {QStringLiteral("index"), cell.index},
        });
    }
    return cells;
}

// Header of a KVM binding: id, name and grid size.
QJsonObject kvmHeader(const sKvmInfo& kvm)
{
    // The cells are left out because the two callers place this object differently: create nests
    // it under a key of its own, save uses it as the body itself. A key added here therefore
    // appears at a different depth in each request.
    return QJsonObject{
        {QStringLiteral("kvmID"), CDataGenBase::idValue(kvm.kvmID)},
        {QStringLiteral("name"), CDataGenBase::textValue(kvm.name)},
        {QStringLiteral("column"), kvm.column},
        {QStringLiteral("row"), kvm.row},
    };
}

// 3020 and 3035 share their keys; only 3020 carries "mask".
QJsonObject ipcSignalBody(const sIPCInfo& ipc, bool withMask)
{
    QJsonObject body{
        {QStringLiteral("signalID"), CDataGenBase::idValue(ipc.signalID)},
        {QStringLiteral("name"), CDataGenBase::textValue(ipc.name)},
        {QStringLiteral("ip"), CDataGenBase::textValue(ipc.ip)},
        {QStringLiteral("mainStreamUrl"), CDataGenBase::textValue(ipc.mainStreamUrl)},
        {QStringLiteral("subStreamUrl"), CDataGenBase::textValue(ipc.subStreamUrl)},
        {QStringLiteral("protocolType"), CDataGenBase::textValue(ipc.protocolType)},
        {QStringLiteral("manufactor"), CDataGenBase::textValue(ipc.manufactor)},
        {QStringLiteral("model"), CDataGenBase::textValue(ipc.model)},
        {QStringLiteral("userName"), CDataGenBase::textValue(ipc.userName)},
        {QStringLiteral("password"), CDataGenBase::textValue(ipc.password)},
        {QStringLiteral("isSupportPTZ"), ipc.isSupportPTZ},
    };
    // Without the flag the key is absent altogether, which differs from sending it with an empty
    // text.
    if (withMask)
        body.insert(QStringLiteral("mask"), CDataGenBase::textValue(ipc.mask));
    return body;
}

} // namespace

// ---------------------------------------------------------------------------
// Login and picture packets

void COtherCtrlDataGen::managerLoginDataGen(const sUserInfo& userInfo, QByteArray& data) const
{
    QJsonObject body;
    body.insert(QStringLiteral("username"), QString::fromStdString(userInfo.username));
    body.insert(QStringLiteral("password"), QString::fromStdString(userInfo.password));
    generateProtocolData(host_manager_login, 0, body, data);
}

// Builds one packet per call. Cutting the picture into pieces, numbering them and computing the
// md5 are left to the caller; packCount and packIndex go out as given, without a check of one
// against the other.
void COtherCtrlDataGen::SendPicDataGen(const PicPackInfo& picPackInfo, QByteArray& data) const
{
    QJsonObject body;
    body.insert(QStringLiteral("id"), idValue(picPackInfo.id));
    body.insert(QStringLiteral("md5"), QString::fromStdString(picPackInfo.md5));
    // The piece must already be text: fromStdString decodes it as UTF-8, so raw picture bytes
    // would not survive the conversion.
    body.insert(QStringLiteral("data"), QString::fromStdString(picPackInfo.data));
    body.insert(QStringLiteral("packCount"), picPackInfo.packCount);
    body.insert(QStringLiteral("packIndex"), picPackInfo.packIndex);
    body.insert(QStringLiteral("picFunc"), picPackInfo.picFunc);
    generateProtocolData(host_pic_send, 0, body, data);
}

// ---------------------------------------------------------------------------
// Signals, groups and lists

void COtherCtrlDataGen::getSignalGroupInfoDataGen(int64_t userID, QByteArray& data) const
{
    generateProtocolData(host_get_signal_and_group, 0, QJsonObject{{QStringLiteral("userID"), idValue(userID)}}, data);
}

void COtherCtrlDataGen::getIPCListDataGen(int64_t userID, QByteArray& data) const
{
    // The body has the same shape as that of getSignalGroupInfoDataGen; the command code alone
    // tells the two requests apart.
    generateProtocolData(host_IPCInfo, 0, QJsonObject{{QStringLiteral("userID"), idValue(userID)}}, data);
}

void COtherCtrlDataGen::getUsedAndUnusedNodeInfoDataGen(bool isSeatType, QByteArray& data) const
{
    // A number, not a boolean: 1 for the seat settings, 0 for the screen groups.
    generateProtocolData(host_get_used_unused_node, 0, QJsonObject{{QStringLiteral("mode"), isSeatType ? 1 : 0}}, data);
}

void COtherCtrlDataGen::creatSignalGroupDataGen(int64_t groupID, const std::string& name, QByteArray& data) const
{
    // The name travels under "name" here but under "groupName" when a group is renamed.
    const QJsonObject body{{QStringLiteral("groupID"), idValue(groupID)}, {QStringLiteral("name"), textValue(name)}};
    generateProtocolData(host_create_signalgroup, 0, body, data);
}

void COtherCtrlDataGen::setSignalGroupDataGen(const sSignalGroupInfo& group, QByteArray& data) const
{
    // The group's name is not part of this request; duplicates are sent as they are.
    QJsonArray members;
    // Each member becomes an object of its own, not a bare id: signals 11 and 12 give two objects
    // with one "signalID" each. An empty group still sends "signalInfo", as an empty array.
    for (const qint64 signalID : group.vSignalID)
        members.append(signalOnly(signalID));
    const QJsonObject body{{QStringLiteral("groupID"), idValue(group.groupID)}, {QStringLiteral("signalInfo"), members}};
    generateProtocolData(host_set_signal_group, 0, body, data);
}

void COtherCtrlDataGen::deleteSignalGroupDataGen(int64_t groupID, QByteArray& data) const
{
    generateProtocolData(host_delete_signalgroup, 0, QJsonObject{{QStringLiteral("groupID"), idValue(groupID)}}, data);
}

void COtherCtrlDataGen::renameSignalGroupDataGen(int64_t groupID, const std::string& name, QByteArray& data) const
{
    const QJsonObject body{{QStringLiteral("groupID"), idValue(groupID)}, {QStringLiteral("groupName"), textValue(name)}};
    generateProtocolData(host_rename_signalgroup, 0, body, data);
}

void COtherCtrlDataGen::renameSignalDataGen(int64_t signalID, const std::string& name, QByteArray& data) const
{
    // Not const, unlike most bodies here, because the name is added to the shared one-key object.
    QJsonObject body = signalOnly(signalID);
    body.insert(QStringLiteral("name"), textValue(name));
    generateProtocolData(host_signal_rename, 0, body, data);
}

// The body cannot mark a field as unchanged, so a member the caller left at its default goes out
// as a real value. Some keys differ from the members they come from: clipX to clipH become "x",
// "y", "w" and "h", and srcWidth becomes "sourceWidth".
void COtherCtrlDataGen::setSignalInfoDataGen(const sSignalInfo& signal, QByteArray& data) const
{
    // "userID" is always 0 here, whoever is logged in; `right` and
    // `signalIP` are not sent.
    const QJsonObject body{
        {QStringLiteral("userID"), 0},
        {QStringLiteral("signalID"), idValue(signal.signalID)},
        {QStringLiteral("sourceID"), idValue(signal.sourceID)},
        {QStringLiteral("nodeName"), textValue(signal.nodeName)},
        {QStringLiteral("signalName"), textValue(signal.signalName)},
        {QStringLiteral("signalType"), signal.signalType},
        {QStringLiteral("status"), signal.status},
        {QStringLiteral("streamUrl"), textValue(signal.streamURL)},
        {QStringLiteral("sourceWidth"), signal.srcWidth},
        {QStringLiteral("sourceHeight"), signal.srcHeight},
        {QStringLiteral("clipEnable"), signal.clipEnable},
        {QStringLiteral("x"), signal.clipX},
        {QStringLiteral("y"), signal.clipY},
        {QStringLiteral("w"), signal.clipW},
        {QStringLiteral("h"), signal.clipH},
        {QStringLiteral("audioType"), signal.audioType},
        {QStringLiteral("volume"), signal.volume},
    };
    generateProtocolData(host_set_signal, 0, body, data);
}

void COtherCtrlDataGen::setSignalVolumeDataGen(int64_t signalID, int volume, QByteArray& data) const
{
    QJsonObject body = signalOnly(signalID);
    // Passed on without clamping: 150 leaves as 150, so keeping to a range is up to the caller.
    body.insert(QStringLiteral("volume"), volume);
    generateProtocolData(host_set_signal_volume, 0, body, data);
}

// ---------------------------------------------------------------------------
// Crop copies, signal OSD and camera signals

void COtherCtrlDataGen::setSignalClipDataGen(const SignalClipInfo& clip, QByteArray& data) const
{
    // The rectangle is flattened beside the ids: a position of 100, 50, 640, 360 becomes four
    // top-level keys. JSON keys are case-sensitive, so the "Id" of "copySignalId" must not be
    // aligned with the "ID" of "sourceSignalID".
    const QJsonObject body{
        {QStringLiteral("sourceSignalID"), idValue(clip.sourceSignalID)},
        {QStringLiteral("copySignalId"), idValue(clip.copySignalId)}, // 0 asks for a new copy
        {QStringLiteral("name"), textValue(clip.name)},
        {QStringLiteral("x"), clip.position.x},
        {QStringLiteral("y"), clip.position.y},
        {QStringLiteral("w"), clip.position.w},
        {QStringLiteral("h"), clip.position.h},
    };
    generateProtocolData(host_add_clip_signal, 0, body, data);
}

void COtherCtrlDataGen::DeleteAddClipSignalDataGen(int64_t signalID, QByteArray& data) const
{
    // The id goes under "signalID", not under "copySignalId" as in the clip request.
    generateProtocolData(host_delete_copy_signal, 0, signalOnly(signalID), data);
}

void COtherCtrlDataGen::openSignalClipStreamDataGen(int64_t signalID, QByteArray& data) const
{
    generateProtocolData(host_open_clipsignalpreview, 0, signalOnly(signalID), data);
}

void COtherCtrlDataGen::closeSignalClipStreamDataGen(int64_t signalID, QByteArray& data) const
{
    // Same body as the open request. Nothing here remembers which previews are open, so pairing
    // the two is the caller's task.
    generateProtocolData(host_close_clipsignalpreview, 0, signalOnly(signalID), data);
}

void COtherCtrlDataGen::getSignalOSDDataGen(int64_t signalID, QByteArray& data) const
{
    generateProtocolData(host_get_signal_osd, 0, signalOnly(signalID), data);
}

// The casts to double are needed because QJsonValue has no unsigned constructor, and a signed int
// would turn high values negative: 0xFF112233 leaves as 4279312947.
void COtherCtrlDataGen::setSignalOSDDataGen(const sOSDParam* signalOSD, QByteArray& data) const
{
    const sOSDParam& osd = *signalOSD;
    // osdID, osdName and scrnID belong to the screen caption (1517). The
    // colours are the unsigned 32-bit values as floating-point numbers.
    const QJsonObject body{
        {QStringLiteral("signalID"), idValue(osd.signalID)},
        {QStringLiteral("enable"), osd.enable},
        {QStringLiteral("content"), textValue(osd.content)},
        {QStringLiteral("fontType"), textValue(osd.fontType)},
        {QStringLiteral("fontSize"), osd.fontSize},
        {QStringLiteral("alignType"), osd.alignType},
        {QStringLiteral("bBold"), osd.bBold},
        {QStringLiteral("bItalic"), osd.bItalic},
        {QStringLiteral("fontColor"), double(osd.fontColor)},
        {QStringLiteral("backColor"), double(osd.backColor)},
        {QStringLiteral("alpha"), osd.alpha},
        {QStringLiteral("bAnimate"), osd.bAnimate},
        {QStringLiteral("backScroll"), osd.backScroll},
        {QStringLiteral("direction"), osd.direction},
        {QStringLiteral("speed"), osd.speed},
        {QStringLiteral("backType"), osd.backType},
        {QStringLiteral("x"), osd.x},
        {QStringLiteral("y"), osd.y},
        {QStringLiteral("w"), osd.w},
        {QStringLiteral("h"), osd.h},
        {QStringLiteral("backPicFormat"), osd.backPicFormat},
        {QStringLiteral("backPicWidth"), osd.backPicWidth},
        {QStringLiteral("backPicHeight"), osd.backPicHeight},
        {QStringLiteral("backPicName"), textValue(osd.backPicName)},
        {QStringLiteral("backPicMD5"), textValue(osd.backPicMD5)},
        {QStringLiteral("osdPicMD5"), textValue(osd.osdPicMD5)},
    };
    // The frame describes the background picture by name, format, size and MD5 but holds none of
    // its image data.
    generateProtocolData(host_set_signal_osd, 0, body, data);
}

void COtherCtrlDataGen::deleteSignalBackPictureDataGen(int64_t signalID, QByteArray& data) const
{
    generateProtocolData(host_delete_signal_osdbackpic, 0, signalOnly(signalID), data);
}

void COtherCtrlDataGen::setSignalOSDEnableDataGen(int64_t signalID, bool enable, QByteArray& data) const
{
    // Switches the OSD without its text, font or position having to be sent again.
    QJsonObject body = signalOnly(signalID);
    body.insert(QStringLiteral("enable"), enable);
    generateProtocolData(host_set_signal_osdenable, 0, body, data);
}

void COtherCtrlDataGen::createIpcSignalDataGen(const sIPCInfo& ipcInfo, QByteArray& data) const
{
    generateProtocolData(host_create_ipcSignal, 0, ipcSignalBody(ipcInfo, true), data);
}

void COtherCtrlDataGen::setIpcSignalDataGen(const sIPCInfo& ipcInfo, QByteArray& data) const
{
    // The address, stream URLs and credentials go out in full even when a single field was edited,
    // so ipcInfo must be completely filled.
    generateProtocolData(host_set_ipcSignal, 0, ipcSignalBody(ipcInfo, false), data);
}

void COtherCtrlDataGen::deleteIpcSignalDataGen(int64_t signalID, QByteArray& data) const
{
    generateProtocolData(host_delete_ipcSignal, 0, signalOnly(signalID), data);
}

// ---------------------------------------------------------------------------
// Bindings

void COtherCtrlDataGen::getAudioVideoBindInfoDataGen(QByteArray& data) const
{
    generateProtocolData(host_get_videoaudio_bindInfo, 0, QJsonObject(), data);
}

void COtherCtrlDataGen::videoAudioBindDataGen(const sBindInfo& bindInfo, QByteArray& data) const
{
    const QJsonObject body{
        {QStringLiteral("videoEncoderID"), idValue(bindInfo.videoEncoderID)},
        {QStringLiteral("audioEncoderID"), idValue(bindInfo.audioEncoderID)},
    };
    generateProtocolData(host_bind_videoaudio, 0, body, data);
}

void COtherCtrlDataGen::videoAudioUnbindDataGen(int64_t videoEncoderID, QByteArray& data) const
{
    // The video side alone identifies the binding, so a caller need not know the audio encoder.
    generateProtocolData(host_unbind_videoaudio, 0, QJsonObject{{QStringLiteral("videoEncoderID"), idValue(videoEncoderID)}}, data);
}

void COtherCtrlDataGen::resetVideoAudioBindDataGen(QByteArray& data) const
{
    // The empty body names no encoder, so this request cannot be narrowed to one pair;
    // videoAudioUnbindDataGen does that.
    generateProtocolData(host_reset_videoaudio_bindInfo, 0, QJsonObject(), data);
}

void COtherCtrlDataGen::getKvmBindListDataGen(QByteArray& data) const
{
    generateProtocolData(host_get_kvm_bind_list, 0, QJsonObject(), data);
}

void COtherCtrlDataGen::createKvmBindDataGen(const sKvmInfo& kvmInfo, QByteArray& data) const
{
    // The cells stand beside the header, not inside "kvmInfo".
    const QJsonObject body{{QStringLiteral("kvmInfo"), kvmHeader(kvmInfo)}, {QStringLiteral("bindInfo"), kvmCells(kvmInfo)}};
    generateProtocolData(host_create_kvm_bind, 0, body, data);
}

void COtherCtrlDataGen::saveKvmBindDataGen(const sKvmInfo& kvmInfo, QByteArray& data) const
{
    // Same values as 3031, every key at the top level.
    QJsonObject body = kvmHeader(kvmInfo);
    // Adds a fifth key beside the four of the header. Insert replaces an existing key, so the
    // header must never gain a "bindInfo" of its own.
    body.insert(QStringLiteral("bindInfo"), kvmCells(kvmInfo));
    generateProtocolData(host_save_kvm_bind, 0, body, data);
}

void COtherCtrlDataGen::deleteKvmBindDataGen(int64_t kvmID, QByteArray& data) const
{
    generateProtocolData(host_delete_kvm_bind, 0, QJsonObject{{QStringLiteral("kvmID"), idValue(kvmID)}}, data);
}

void COtherCtrlDataGen::renameKvmBindDataGen(int64_t kvmID, std::string name, QByteArray& data) const
{
    // Grid size and cells are not part of a rename; changing those takes saveKvmBindDataGen.
    const QJsonObject body{{QStringLiteral("kvmID"), idValue(kvmID)}, {QStringLiteral("name"), textValue(name)}};
    generateProtocolData(host_rename_kvm_bind, 0, body, data);
}
