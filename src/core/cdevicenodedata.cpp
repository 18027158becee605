/*
 * Stores the device nodes and fills a Qt item model from them. The list is copy-on-write:
 * editNodes and refill swap in a new list under m_mtx, while readers take a snapshot and scan it
 * without the lock. refill and addDeviceInfo pass nodes through prepareNode, so a stored address
 * is either valid or empty and ipint agrees with it. The three update methods sort the stored list
 * by address and then rebuild m_pModel, which the mutex does not cover and which belongs to the
 * GUI thread.
 */
#include "cdevicenodedata.h"

#include "itemroles.h"
#include "listdiff.h"
#include "listids.h"
#include "cnameorder.h"
#include "utils.h"

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QThread>

#include <algorithm>

namespace {

using NodeList = std::vector<sDeviceNodeInfo>;

// The pointer leads into the list, so a caller must hold its snapshot for as long as it uses the
// result.
const sDeviceNodeInfo* findNode(const NodeList& list, qint64 id)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [id](const sDeviceNodeInfo& n) { return n.deviceID == id; });
    return it == list.end() ? nullptr : &*it;
}

// An id that is not stored counts as a change.
bool nodeChanged(const sDeviceNodeInfo& prepared, const NodeList& stored)
{
    const sDeviceNodeInfo* found = findNode(stored, prepared.deviceID);
    return !found || *found != prepared;
}

// Also applies the id rules of listids.h: no node with an id that names
// nothing, none twice.
NodeList prepared(const NodeList& list)
{
    NodeList nodes = list;
    listids::keepFirstValid(nodes, [](const sDeviceNodeInfo& n) { return n.deviceID; });
    for (sDeviceNodeInfo& node : nodes)
        CDeviceNodeData::prepareNode(node);
    return nodes;
}

bool nodesDiffer(const NodeList& preparedList, const NodeList& stored)
{
    return listDiffers(preparedList, stored, [](const sDeviceNodeInfo& n) { return n.deviceID; });
}

// A mode other than 0 overrides type: mode 2 accepts just decoder nodes with devMode 1, even if
// type asks for another kind. With mode 0 the type alone decides.
bool passesFilter(const sDeviceNodeInfo& node, ENodeType type, int mode)
{
    if (mode != 0)
        return node.type == e_decoderNode && node.devMode + 1 == mode;
    return type == e_allNode || node.type == type;
}

} // namespace

// Empty gives 0, so nodes without an address come first in sortByIp.
quint32 ipToInteger(const std::string& ip)
{
    if (ip.empty())
        return 0;
    return IpToInt(ip);
}

CDeviceNodeData* CDeviceNodeData::getInstance()
{
    static CDeviceNodeData* instance = new CDeviceNodeData; // never destroyed
    return instance;
}

// Starts with an empty list, not a null pointer, because editNodes and the readers dereference it
// unchecked.
CDeviceNodeData::CDeviceNodeData()
    : m_vDeviceInfo(std::make_shared<const NodeList>())
    , m_pModel(new QStandardItemModel)
{
    // The socket thread may be the first to ask for the store; the model
    // belongs to the GUI thread all the same.
    if (QCoreApplication* app = QCoreApplication::instance())
        m_pModel->moveToThread(app->thread());
}

void CDeviceNodeData::prepareNode(sDeviceNodeInfo& node)
{
    if (!IsValidIP(QString::fromStdString(node.deviceIP)))
        node.deviceIP.clear();
    node.ipint = ipToInteger(node.deviceIP);
}

// The edit runs on a private copy with m_mtx held, so snapshots already handed out never change.
// It must not call another method that locks m_mtx, as std::mutex is not recursive and the thread
// would deadlock. If the edit throws, the stored list stays as it was. The returned snapshot is
// the very list this edit produced.
template<class Edit>
CDeviceNodeData::NodeSnapshot CDeviceNodeData::editNodes(Edit&& edit)
{
    std::lock_guard<std::mutex> locker(m_mtx);
    auto copy = std::make_shared<NodeList>(*m_vDeviceInfo);
    edit(*copy);
    m_vDeviceInfo = std::move(copy);
    return NodeSnapshot(m_vDeviceInfo);
}

