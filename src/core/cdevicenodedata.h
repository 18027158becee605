#pragma once
// The process-wide store of the installation's decoder and encoder nodes,
// filled from the node list reply (11010) on the socket thread; it owns the
// device-node page's table model and answers the node look-ups of the
// central-control editors.
//
// Threads (doc/threading.md): one lock over an immutable snapshot of the
// node list; the model belongs to the GUI thread.

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commonDefine.h"
#include "cprotocoldata.h"
#include "snapshot.h"

class QStandardItemModel;

// The dotted address as a number, first part most significant; 0 for the
// empty text. Given only texts that passed IsValidIP, or empty ones.
quint32 ipToInteger(const std::string& ip);

class CDeviceNodeData
{
public:
    using NodeSnapshot = Snapshot<sDeviceNodeInfo>;

    static CDeviceNodeData* getInstance();

    // A node as the store keeps it: an address that is not a valid IPv4
    // address blanked, ipint computed from the address.
    static void prepareNode(sDeviceNodeInfo& node);

    // Change tests; the nodes of `list` are prepared (on copies) first, so a
    // reply equal to the stored one is no change.
    bool nodeHasChange(const std::vector<sDeviceNodeInfo>& list) const;
    bool nodeIsChange(const sDeviceNodeInfo& node) const;
    // Replaces the list with the prepared nodes of `list` in reply order, in
    // one step; true when that changed it.
    bool refill(const std::vector<sDeviceNodeInfo>& list);

    // Single steps, each one locked swap; a reply is stored with refill().
    void deleteAllDeviceInfo();
    void addDeviceInfo(sDeviceNodeInfo& node); // prepares the caller's record, stores a copy

    // The page's model (GUI thread): one item per row, the row's
    // sDeviceNodeInfo at ItemIdRole.
    QStandardItemModel* getModel() const;
    // Rebuilds the model: store sorted by ipint, nodes that pass the filter.
    void updateCurData(ENodeType type, int mode);
    // mode 0: nodes of `type` (every type for 0); mode m: decoders with devMode m - 1.
    bool getNodeInfo(sDeviceNodeInfo& node, ENodeType type, int mode) const;
    void getDeviceTypeList(QStringList& list) const;
    void getDeviceModelList(QStringList& list) const;

    // Look-ups (any thread).
    QStringList GetNodeNameList() const;
    QString GetNodeNameFromID(qint64 id) const;
    QString GetNodeIPFromID(qint64 id) const;
    QString GetNodeIpFromName(const QString& name) const;
    qint64 GetNodeIDFromNameAndIP(const QString& name, const QString& ip) const;

    // Edits and model variants of the class that no page uses yet.
    void SortDeviceNode();
    void deleteDeviceInfo(qint64 id);
    void updateCurTypeModel(ENodeType type);
    void updateCurModel(int mode);

private:
    CDeviceNodeData();

    // Changes a copy of the list and swaps it in; gives the new list.
    template<class Edit>
    NodeSnapshot editNodes(Edit&& edit);
    NodeSnapshot snapshot() const;
    NodeSnapshot sortByIp();
    template<class Accept>
    void rebuildModel(const std::vector<sDeviceNodeInfo>& nodes, Accept&& accept);

    mutable std::mutex m_mtx; // std::mutex: ThreadSanitizer sees its ordering
    std::shared_ptr<const std::vector<sDeviceNodeInfo>> m_vDeviceInfo;
    QStandardItemModel* m_pModel = nullptr;
};
