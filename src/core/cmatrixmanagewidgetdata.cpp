/*
 * Keeps the matrix scenes and the signal routed to each decoder node, under one mutex. Routes have
 * three parts: the nodes as last read, the route requests still waiting to show up in a read, and
 * the displayed list, which is the first with the second laid over it in serial order. A new read,
 * a new request, a recall or a withdrawal changes the first two and then rebuilds the displayed
 * list. Direct edits write the read and displayed lists together.
 */
#include "core/cmatrixmanagewidgetdata.h"

#include "core/pagedatarules.h"

#include <algorithm>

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

// Copying and sorting happen before the lock, so readers wait just for the swap and see either the
// old list or the complete new one.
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
    // getMatrixSceneInfo locks and releases the mutex itself; the model is then filled from the
    // copy.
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

// Waiting requests are kept, so they are laid over the nodes of the next replaceVideoMatrixNodes.
void CMatrixManageWidgetData::deleteVideoMatrixNodeList()
{
    QMutexLocker lock(&m_mutex);
    vVideoMatrixInfo.clear();
    m_readNodes.clear();
}

// Goes into both lists, since the next overlay rebuilds the displayed one from m_readNodes and
// would lose a node added there alone.
void CMatrixManageWidgetData::addVideoMatrixNode(const sVideoMatrixNodeInfo& node)
{
    QMutexLocker lock(&m_mutex);
    vVideoMatrixInfo.push_back(node);
    m_readNodes.push_back(node);
}

// The set names the request serials whose outcome this read already includes. With requests 5 and
// 7 waiting and 5 in the set, 5 is dropped and the read decides its decoders, while 7 is still
// laid on top.
void CMatrixManageWidgetData::replaceVideoMatrixNodes(const std::vector<sVideoMatrixNodeInfo>& nodes,
                                                      const std::set<quint64>& shown)
{
    QMutexLocker lock(&m_mutex);
    m_readNodes = nodes;
    // The read shows what became of these: what it holds stands.
    m_routeAsks.erase(std::remove_if(m_routeAsks.begin(), m_routeAsks.end(),
                                     [&shown](const sRouteAsk& ask) { return shown.count(ask.requestSerial) != 0; }),
                      m_routeAsks.end());
    overlayRoutesLocked();
}

// The caller must hold m_mutex. Starting from the read each time lets a removed request vanish
// without an undo record. Order decides conflicts: a later request overrides an earlier one, and
// one with clearsAll also wipes the routes of those before it.
void CMatrixManageWidgetData::overlayRoutesLocked()
{
    vVideoMatrixInfo = m_readNodes;
    for (const sRouteAsk& ask : m_routeAsks) {
        if (ask.clearsAll) {
            for (sVideoMatrixNodeInfo& node : vVideoMatrixInfo)
                node.signalID = 0;
        }
        for (const sVideoMatrixInfo& route : ask.routes)
            setSignalLocked(route.decoderID, route.signalID);
    }
}

void CMatrixManageWidgetData::noteRoutesAsked(quint64 requestSerial, const std::vector<sVideoMatrixInfo>& routes,
                                              bool clearsAll)
{
    QMutexLocker lock(&m_mutex);
    sRouteAsk ask;
    ask.requestSerial = requestSerial;
    ask.clearsAll = clearsAll;
    ask.routes = routes;
    // Kept in the order asked: a recall's routes are noted when they come,
    // after switches asked later may have been noted.
    const auto at = std::upper_bound(m_routeAsks.begin(), m_routeAsks.end(), requestSerial,
                                     [](quint64 serial, const sRouteAsk& other) { return serial < other.requestSerial; });
    // The vector must stay sorted by serial for upper_bound. With 3 and 8 waiting, 5 goes between
    // them, so the routes of 8 still win.
    m_routeAsks.insert(at, std::move(ask));
    overlayRoutesLocked();
}

std::vector<quint64> CMatrixManageWidgetData::routeAskSerials() const
{
    QMutexLocker lock(&m_mutex);
    std::vector<quint64> serials;
    for (const sRouteAsk& ask : m_routeAsks)
        serials.push_back(ask.requestSerial);
    return serials;
}

// Brings back whatever lay beneath: if requests 4 and 6 route one decoder to signals 10 and 20,
// taking back 6 shows 10 again. Returns false when the serial is not waiting, and for 0, which
// stands for no request.
bool CMatrixManageWidgetData::takeBackRoutes(quint64 requestSerial)
{
    QMutexLocker lock(&m_mutex);
    const auto ask = std::find_if(m_routeAsks.begin(), m_routeAsks.end(), [requestSerial](const sRouteAsk& a) {
        return a.requestSerial == requestSerial;
    });
    if (requestSerial == 0 || ask == m_routeAsks.end())
        return false;
    m_routeAsks.erase(ask);
    overlayRoutesLocked();
    return true;
}

