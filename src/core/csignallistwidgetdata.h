#pragma once
// The signal tab of the signal list panel: a three-level tree (folders, main
// signals, clips) or, while the operator searches, a flat list. After the
// first build the tree follows the signal store by applying only the
// differences to its rows.
//
// After any update the tree is exactly the one a full build from the same
// stores gives, in the same order: the update works out that tree and brings
// each parent's rows to it, keeping the rows whose id stays (so a view keeps
// their expansion and selection), inserting new rows at their sorted place
// and moving the rows whose place changed (a rename). The rows it inserted or
// moved are reported, so the view can open them as a full build would. When
// many rows change at once the new tree is built in a model of its own, which
// no view watches, and that model replaces the shown one in one step: the
// view then lays the tree out once instead of once per row (the panel keeps
// its expansion, selection and scroll position across the swap).
//
// That new tree can be built in slices (startTreeUpdate): a few hundred rows
// at a time, between which the GUI thread returns to its event loop, so a
// list of thousands of signals does not hold the window still. The shown
// tree stays as it was until the new one is complete. A refill of the store
// during the build starts it again from the new lists; the same lists
// announced again leave it going. Lists the tree already shows (or is
// being built from) are not compared again.
//
// The Part's single-row operations (AddModel..., Delete..., ModifyModelItem)
// find rows through an id -> rows index, built when they first need it.
//
// GUI thread only: it reads snapshots of the stores, which the socket
// thread refills (doc/threading.md).

#include "core/csignallistmode.h"
#include "core/csignalsource.h"
#include "cprotocoldata.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class QStandardItem;

class CSignalListWidgetData
{
public:
    CSignalListWidgetData();
    ~CSignalListWidgetData();
    CSignalListWidgetData(const CSignalListWidgetData&) = delete;
    CSignalListWidgetData& operator=(const CSignalListWidgetData&) = delete;

    // The model of the tree. UpdateTreeMode may replace it by a new one when
    // many rows change; the one it replaced stays alive until
    // releaseReplacedModel() or the next replacement, so that a view can
    // read its state from it before it moves to the new one.
    CSignalListMode* getModel() const { return m_pModel.get(); }
    void releaseReplacedModel();

    // Full rebuild of the tree from the stores.
    void InitTreeMode();
    // Brings the tree up to date with the stores by differences.
    void UpdateTreeMode();
    // The same, but a new tree built apart is made at most `rowsPerSlice`
    // rows at a time (0: all at once): true when the tree is up to date,
    // false while a build is under way, which continueTreeUpdate carries on
    // until it returns true. Called during a build, it leaves the build
    // going when the store's lists are those it builds and starts it again
    // from the store's new lists otherwise.
    bool startTreeUpdate(int rowsPerSlice);
    bool continueTreeUpdate(int rowsPerSlice);
    // A build started by startTreeUpdate is under way (InitTreeMode and
    // updateSrcCompleterMode cancel it).
    bool isBuilding() const { return m_build != nullptr; }
    // The rows the last UpdateTreeMode inserted into the shown model or moved
    // inside it (each with the rows under it); empty when it replaced the model.
    const QVector<QStandardItem*>& insertedRows() const { return m_insertedRows; }
    // Flat search list of every visible signal whose name holds `text`; true when it has rows.
    bool updateSrcCompleterMode(const QString& text);

    bool getSignalInfo(qint64 signalID, sSignalInfo& info) const;
    QString getSignalName(qint64 signalID) const;
    QStringList getSignalNameList() const;
    QStringList getNodeNameList() const;

    // Tree operations.
    void AddModelGroupItem(qint64 groupID, const std::vector<sSignalGroupInfo>& groups,
                           const std::vector<sSignalInfo>& signalList);
    void AddModelMainSignalItem(qint64 signalID, qint64 groupID, const std::vector<sSignalInfo>& signalList);
    void AddModelCopySignalItem(qint64 signalID, const std::vector<sSignalInfo>& signalList);
    void ModifyModelItem(qint64 itemID, const std::vector<sSignalGroupInfo>& groups,
                         const std::vector<sSignalInfo>& signalList);
    void DeleteModelEveryItemFromID(qint64 itemID);
    void DeleteGroupSigleItem(qint64 itemID, qint64 groupID);
    static bool GetGroupInfo(qint64 groupID, sSignalGroupInfo& group, const std::vector<sSignalGroupInfo>& groups);
    static bool GetSignalInfo(qint64 signalID, sSignalInfo& signal, const std::vector<sSignalInfo>& signalList);
    static qint64 GetItemID(const QStandardItem* item);
    void UpdateSignalData();