// The lock covers just taking the reference; the list behind it is not modified once published.
CDeviceNodeData::NodeSnapshot CDeviceNodeData::snapshot() const
{
    std::lock_guard<std::mutex> locker(m_mtx);
    return NodeSnapshot(m_vDeviceInfo);
}

// Compares in stored form. Raw input could report a change for a malformed address that storing it
// would merely clear again.
bool CDeviceNodeData::nodeHasChange(const std::vector<sDeviceNodeInfo>& list) const
{
    const NodeSnapshot stored = snapshot();
    return nodesDiffer(prepared(list), *stored);
}

bool CDeviceNodeData::nodeIsChange(const sDeviceNodeInfo& node) const
{
    sDeviceNodeInfo copy = node;
    prepareNode(copy);
    const NodeSnapshot stored = snapshot();
    return nodeChanged(copy, *stored);
}

// Preparation happens before the lock to keep it short. Comparison and swap share one lock, so the
// result describes exactly the list that was replaced.
bool CDeviceNodeData::refill(const std::vector<sDeviceNodeInfo>& list)
{
    auto nodes = std::make_shared<const NodeList>(prepared(list));
    std::lock_guard<std::mutex> locker(m_mtx);
    const bool changed = nodesDiffer(*nodes, *m_vDeviceInfo);
    m_vDeviceInfo = std::move(nodes);
    return changed;
}

void CDeviceNodeData::deleteAllDeviceInfo()
{
    editNodes([](NodeList& list) { list.clear(); });
}

// The caller's node is altered too: it comes back with ipint set and an invalid address cleared.
// The id rules that refill applies are not applied here.
void CDeviceNodeData::addDeviceInfo(sDeviceNodeInfo& node)
{
    prepareNode(node);
    editNodes([&node](NodeList& list) { list.push_back(node); });
}

QStandardItemModel* CDeviceNodeData::getModel() const
{
    return m_pModel;
}

CDeviceNodeData::NodeSnapshot CDeviceNodeData::sortByIp()
{
    // The sorted list itself, not whatever a refill swapped in after the sort.
    return editNodes([](NodeList& list) {
        // Stable, so nodes with equal addresses keep their previous order, such as the name order
        // left by SortDeviceNode.
        std::stable_sort(list.begin(), list.end(), [](const sDeviceNodeInfo& a, const sDeviceNodeInfo& b) {
            return a.ipint < b.ipint;
        });
    });
}

// accept decides whether a node gets a row and fills in the data to show. Each item carries its
// own copy of the node, so the model does not depend on the snapshot, and appendRow gives the item
// to the model.
template<class Accept>
void CDeviceNodeData::rebuildModel(const std::vector<sDeviceNodeInfo>& nodes, Accept&& accept)
{
    m_pModel->clear();
    for (const sDeviceNodeInfo& node : nodes) {
        sDeviceNodeInfo row;
        if (!accept(node, row))
            continue;
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue(row), ItemIdRole);
        m_pModel->appendRow(item);
    }
}

// With unique ids this amounts to testing each node itself. Where an id repeats, its entries all
// show the first one that passes the filter.
void CDeviceNodeData::updateCurData(ENodeType type, int mode)
{
    const NodeSnapshot nodes = sortByIp();
    rebuildModel(*nodes, [&](const sDeviceNodeInfo& node, sDeviceNodeInfo& row) {
        // The first stored node with the id decides, as getNodeInfo does.
        const sDeviceNodeInfo* first = nullptr;
        for (const sDeviceNodeInfo& n : *nodes) {
            if (n.deviceID == node.deviceID && passesFilter(n, type, mode)) {
                first = &n;
                break;
            }
        }
        if (!first)
            return false;
        row = *first;
        return true;
    });
}

// Only node.deviceID is read. On success the whole node is overwritten; on false it is left
// untouched.
bool CDeviceNodeData::getNodeInfo(sDeviceNodeInfo& node, ENodeType type, int mode) const
{
    const NodeSnapshot nodes = snapshot();
    for (const sDeviceNodeInfo& n : *nodes) {
        if (n.deviceID == node.deviceID && passesFilter(n, type, mode)) {
            node = n;
            return true;
        }
    }
    return false;
}

