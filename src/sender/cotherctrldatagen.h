#pragma once

#include "protocol/cdatagenbase.h"
#include "cprotocoldata.h"

#include <cstdint>
#include <string>

// Request bodies of the login-and-signals domain: the login, signals and
// signal groups, crop copies, the OSD of a signal, IP-camera signals, node
// lists, the audio/video and KVM bindings and the picture packets. Every
// member fills `data` with one complete frame; nothing is validated, every
// key is always present. Stateless: members may run on any thread.
class COtherCtrlDataGen : public CDataGenBase
{
public:
    // 3001: exactly {"username", "password"}; nothing else of the account is sent.
    void managerLoginDataGen(const sUserInfo& userInfo, QByteArray& data) const;
    // 201: one packet of a picture upload (sent over UDP).
    void SendPicDataGen(const PicPackInfo& picPackInfo, QByteArray& data) const;

    // Signals, groups and lists.
    void getSignalGroupInfoDataGen(int64_t userID, QByteArray& data) const;
    void getIPCListDataGen(int64_t userID, QByteArray& data) const;
    void getUsedAndUnusedNodeInfoDataGen(bool isSeatType, QByteArray& data) const;
    void creatSignalGroupDataGen(int64_t groupID, const std::string& name, QByteArray& data) const;
    void setSignalGroupDataGen(const sSignalGroupInfo& signalGroupInfo, QByteArray& data) const;
    void deleteSignalGroupDataGen(int64_t groupID, QByteArray& data) const;
    void renameSignalGroupDataGen(int64_t groupID, const std::string& name, QByteArray& data) const;
    void renameSignalDataGen(int64_t signalID, const std::string& name, QByteArray& data) const;
    void setSignalInfoDataGen(const sSignalInfo& signalInfo, QByteArray& data) const;
    void setSignalVolumeDataGen(int64_t signalID, int volume, QByteArray& data) const;

    // Crop copies, signal OSD and camera signals.
    void setSignalClipDataGen(const SignalClipInfo& signalClipInfo, QByteArray& data) const;
    void DeleteAddClipSignalDataGen(int64_t signalID, QByteArray& data) const;
    void openSignalClipStreamDataGen(int64_t signalID, QByteArray& data) const;
    void closeSignalClipStreamDataGen(int64_t signalID, QByteArray& data) const;
    void getSignalOSDDataGen(int64_t signalID, QByteArray& data) const;
    // `signalOSD` is never null.
    void setSignalOSDDataGen(const sOSDParam* signalOSD, QByteArray& data) const;
    void deleteSignalBackPictureDataGen(int64_t signalID, QByteArray& data) const;
    void setSignalOSDEnableDataGen(int64_t signalID, bool enable, QByteArray& data) const;
    // 3020 and 3035 carry the camera password: never log their frames.
    void createIpcSignalDataGen(const sIPCInfo& ipcInfo, QByteArray& data) const;
    void setIpcSignalDataGen(const sIPCInfo& ipcInfo, QByteArray& data) const;
    void deleteIpcSignalDataGen(int64_t signalID, QByteArray& data) const;

    // Bindings.
    void getAudioVideoBindInfoDataGen(QByteArray& data) const;
    void videoAudioBindDataGen(const sBindInfo& bindInfo, QByteArray& data) const;
    void videoAudioUnbindDataGen(int64_t videoEncoderID, QByteArray& data) const;
    void resetVideoAudioBindDataGen(QByteArray& data) const;
    void getKvmBindListDataGen(QByteArray& data) const;
    void createKvmBindDataGen(const sKvmInfo& kvmInfo, QByteArray& data) const;
    void saveKvmBindDataGen(const sKvmInfo& kvmInfo, QByteArray& data) const;
    void deleteKvmBindDataGen(int64_t kvmID, QByteArray& data) const;
    void renameKvmBindDataGen(int64_t kvmID, std::string name, QByteArray& data) const;
};
