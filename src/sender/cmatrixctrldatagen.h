/*
 * Declares a builder that holds no state of its own: a call turns its arguments into one finished
 * frame and replaces the contents of data with it. The caller picks the video or audio variant,
 * since the two use different request codes and route fields.
 */
#pragma once

#include "protocol/cdatagenbase.h"
#include "cprotocoldata.h"

#include <cstdint>
#include <string>
#include <vector>

// Request bodies of the video and audio matrix: routes, scenes, nodes.
class CMatrixCtrlDataGen : public CDataGenBase
{
public:
    void videoMatrixSwitchDataGen(const sVideoMatrixInfo& videoMatrixSwitch, QByteArray& data) const;
    void audioMatrixSwitchDataGen(const sAudioMatrixInfo& audioMatrixSwitch, QByteArray& data) const;
    // Takes the complete route list of the scene, as the frame has no way to mark a route as added
    // or removed.
    void setVideoMatrixSceneDataGen(int64_t sceneID, const std::string& sceneName,
                                    const std::vector<sVideoMatrixInfo>& videoMatrixSwitchList, QByteArray& data) const;
    void setAudioMatrixSceneDataGen(int64_t sceneID, const std::string& sceneName,
                                    const std::vector<sAudioMatrixInfo>& audioMatrixSwitchList, QByteArray& data) const;
    void getVideoMatrixNodeInfoDataGen(QByteArray& data) const;
    void getVideoMatrixSceneDataGen(QByteArray& data) const;
    void getAudioMatrixSceneDataGen(QByteArray& data) const;
    void applyVideoMatrixSceneDataGen(int64_t sceneID, QByteArray& data) const;
    void applyAudioMatrixSceneDataGen(int64_t sceneID, QByteArray& data) const;
    void clearVideoMatrixOutputDataGen(QByteArray& data) const;
    void UnbindSingleVideoMatrixOutputDataGen(int64_t decoderID, QByteArray& data) const;
    void deleteMatrixSceneDataGen(int64_t sceneID, QByteArray& data) const;
    // Only the id and the new name travel, so the caller needs no route list.
    void renameMatrixSceneDataGen(int64_t sceneID, const std::string& name, QByteArray& data) const;
};
