#pragma once
// What the video-matrix page shows: the matrix scenes (saved input-to-output
// assignments) in name order and the matrix output nodes, each with the input
// it shows, in the manager's order.
//
// Filled by CMatrixManageObserver on the socket thread and read by the page
// on the GUI thread: every operation takes the one lock, reads hand out
// copies, and each reply replaces its list in one locked step. The scene
// model belongs to the GUI thread.

#include "cprotocoldata.h"

#include <QMutex>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <vector>

class CMatrixManageWidgetData
{
public:
    CMatrixManageWidgetData();
    ~CMatrixManageWidgetData();
    CMatrixManageWidgetData(const CMatrixManageWidgetData&) = delete;
    CMatrixManageWidgetData& operator=(const CMatrixManageWidgetData&) = delete;

    // Scenes.
    void deleteSceneAllInfo();
    void addSceneInfo(const sMatrixSceneInfo& scene);
    void SortScene();
    // A 12505 reply: the list replaced and sorted in one step.
    void replaceScenes(const std::vector<sMatrixSceneInfo>& scenes);
    void updateSceneModel();
    int GetSceneCount() const;
    QStringList getSceneNameList() const;
    QString getSceneName(qint64 sceneID) const;
    void getMatrixSceneInfo(std::vector<sMatrixSceneInfo>& matrixSceneInfo) const;

    // Output nodes.
    void deleteVideoMatrixNodeList();
    void addVideoMatrixNode(const sVideoMatrixNodeInfo& node);
    // A 12513 reply: the list replaced in one step, not sorted, with the
    // operator's switches laid over it but those whose request serials are
    // in `shown` (COpenRequests::readShowsChange), which are forgotten.
    void replaceVideoMatrixNodes(const std::vector<sVideoMatrixNodeInfo>& nodes,
                                 const std::set<quint64>& shown = {});
    std::vector<sVideoMatrixNodeInfo> getVideoMatrixNodeList() const;
    void clearVideoMatrixSignal();
    void resetVideoMatrixInfo();
    void updateVideoMatrixNode(const sVideoMatrixInfo& videoMatrixInfo);
    // A 12507 reply: every output cleared, then the reply's pairs, in one
    // step. `requestSerial`: the recall it answers for certain (0: none);
    // the switches asked before that recall are replaced by it, and it
    // stays laid over the reads that do not show it, as a switch does.
    void applyVideoMatrixScene(const std::vector<sVideoMatrixInfo>& pairs, quint64 requestSerial = 0);

    // The operator's switches of outputs' inputs (a drag, an unbind, the
    // outputs cleared, a recall's routes) that the manager is not known to
    // hold yet. Each is drawn as asked until a read that shows what became
    // of it: one written after its own answer came, or after its code's
    // patience passed (COpenRequests::readShowsChange). A read written
    // before it never draws over it; a refusal takes it back at once.
    // The switch `requestSerial` (its waiter's, CAutoSync::lastSerial),
    // done or unanswered: shown now. `clearsAll`: every output is cleared
    // first.
    void noteRoutesAsked(quint64 requestSerial, const std::vector<sVideoMatrixInfo>& routes, bool clearsAll = false);
    // The request serials of the switches laid over the reads.
    std::vector<quint64> routeAskSerials() const;
    // The manager refused the switch: what the outputs show comes back to
    // the last read with the other switches laid over it. False when no
    // such switch is kept.
    bool takeBackRoutes(quint64 requestSerial);
    // How many switches are laid over the reads (tests).
    int routeAskCount() const;
    void setVideoMatrixInfo(qint64 decoderID, qint64 signalID);
    qint64 GetBindSignalID(qint64 decoderID) const;
    void getVideoMatrixInfo(std::vector<sVideoMatrixInfo>& videoMatrixInfo) const;
    QString getVideoMatrixNodeName(qint64 decoderID) const;

    qint64 getCurSceneID() const;
    void setCurSceneID(qint64 sceneID);

    QStandardItemModel* getSceneModel() const { return m_pSceneModel.get(); }

private:
    void setSignalLocked(qint64 decoderID, qint64 signalID); // as shown
    void setReadSignalLocked(qint64 decoderID, qint64 signalID); // as last read
    // Under the lock: the outputs as last read (m_readNodes) with the
    // switches kept laid over them, oldest first.
    void overlayRoutesLocked();

    struct sRouteAsk
    {
        quint64 requestSerial = 0;
        bool clearsAll = false;
        std::vector<sVideoMatrixInfo> routes;
    };

    mutable QMutex m_mutex;
    qint64 m_curSceneID = 0;
    std::vector<sMatrixSceneInfo> vMatrixSceneInfo;
    std::vector<sVideoMatrixNodeInfo> vVideoMatrixInfo; // as shown
    // The outputs as the manager's last word had them (a read, a recall's
    // routes), before the switches were laid over them.
    std::vector<sVideoMatrixNodeInfo> m_readNodes;
    std::vector<sRouteAsk> m_routeAsks; // in the order asked (by request serial)
    std::unique_ptr<QStandardItemModel> m_pSceneModel;
};
