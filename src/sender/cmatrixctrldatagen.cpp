/*
 * Builds the request frames for switching matrix routes and for storing, reading, applying and
 * removing scenes. Three helpers shape the JSON parts that several requests share, and the methods
 * add what is particular to them before generateProtocolData() writes the frame with sub flag 0.
 * Video and audio follow parallel paths with request codes of their own, except for deleting and
 * renaming a scene, which have one method each.
 */
#include "cmatrixctrldatagen.h"

namespace {

// Used for a single switch and for the entries of a stored scene, so both describe a route with
// the same keys.
QJsonObject videoRoute(const sVideoMatrixInfo& route)
{
    return QJsonObject{
        {QStringLiteral("decoderID"), CDataGenBase::idValue(route.decoderID)},
        {QStringLiteral("signalID"), CDataGenBase::idValue(route.signalID)},
    };
}

// The source of an audio route is named by encoderID, where a video route uses signalID; the two
// shapes are not interchangeable.
QJsonObject audioRoute(const sAudioMatrixInfo& route)
{
    return QJsonObject{
        {QStringLiteral("decoderID"), CDataGenBase::idValue(route.decoderID)},
        {QStringLiteral("encoderID"), CDataGenBase::idValue(route.encoderID)},
    };
}

// The whole body for applying and deleting a scene, and the starting point for renaming one.
QJsonObject sceneOnly(int64_t sceneID)
{
    return QJsonObject{{QStringLiteral("sceneID"), CDataGenBase::idValue(sceneID)}};
}

} // namespace

void CMatrixCtrlDataGen::videoMatrixSwitchDataGen(const sVideoMatrixInfo& videoMatrixSwitch, QByteArray& data) const
{
    generateProtocolData(host_video_switch, 0, videoRoute(videoMatrixSwitch), data);
}

void CMatrixCtrlDataGen::audioMatrixSwitchDataGen(const sAudioMatrixInfo& audioMatrixSwitch, QByteArray& data) const
{
    generateProtocolData(host_audio_switch, 0, audioRoute(audioMatrixSwitch), data);
}

void CMatrixCtrlDataGen::setVideoMatrixSceneDataGen(int64_t sceneID, const std::string& sceneName,
                                                    const std::vector<sVideoMatrixInfo>& routes, QByteArray& data) const
{
    // Routes are written in the caller's order with no check for a decoder named twice. An empty
    // vector still sends videoMatrix as an empty array.
    QJsonArray list;
    for (const sVideoMatrixInfo& route : routes)
        list.append(videoRoute(route));
    const QJsonObject body{
        {QStringLiteral("sceneID"), idValue(sceneID)},
        {QStringLiteral("sceneName"), textValue(sceneName)},
        {QStringLiteral("videoMatrix"), list},
    };
    generateProtocolData(host_set_videomatrix_scene, 0, body, data);
}

void CMatrixCtrlDataGen::setAudioMatrixSceneDataGen(int64_t sceneID, const std::string& sceneName,
                                                    const std::vector<sAudioMatrixInfo>& routes, QByteArray& data) const
{
    QJsonArray list;
    for (const sAudioMatrixInfo& route : routes)
        list.append(audioRoute(route));
    // Differs from the video scene in the audioMatrix key and the shape of its entries, as well as
    // in the request code.
    const QJsonObject body{
        {QStringLiteral("sceneID"), idValue(sceneID)},
        {QStringLiteral("sceneName"), textValue(sceneName)},
        {QStringLiteral("audioMatrix"), list},
    };
    generateProtocolData(host_set_audiomatrix_scene, 0, body, data);
}

void CMatrixCtrlDataGen::getVideoMatrixNodeInfoDataGen(QByteArray& data) const
{
    generateProtocolData(host_get_videomatrix_nodeInfo, 0, QJsonObject(), data);
}

void CMatrixCtrlDataGen::getVideoMatrixSceneDataGen(QByteArray& data) const
{
    generateProtocolData(host_get_videomatrix_scene, 0, QJsonObject(), data);
}

void CMatrixCtrlDataGen::getAudioMatrixSceneDataGen(QByteArray& data) const
{
    generateProtocolData(host_get_audiomatrix_scene, 0, QJsonObject(), data);
}

void CMatrixCtrlDataGen::applyVideoMatrixSceneDataGen(int64_t sceneID, QByteArray& data) const
{
    generateProtocolData(host_apply_videomatrix_scene, 0, sceneOnly(sceneID), data);
}

void CMatrixCtrlDataGen::applyAudioMatrixSceneDataGen(int64_t sceneID, QByteArray& data) const
{
    generateProtocolData(host_apply_audiomatrix_scene, 0, sceneOnly(sceneID), data);
}

void CMatrixCtrlDataGen::clearVideoMatrixOutputDataGen(QByteArray& data) const
{
    // The empty body names no decoder; to release just one, UnbindSingleVideoMatrixOutputDataGen()
    // sends its decoderID.
    generateProtocolData(host_clear_videomatrix_output, 0, QJsonObject(), data);
}

void CMatrixCtrlDataGen::UnbindSingleVideoMatrixOutputDataGen(int64_t decoderID, QByteArray& data) const
{
    generateProtocolData(host_unbind_single_videomatrix, 0, QJsonObject{{QStringLiteral("decoderID"), idValue(decoderID)}}, data);
}

void CMatrixCtrlDataGen::deleteMatrixSceneDataGen(int64_t sceneID, QByteArray& data) const
{
    // Goes out under the video matrix code, and the body holds nothing but the id, so nothing in
    // the frame says whether a video or an audio scene is meant.
    generateProtocolData(host_delete_videomatrix_scene, 0, sceneOnly(sceneID), data);
}

void CMatrixCtrlDataGen::renameMatrixSceneDataGen(int64_t sceneID, const std::string& name, QByteArray& data) const
{
    QJsonObject body = sceneOnly(sceneID);
    // Adds the name beside the id: scene 4 renamed to Lobby gives sceneID 4 and sceneName Lobby,
    // with no routes in the body.
    body.insert(QStringLiteral("sceneName"), textValue(name));
    generateProtocolData(host_rename_videomatrix_scene, 0, body, data);
}
