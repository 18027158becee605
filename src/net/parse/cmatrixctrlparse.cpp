/*
 * Turns the replies of the video and audio matrix into typed records and hands them to the
 * observers. parseData picks a handler by command code; each decoding handler supplies only a
 * lambda, while the CParseBase templates read the envelope, check "res" and send the notification.
 * The lambdas for the preset and node lists return a bool, so a list that cannot be read gives no
 * record and the observers keep what they have. The other lambdas return nothing, and a "data" of
 * another shape reads as empty there.
 */
#include "cmatrixctrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

// Returns 1 for every code, handled or not. The handlers' own results are dropped, because an
// unreadable body has by then been reported through responseData.
int CMatrixCtrlParse::parseData(const sCmdPack& pack)
{
    switch (pack.cmdType) {
    case server_send2host_videomatrixswitch:
        getVideoMatrixSwitch(pack);
        break;
    case server_send2host_videomatrixscene:
    case server_send2host_audiomatrixscene:
        getSceneList(pack);
        break;
    case server_send2host_applymatrixvideoscene:
        getApplayVideoScene(pack);
        break;
    case server_send2host_applymatrixaudioscene:
        getAudioVideoScene(pack);
        break;
    case server_send2host_get_videomatrix_nodeInfo:
        getVideoMatrixNodeInfo(pack);
        break;
    case server_send2host_setvideomatrixscene:
    case server_send2host_delete_videomatrix_scene:
    case server_send2host_rename_videomatrix_scene:
    case server_send2host_clear_videomatrix_output:
    case server_send2host_unbind_single_videomatrix:
        // notifyResult passes on only codes that isResultOnly accepts, so a code added to this
        // group must be result-only in the reply table too.
        handleResultOnly(pack);
        break;
    default:
        // Among them, on purpose: 12504 and 12512, which nobody waits for.
        break;
    }
    return 1;
}

int CMatrixCtrlParse::getVideoMatrixSwitch(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_videomatrixswitch>(pack, [](const QJsonObject& data, sVideoMatrixSwitch& record) {
        const CJsonReader in(data);
        record.streamAudioURL = in.text("streamAudioURL");
        record.streamURLForPreview = in.text("streamURLForPreview");
    });
}

int CMatrixCtrlParse::getSceneList(const sCmdPack& pack)
{
    // Both preset lists have the same layout, so one lambda serves both codes. A false from
    // readKeyedList becomes KORV_FAILED for the waiter, with no record.
    auto decode = [](const QJsonArray& data, sAudioOrVideoSceneList& list) {
        return CJsonReader::readKeyedList("matrix presets", data, list.vAudioOrVideoSceneList,
            [](const QJsonObject& object, sMatrixSceneInfo& scene) {
                const CJsonReader in(object);
                scene.sceneID = in.id("sceneID");
                scene.sceneName = in.text("sceneName");
            },
            [](const sMatrixSceneInfo& scene) { return scene.sceneID; });
    };
    // The code is a template argument and must be a constant, so the run-time cmdType is mapped to
    // one here. Anything but the audio code is treated as video, which holds because parseData
    // sends only these two.
    if (pack.cmdType == server_send2host_audiomatrixscene)
        return handleArrayReply<server_send2host_audiomatrixscene>(pack, decode);
    return handleArrayReply<server_send2host_videomatrixscene>(pack, decode);
}

int CMatrixCtrlParse::getApplayVideoScene(const sCmdPack& pack)
{
    // With {"res":0} and no "data" a record is still handed on, with no routes in it. A
    // "videoMatrix" that holds a number instead of a list is noted by the reader, and finishDecode
    // then refuses the whole record.
    return handleObjectReply<server_send2host_applymatrixvideoscene>(pack, [](const QJsonObject& data, sVideoSceneApplay& record) {
        const CJsonReader in(data);
        record.sceneID = in.id("sceneID");
        CJsonReader::forEachNonEmptyObject(in.array("videoMatrix"), [&record](const QJsonObject& object) {
            const CJsonReader routeIn(object);
            sVideoMatrixInfo route;
            route.decoderID = routeIn.id("decoderID");
            route.signalID = routeIn.id("signalID");
            record.videoMatrix.push_back(route);
        });
    });
}

int CMatrixCtrlParse::getAudioVideoScene(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_applymatrixaudioscene>(pack, [](const QJsonObject& data, sAudioSceneApplay& record) {
        const CJsonReader in(data);
        record.sceneID = in.id("sceneID");
        // The routes stand under "audioMatrix", the key the audio preset is
        // stored with (request 2504); "videoMatrix" is taken when it is absent
        // or null, which is how a writer leaves a list out.
        const bool audioKey = !CJsonReader::isNothing(data.value(QLatin1String("audioMatrix")));
        // An empty "audioMatrix" counts as present, so the preset then has no routes even if
        // "videoMatrix" lists some. One of another type counts as present too: the reply is
        // refused rather than read from "videoMatrix".
        const QJsonArray routes = audioKey ? in.array("audioMatrix") : in.array("videoMatrix");
        CJsonReader::forEachNonEmptyObject(routes, [&record](const QJsonObject& object) {
            const CJsonReader routeIn(object);
            sAudioMatrixInfo route;
            route.decoderID = routeIn.id("decoderID");
            route.encoderID = routeIn.id("encoderID");
            record.audioMatrix.push_back(route);
        });
    });
}

int CMatrixCtrlParse::getVideoMatrixNodeInfo(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_get_videomatrix_nodeInfo>(pack, [](const QJsonArray& data, sVideoMatrixNodeList& list) {
        // Entries are keyed by the node's own id; signalID is plain data here.
        return CJsonReader::readKeyedList("12513 matrix nodes", data, list.vVideoMatrixNodeList,
                                          [](const QJsonObject& object, sVideoMatrixNodeInfo& node) {
            const CJsonReader in(object);
            node.id = in.id("id");
            node.ip = in.text("ip");
            node.name = in.text("name");
            node.isOnline = in.boolean("isOnline");
            node.model = in.integer("model");
            node.signalID = in.id("signalID");
        }, [](const sVideoMatrixNodeInfo& node) { return node.id; });
    });
}