int CMatrixManageWidgetData::routeAskCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_routeAsks.size());
}

std::vector<sVideoMatrixNodeInfo> CMatrixManageWidgetData::getVideoMatrixNodeList() const
{
    QMutexLocker lock(&m_mutex);
    return vVideoMatrixInfo;
}

void CMatrixManageWidgetData::clearVideoMatrixSignal()
{
    QMutexLocker lock(&m_mutex);
    // A direct edit, kept until the next read, as the read's own.
    for (auto* nodes : {&vVideoMatrixInfo, &m_readNodes}) {
        for (sVideoMatrixNodeInfo& node : *nodes)
            node.signalID = 0;
    }
}

// Takes no lock here, because clearVideoMatrixSignal locks the same non-recursive mutex.
void CMatrixManageWidgetData::resetVideoMatrixInfo()
{
    clearVideoMatrixSignal();
}

// Needs m_mutex held, and changes the displayed list alone; the next overlay discards the value
// unless a request or the read holds it too. An unknown decoder is ignored.
void CMatrixManageWidgetData::setSignalLocked(qint64 decoderID, qint64 signalID)
{
    for (sVideoMatrixNodeInfo& node : vVideoMatrixInfo) {
        if (node.id == decoderID)
            node.signalID = signalID;
    }
}

void CMatrixManageWidgetData::setReadSignalLocked(qint64 decoderID, qint64 signalID)
{
    for (sVideoMatrixNodeInfo& node : m_readNodes) {
        if (node.id == decoderID)
            node.signalID = signalID;
    }
}

// Both lists are written so that the edit survives the next overlay, which copies m_readNodes over
// the displayed list.
void CMatrixManageWidgetData::updateVideoMatrixNode(const sVideoMatrixInfo& videoMatrixInfo)
{
    QMutexLocker lock(&m_mutex);
    setSignalLocked(videoMatrixInfo.decoderID, videoMatrixInfo.signalID);
    setReadSignalLocked(videoMatrixInfo.decoderID, videoMatrixInfo.signalID);
}

// Decoders the scene does not name end at signal 0, as the read is zeroed before the pairs are
// set. A serial of 0 records no request, so the result lasts only until the next read, and all
// waiting requests stay on top.
void CMatrixManageWidgetData::applyVideoMatrixScene(const std::vector<sVideoMatrixInfo>& pairs, quint64 requestSerial)
{
    QMutexLocker lock(&m_mutex);
    // The manager's word on every route, as of the recall.
    for (sVideoMatrixNodeInfo& node : m_readNodes)
        node.signalID = 0;
    for (const sVideoMatrixInfo& pair : pairs)
        setReadSignalLocked(pair.decoderID, pair.signalID);
    if (requestSerial != 0) {
        // The switches the manager took before the recall are replaced by
        // it; the recall is laid over the reads taken before it.
        m_routeAsks.erase(std::remove_if(m_routeAsks.begin(), m_routeAsks.end(),
                                         [requestSerial](const sRouteAsk& ask) {
                                             // Including the equal serial keeps one entry per
                                             // recall if the same one is applied twice.
                                             return ask.requestSerial <= requestSerial;
                                         }),
                          m_routeAsks.end());
        sRouteAsk recall;
        recall.requestSerial = requestSerial;
        // An older read may arrive later with routes the scene dropped; clearing again in the
        // overlay keeps them hidden.
        recall.clearsAll = true;
        recall.routes = pairs;
        // The front is the sorted place, as the requests left all have higher serials. With 4, 5
        // and 8 waiting, recall 6 leaves 6 and 8, so switch 8 still shows over the scene.
        m_routeAsks.insert(m_routeAsks.begin(), std::move(recall));
    }
    overlayRoutesLocked();
}

void CMatrixManageWidgetData::setVideoMatrixInfo(qint64 decoderID, qint64 signalID)
{
    QMutexLocker lock(&m_mutex);
    setSignalLocked(decoderID, signalID);
    setReadSignalLocked(decoderID, signalID);
}

// A result of 0 means either no signal or an unknown decoder.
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
        // The two-argument form of arg fills both places in one pass, so a percent sign and digit
        // inside a node name are not taken for a placeholder.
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

// The id is not checked against the scene list, and replacing the scenes does not reset it.
void CMatrixManageWidgetData::setCurSceneID(qint64 sceneID)
{
    QMutexLocker lock(&m_mutex);
    m_curSceneID = sceneID;
}