void CDeviceNodeData::getDeviceTypeList(QStringList& list) const
{
    list.clear();
    list << QObject::tr("所有类型") << QObject::tr("解码节点") << QObject::tr("编码节点");
}

// Entry 0 means all modes, as mode 0 does in passesFilter.
void CDeviceNodeData::getDeviceModelList(QStringList& list) const
{
    list.clear();
    list << QObject::tr("所有模式") << QObject::tr("大屏") << QObject::tr("坐席") << QObject::tr("矩阵");
}

// Sorts a separate list of names, so the stored order stays as it is, unlike with SortDeviceNode.
QStringList CDeviceNodeData::GetNodeNameList() const
{
    const NodeSnapshot nodes = snapshot();
    std::vector<std::string> names;
    for (const sDeviceNodeInfo& n : *nodes)
        names.push_back(n.name);
    std::stable_sort(names.begin(), names.end(), CompareByname);
    QStringList result;
    for (const std::string& name : names)
        result << QString::fromStdString(name);
    return result;
}

QString CDeviceNodeData::GetNodeNameFromID(qint64 id) const
{
    const NodeSnapshot nodes = snapshot();
    const sDeviceNodeInfo* found = findNode(*nodes, id);
    return found ? QString::fromStdString(found->name) : QString();
}

// Empty for an unknown id, and also for a node whose address prepareNode cleared.
QString CDeviceNodeData::GetNodeIPFromID(qint64 id) const
{
    const NodeSnapshot nodes = snapshot();
    const sDeviceNodeInfo* found = findNode(*nodes, id);
    return found ? QString::fromStdString(found->deviceIP) : QString();
}

// If several nodes share the name, the first in the current stored order answers, so a sort in
// between can change the result.
QString CDeviceNodeData::GetNodeIpFromName(const QString& name) const
{
    const std::string bytes = name.toStdString();
    const NodeSnapshot nodes = snapshot();
    for (const sDeviceNodeInfo& n : *nodes) {
        if (n.name == bytes)
            return QString::fromStdString(n.deviceIP);
    }
    return QString();
}

// Both texts must match exactly; 0 means that no node has this pair.
qint64 CDeviceNodeData::GetNodeIDFromNameAndIP(const QString& name, const QString& ip) const
{
    const std::string nameBytes = name.toStdString();
    const std::string ipBytes = ip.toStdString();
    const NodeSnapshot nodes = snapshot();
    for (const sDeviceNodeInfo& n : *nodes) {
        if (n.name == nameBytes && n.deviceIP == ipBytes)
            return n.deviceID;
    }
    return 0;
}

// The name order lasts until the next sortByIp, which each model update runs.
void CDeviceNodeData::SortDeviceNode()
{
    editNodes([](NodeList& list) {
        std::stable_sort(list.begin(), list.end(), [](const sDeviceNodeInfo& a, const sDeviceNodeInfo& b) {
            return CompareByname(a.name, b.name);
        });
    });
}

// Removes the first match. An unknown id changes nothing, though a fresh copy of the list is still
// swapped in.
void CDeviceNodeData::deleteDeviceInfo(qint64 id)
{
    editNodes([id](NodeList& list) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [id](const sDeviceNodeInfo& n) { return n.deviceID == id; });
        if (it != list.end())
            list.erase(it);
    });
}

void CDeviceNodeData::updateCurTypeModel(ENodeType type)
{
    const NodeSnapshot nodes = sortByIp();
    rebuildModel(*nodes, [type](const sDeviceNodeInfo& node, sDeviceNodeInfo& row) {
        if (!passesFilter(node, type, 0))
            return false;
        row = node;
        return true;
    });
}

// Mode 0 gives every node a row. For other modes e_allNode is a mere placeholder, since
// passesFilter then ignores the type.
void CDeviceNodeData::updateCurModel(int mode)
{
    const NodeSnapshot nodes = sortByIp();
    rebuildModel(*nodes, [mode](const sDeviceNodeInfo& node, sDeviceNodeInfo& row) {
        if (mode != 0 && !passesFilter(node, e_allNode, mode))
            return false;
        row = node;
        return true;
    });
}