    // Refills with more row changes than this are applied to a copy of the tree.
    static constexpr int kBulkRowChanges = 64;

private:
    struct SignalLookup;
    struct TreeNode;
    struct TreeBuild;
    void cancelBuild();
    // The row of a node without the rows under it.
    QStandardItem* newOwnRow(const TreeNode& node, int level) const;
    // The tree a full build gives, as ids and records; false when the lists
    // hold repeated ids (then only the row-by-row build gives that tree).
    static bool buildTarget(const std::vector<sSignalInfo>& signalList, const std::vector<sSignalGroupInfo>& groups,
                            std::vector<TreeNode>& top);
    // A full build of the stores' lists into `model` (emptied first).
    void fillModel(CSignalListMode* model, const std::vector<sSignalInfo>& signalList,
                   const std::vector<sSignalGroupInfo>& groups);
    QStandardItem* newRowFor(const TreeNode& node, int level) const;
    // Brings the rows under `parent` (the top level when null) to `target`.
    void reconcile(QStandardItem* parent, const std::vector<TreeNode>& target, int level,
                   const QHash<qint64, const sSignalInfo*>& oldSignalById,
                   const QHash<qint64, const sSignalGroupInfo*>& oldGroupById);
    void addGroupItem(qint64 groupID, const std::vector<sSignalGroupInfo>& groups,
                      const std::vector<sSignalInfo>& signalList, const SignalLookup& lookup);
    void addMainSignalItem(qint64 signalID, qint64 groupID, const std::vector<sSignalInfo>& signalList,
                           const SignalLookup& lookup);
    void addCopySignalItem(qint64 signalID, const std::vector<sSignalInfo>& signalList,
                           const SignalLookup& lookup);
    void modifyItem(qint64 itemID, const std::vector<sSignalGroupInfo>& groups,
                    const std::vector<sSignalInfo>& signalList, const SignalLookup& lookup);

    // The id -> rows index over m_pModel.
    void indexRows(QStandardItem* item);
    void unindexRows(QStandardItem* item);
    void reindexModel();
    void removeRow(QStandardItem* item);
    void appendRow(QStandardItem* parent, QStandardItem* item);
    // Rows of `id` at `level` (1 top, 2 main signal, 3 clip), in tree order.
    QVector<QStandardItem*> rowsOf(qint64 id, int level) const;
    // Row of the first top-level row with that id; -1 when none.
    int firstTopRowOf(qint64 id) const;
    // m_vSignal (visible signals only) and m_vGroup from these copies.
    void rememberShown(std::vector<sSignalInfo> signalList, std::vector<sSignalGroupInfo> groups);
    // The tree now shows the store's lists signalList and groups: they are
    // kept, and rememberShown takes its copies from them.
    void rememberShownLists(const CSignalSource::SignalSnapshot& signalList, const CSignalSource::GroupSnapshot& groups);

    QStandardItem* newFolderItem(const QString& text, qint64 id, bool withKind) const;
    QStandardItem* newSignalItem(const sSignalInfo& signal, bool clip) const;
    void setSignalItem(QStandardItem* item, const sSignalInfo& signal, bool clip) const;

    std::unique_ptr<CSignalListMode> m_pModel;
    std::unique_ptr<CSignalListMode> m_pReplacedModel;
    QHash<qint64, QVector<QStandardItem*>> m_rowsById; // every row of m_pModel by its id
    bool m_rowsIndexed = false;                        // m_rowsById is up to date
    bool m_showsTree = true;                           // false while the model holds a search list
    QVector<QStandardItem*> m_insertedRows;
    // What every new signal row (0) and clip row (1) shares; see newSignalItem.
    mutable std::unique_ptr<QStandardItem> m_rowPrototypes[2];
    std::vector<sSignalInfo> m_vSignal;     // visible signals at the last build or update
    std::vector<sSignalGroupInfo> m_vGroup; // groups at the last build or update
    // The store's lists m_vSignal and m_vGroup were taken from.
    CSignalSource::SignalSnapshot m_shownSignals;
    CSignalSource::GroupSnapshot m_shownGroups;
    std::unique_ptr<TreeBuild> m_build; // a new tree under way; null when none
};
