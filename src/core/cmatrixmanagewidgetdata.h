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
    // A 12513 reply: the list replaced in one step, not sorted.
    void replaceVideoMatrixNodes(const std::vector<sVideoMatrixNodeInfo>& nodes);
    std::vector<sVideoMatrixNodeInfo> getVideoMatrixNodeList() const;
    void clearVideoMatrixSignal();
    void resetVideoMatrixInfo();
    void updateVideoMatrixNode(const sVideoMatrixInfo& videoMatrixInfo);
    // A 12507 reply: every output cleared, then the reply's pairs, in one step.
    void applyVideoMatrixScene(const std::vector<sVideoMatrixInfo>& pairs);
    void setVideoMatrixInfo(qint64 decoderID, qint64 signalID);
    qint64 GetBindSignalID(qint64 decoderID) const;
    void getVideoMatrixInfo(std::vector<sVideoMatrixInfo>& videoMatrixInfo) const;
    QString getVideoMatrixNodeName(qint64 decoderID) const;

    qint64 getCurSceneID() const;
    void setCurSceneID(qint64 sceneID);

    QStandardItemModel* getSceneModel() const { return m_pSceneModel.get(); }

private:
    void setSignalLocked(qint64 decoderID, qint64 signalID);

    mutable QMutex m_mutex;
    qint64 m_curSceneID = 0;
    std::vector<sMatrixSceneInfo> vMatrixSceneInfo;
    std::vector<sVideoMatrixNodeInfo> vVideoMatrixInfo;
    std::unique_ptr<QStandardItemModel> m_pSceneModel;
};
