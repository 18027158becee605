#include "core/cmatrixmanagewidgetdata.h"

#include "core/pagedatarules.h"

CMatrixManageWidgetData::CMatrixManageWidgetData()
    : m_pSceneModel(std::make_unique<QStandardItemModel>())
{
}

CMatrixManageWidgetData::~CMatrixManageWidgetData() = default;

void CMatrixManageWidgetData::deleteSceneAllInfo()
{
    QMutexLocker lock(&m_mutex);
    vMatrixSceneInfo.clear();
}

void CMatrixManageWidgetData::addSceneInfo(const sMatrixSceneInfo& scene)
{
    QMutexLocker lock(&m_mutex);
    vMatrixSceneInfo.push_back(scene);
}

void CMatrixManageWidgetData::SortScene()
{
    QMutexLocker lock(&m_mutex);
    pagedata::sortByName(vMatrixSceneInfo, &sMatrixSceneInfo::sceneName);
}

void CMatrixManageWidgetData::replaceScenes(const std::vector<sMatrixSceneInfo>& scenes)
{
    std::vector<sMatrixSceneInfo> sorted = scenes;
    pagedata::sortByName(sorted, &sMatrixSceneInfo::sceneName);
    QMutexLocker lock(&m_mutex);
    vMatrixSceneInfo.swap(sorted);
}

void CMatrixManageWidgetData::updateSceneModel()
{
    std::vector<sMatrixSceneInfo> scenes;
    getMatrixSceneInfo(scenes);
    m_pSceneModel->clear();
    for (const sMatrixSceneInfo& scene : scenes) {
        m_pSceneModel->appendRow(pagedata::newListItem(QString::fromStdString(scene.sceneName),
                                                       pagedata::listInfo(scene.sceneID, scene.sceneName), false));
    }
}

int CMatrixManageWidgetData::GetSceneCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(vMatrixSceneInfo.size());
}

QStringList CMatrixManageWidgetData::getSceneNameList() const
{
    QMutexLocker lock(&m_mutex);
    QStringList names;
    for (const sMatrixSceneInfo& scene : vMatrixSceneInfo)
        names.append(QString::fromStdString(scene.sceneName));
    return names;
}

QString CMatrixManageWidgetData::getSceneName(qint64 sceneID) const
{
    QMutexLocker lock(&m_mutex);
    for (const sMatrixSceneInfo& scene : vMatrixSceneInfo) {
        if (scene.sceneID == sceneID)
            return QString::fromStdString(scene.sceneName);
    }
    return QString();
}

void CMatrixManageWidgetData::getMatrixSceneInfo(std::vector<sMatrixSceneInfo>& matrixSceneInfo) const
{
    QMutexLocker lock(&m_mutex);
    matrixSceneInfo = vMatrixSceneInfo;
}

void CMatrixManageWidgetData::deleteVideoMatrixNodeList()
{
    QMutexLocker lock(&m_mutex);
    vVideoMatrixInfo.clear();
}

void CMatrixManageWidgetData::addVideoMatrixNode(const sVideoMatrixNodeInfo& node)
{
    QMutexLocker lock(&m_mutex);
    vVideoMatrixInfo.push_back(node);
}

void CMatrixManageWidgetData::replaceVideoMatrixNodes(const std::vector<sVideoMatrixNodeInfo>& nodes)
{
    QMutexLocker lock(&m_mutex);
    vVideoMatrixInfo = nodes;
}

std::vector<sVideoMatrixNodeInfo> CMatrixManageWidgetData::getVideoMatrixNodeList() const
{
    QMutexLocker lock(&m_mutex);
    return vVideoMatrixInfo;
}

void CMatrixManageWidgetData::clearVideoMatrixSignal()
{
    QMutexLocker lock(&m_mutex);
    for (sVideoMatrixNodeInfo& node : vVideoMatrixInfo)
        node.signalID = 0;
}

void CMatrixManageWidgetData::resetVideoMatrixInfo()
{
    clearVideoMatrixSignal();
}

void CMatrixManageWidgetData::setSignalLocked(qint64 decoderID, qint64 signalID)
{
    for (sVideoMatrixNodeInfo& node : vVideoMatrixInfo) {
        if (node.id == decoderID)
            node.signalID = signalID;
    }
}

void CMatrixManageWidgetData::updateVideoMatrixNode(const sVideoMatrixInfo& videoMatrixInfo)
{
    QMutexLocker lock(&m_mutex);
    setSignalLocked(videoMatrixInfo.decoderID, videoMatrixInfo.signalID);
}

void CMatrixManageWidgetData::applyVideoMatrixScene(const std::vector<sVideoMatrixInfo>& pairs)
{
    QMutexLocker lock(&m_mutex);
    for (sVideoMatrixNodeInfo& node : vVideoMatrixInfo)
        node.signalID = 0;
    for (const sVideoMatrixInfo& pair : pairs)
        setSignalLocked(pair.decoderID, pair.signalID);
}

void CMatrixManageWidgetData::setVideoMatrixInfo(qint64 decoderID, qint64 signalID)
{
    QMutexLocker lock(&m_mutex);
    setSignalLocked(decoderID, signalID);
}

qint64 CMatrixManageWidgetData::GetBindSignalID(qint64 decoderID) const
{
    QMutexLocker lock(&m_mutex);
    for (const sVideoMatrixNodeInfo& node : vVideoMatrixInfo) {
        if (node.id == decoderID)
            return node.signalID;
    }
    return 0;
}

void CMatrixManageWidgetData::getVideoMatrixInfo(std::vector<sVideoMatrixInfo>& videoMatrixInfo) const
{
    QMutexLocker lock(&m_mutex);
    videoMatrixInfo.clear();
    for (const sVideoMatrixNodeInfo& node : vVideoMatrixInfo)
        videoMatrixInfo.push_back(sVideoMatrixInfo{node.id, node.signalID});
}

QString CMatrixManageWidgetData::getVideoMatrixNodeName(qint64 decoderID) const
{
    QMutexLocker lock(&m_mutex);
    for (const sVideoMatrixNodeInfo& node : vVideoMatrixInfo) {
        if (node.id == decoderID)
            return QStringLiteral("%1 (%2)").arg(QString::fromStdString(node.name), QString::fromStdString(node.ip));
    }
    return QString();
}

qint64 CMatrixManageWidgetData::getCurSceneID() const
{
    QMutexLocker lock(&m_mutex);
    return m_curSceneID;
}

void CMatrixManageWidgetData::setCurSceneID(qint64 sceneID)
{
    QMutexLocker lock(&m_mutex);
    m_curSceneID = sceneID;
}
