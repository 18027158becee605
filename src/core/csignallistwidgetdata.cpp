#include "core/csignallistwidgetdata.h"

#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "utils.h"

#include <QCoreApplication>
#include <QIcon>
#include <QSet>
#include <QStandardItem>

#include <algorithm>
#include <limits>

namespace {

const char* const kFolderIcon = ":/res/res/image/tree/folder.svg";
const char* const kClipIcon = ":/res/res/image/tree/cut_signal.svg";

bool isHidden(const sSignalInfo& signal)
{
    return !isShownRight(signal.right);
}

std::vector<sSignalInfo> storeSignals()
{
    return CSignalSource::getInstance()->getAllSignal().copy();
}

std::vector<sSignalGroupInfo> storeGroups()
{
    return CSignalSource::getInstance()->getAllGroup().copy();
}

// Rows are dragged onto the wall with full rights on the screen module, and
// also with read-only rights: a wall the operator may only view refuses the
// drop and says why, rather than the drag never starting.
bool mayDragToWall()
{
    const int right = CConfig::getInstance()->getModuleRights().scrnRights;
    return right == e_all_right || right == e_read_only;
}

// The icon of a signal row by type and state, as getSignalImageURL names it.
QIcon signalIcon(const sSignalInfo& signal)
{
    static QHash<QPair<int, int>, QIcon> cache;
    // Types outside 0..2 have no icon whatever their state.
    const bool known = signal.signalType >= 0 && signal.signalType <= 2;
    const QPair<int, int> key(known ? signal.signalType : -1, known ? signal.status : 0);
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, svgPixmapIcon(getSignalImageURL(signal)));
    return *it;
}

QString rootText()
{
    return QCoreApplication::translate("CSignalListWidgetData", "所有信号源");
}

// Positions (into `values`) of a longest strictly increasing subsequence.
std::vector<int> longestIncreasing(const std::vector<int>& values)
{
    std::vector<int> tails;             // positions of the smallest tail of each length
    std::vector<int> before(values.size(), -1);
    for (int i = 0; i < int(values.size()); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), values[size_t(i)],
                                         [&values](int pos, int value) { return values[size_t(pos)] < value; });
        if (at != tails.begin())
            before[size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<int> lis(tails.size());
    for (int i = tails.empty() ? -1 : tails.back(), k = int(tails.size()) - 1; i >= 0; i = before[size_t(i)], --k)
        lis[size_t(k)] = i;
    return lis;
}

int levelOf(const QStandardItem* item)
{
    int level = 1;
    for (const QStandardItem* p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

// Where a row stands in the tree: its top-level row first, then its own row.
std::pair<int, int> treeOrder(const QStandardItem* item)
{
    const QStandardItem* top = item;
    while (top->parent())
        top = top->parent();
    return {top->row(), item->row()};
}

// The stores' comparison (CSignalSource::FindSingleSignal and
// FindSingleSignalGroup) over a map of the first record of each id.
template <typename T>
QHash<qint64, const T*> firstById(const std::vector<T>& list, qint64 T::*id)
{
    QHash<qint64, const T*> map;
    map.reserve(int(list.size()));
    for (const T& item : list) {
        if (!map.contains(item.*id))
            map.insert(item.*id, &item);
    }
    return map;
}

int findSignal(const sSignalInfo& s, const QHash<qint64, const sSignalInfo*>& list)
{
    const sSignalInfo* found = list.value(s.signalID, nullptr);
    if (!found)
        return 0;
    return *found == s ? 1 : 2;
}

int findGroup(const sSignalGroupInfo& g, const QHash<qint64, const sSignalGroupInfo*>& list)
{
    const sSignalGroupInfo* found = list.value(g.groupID, nullptr);
    if (!found)
        return 0;
    if (*found == g)
        return 1;
    return found->groupName == g.groupName ? 3 : 2;
}

} // namespace

// Positions in one signal list, made once per pass over it.
struct CSignalListWidgetData::SignalLookup
{
    explicit SignalLookup(const std::vector<sSignalInfo>& signalList)
    {
        byId.reserve(int(signalList.size()));
        for (int i = 0; i < int(signalList.size()); ++i) {
            byId[signalList[i].signalID].append(i);
            if (signalList[i].sourceID != 0)
                clipsOf[signalList[i].sourceID].append(i);
        }
    }
    QHash<qint64, QVector<int>> byId;    // positions of each id, in list order
    QHash<qint64, QVector<int>> clipsOf; // positions of the signals cut from each id, in list order
};

// One row of the tree a full build gives.
struct CSignalListWidgetData::TreeNode
{
    qint64 id = 0;
    const sSignalInfo* signal = nullptr;     // a signal or clip row
    const sSignalGroupInfo* group = nullptr; // a group folder (null for the root)
    std::vector<TreeNode> children;
};

// A new tree being built in slices: the lists it is built from (the nodes
// point into them), the top rows made so far, not yet in the model, and
// where the next slice goes on.
struct CSignalListWidgetData::TreeBuild
{
    CSignalSource::SignalSnapshot signalList;
    CSignalSource::GroupSnapshot groups;
    std::vector<TreeNode> top;
    std::vector<std::unique_ptr<QStandardItem>> topRows;
    size_t topAt = 0;   // the top row whose rows are being made
    size_t childAt = 0; // its next row to make
};

CSignalListWidgetData::CSignalListWidgetData()
    : m_pModel(std::make_unique<CSignalListMode>())
{
}

CSignalListWidgetData::~CSignalListWidgetData() = default;

QStandardItem* CSignalListWidgetData::newFolderItem(const QString& text, qint64 id, bool withKind) const
{
    auto* item = new QStandardItem(svgPixmapIcon(QLatin1String(kFolderIcon)), text);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setData(id, ItemIdRole);
    item->setData(int(e_none), ItemRightRole);
    if (withKind)
        item->setData(int(E_FOLDER), ItemKindRole);
    item->setCheckable(false);
    item->setSelectable(false);
    item->setDragEnabled(false);
    item->setEditable(false);
    return item;
}

void CSignalListWidgetData::setSignalItem(QStandardItem* item, const sSignalInfo& signal, bool clip) const
{
    item->setText(QString::fromStdString(signal.signalName));
    item->setData(signal.signalID, ItemIdRole);
    item->setData(signal.right, ItemRightRole);
    item->setData(int(clip ? E_CLIP : E_SIGNAL), ItemKindRole);
    item->setData(QString::fromStdString(signal.signalIP), ItemIpRole);
}

QStandardItem* CSignalListWidgetData::newSignalItem(const sSignalInfo& signal, bool clip) const
{
    // A full build makes thousands of rows: each is copied from a row that
    // holds what they share (kind, flags), and the icons are looked up by
    // type and state without making their paths.
    const bool draggable = mayDragToWall();
    std::unique_ptr<QStandardItem>& prototype = m_rowPrototypes[clip ? 1 : 0];
    if (!prototype || prototype->isDragEnabled() != draggable) {
        prototype = std::make_unique<QStandardItem>();
        prototype->setData(int(clip ? E_CLIP : E_SIGNAL), ItemKindRole);
        prototype->setEditable(false);
        prototype->setDragEnabled(draggable);
    }
    QStandardItem* item = prototype->clone();
    item->setIcon(clip ? svgPixmapIcon(QLatin1String(kClipIcon)) : signalIcon(signal));
    setSignalItem(item, signal, clip);
    return item;
}

qint64 CSignalListWidgetData::GetItemID(const QStandardItem* item)
{
    if (!item)
        return 0;
    const QVariant id = item->data(ItemIdRole);
    return id.isValid() ? id.toLongLong() : 0;
}

bool CSignalListWidgetData::GetGroupInfo(qint64 groupID, sSignalGroupInfo& group,
                                         const std::vector<sSignalGroupInfo>& groups)
{
    const auto it = std::find_if(groups.begin(), groups.end(),
                                 [groupID](const sSignalGroupInfo& g) { return g.groupID == groupID; });
    if (it == groups.end())
        return false;
    group = *it;
    return true;
}

bool CSignalListWidgetData::GetSignalInfo(qint64 signalID, sSignalInfo& signal,
                                          const std::vector<sSignalInfo>& signalList)
{
    const auto it = std::find_if(signalList.begin(), signalList.end(),
                                 [signalID](const sSignalInfo& s) { return s.signalID == signalID; });
    if (it == signalList.end())
        return false;
    signal = *it;
    return true;
}

void CSignalListWidgetData::UpdateSignalData()
{
    rememberShown(storeSignals(), storeGroups());
}

void CSignalListWidgetData::rememberShown(std::vector<sSignalInfo> signalList, std::vector<sSignalGroupInfo> groups)
{
    m_vGroup = std::move(groups);
    signalList.erase(std::remove_if(signalList.begin(), signalList.end(), isHidden), signalList.end());
    m_vSignal = std::move(signalList);
}

void CSignalListWidgetData::rememberShownLists(const CSignalSource::SignalSnapshot& signalList,
                                               const CSignalSource::GroupSnapshot& groups)
{
    m_shownSignals = signalList;
    m_shownGroups = groups;
    rememberShown(signalList.copy(), groups.copy());
}

// ---- The id -> rows index ------------------------------------------------

void CSignalListWidgetData::indexRows(QStandardItem* item)
{
    m_rowsById[GetItemID(item)].append(item);
    for (int r = 0; r < item->rowCount(); ++r)
        indexRows(item->child(r));
}

void CSignalListWidgetData::unindexRows(QStandardItem* item)
{
    for (int r = 0; r < item->rowCount(); ++r)
        unindexRows(item->child(r));
    const auto it = m_rowsById.find(GetItemID(item));
    if (it == m_rowsById.end())
        return;
    it->removeOne(item);
    if (it->isEmpty())
        m_rowsById.erase(it);
}

void CSignalListWidgetData::reindexModel()
{
    m_rowsById.clear();
    for (int r = 0; r < m_pModel->rowCount(); ++r)
        indexRows(m_pModel->item(r));
    m_rowsIndexed = true;
}

void CSignalListWidgetData::removeRow(QStandardItem* item)
{
    unindexRows(item);
    if (QStandardItem* parent = item->parent())
        parent->removeRow(item->row());
    else
        m_pModel->removeRow(item->row());
}

void CSignalListWidgetData::appendRow(QStandardItem* parent, QStandardItem* item)
{
    if (parent)
        parent->appendRow(item);
    else
        m_pModel->appendRow(item);
    indexRows(item);
}

QVector<QStandardItem*> CSignalListWidgetData::rowsOf(qint64 id, int level) const
{
    QVector<QStandardItem*> rows;
    for (QStandardItem* item : m_rowsById.value(id)) {
        if (levelOf(item) == level)
            rows.append(item);
    }
    std::sort(rows.begin(), rows.end(),
              [](const QStandardItem* a, const QStandardItem* b) { return treeOrder(a) < treeOrder(b); });
    return rows;
}

int CSignalListWidgetData::firstTopRowOf(qint64 id) const
{
    const QVector<QStandardItem*> tops = rowsOf(id, 1);
    return tops.isEmpty() ? -1 : tops.first()->row();
}

void CSignalListWidgetData::releaseReplacedModel()
{
    m_pReplacedModel.reset();
}

// ---- Building and following the tree ------------------------------------

void CSignalListWidgetData::InitTreeMode()
{
    cancelBuild();
    // One copy of the store serves the tree and the record of what it
    // shows, so the next update compares against exactly what was built.
    rememberShownLists(CSignalSource::getInstance()->getAllSignal(), CSignalSource::getInstance()->getAllGroup());
    fillModel(m_pModel.get(), *m_shownSignals, *m_shownGroups);
}

void CSignalListWidgetData::cancelBuild()
{
    m_build.reset(); // the rows made so far go with it
}

bool CSignalListWidgetData::buildTarget(const std::vector<sSignalInfo>& signalList,
                                        const std::vector<sSignalGroupInfo>& groups, std::vector<TreeNode>& top)
{
    QHash<qint64, int> at;
    QHash<qint64, QVector<int>> clipsOf;
    at.reserve(int(signalList.size()));
    for (int i = 0; i < int(signalList.size()); ++i) {
        const sSignalInfo& signal = signalList[size_t(i)];
        if (at.contains(signal.signalID))
            return false;
        at.insert(signal.signalID, i);
        if (signal.sourceID != 0)
            clipsOf[signal.sourceID].append(i);
    }
    QSet<qint64> groupIds;
    for (const sSignalGroupInfo& group : groups) {
        // Id 0 is the root's: its members would join the root too.
        if (group.groupID == 0 || groupIds.contains(group.groupID))
            return false;
        groupIds.insert(group.groupID);
    }
    auto addMain = [&](qint64 id, std::vector<TreeNode>& into) {
        const auto found = at.constFind(id);
        if (found == at.constEnd())
            return;
        const sSignalInfo& signal = signalList[size_t(*found)];
        if (isHidden(signal) || signal.sourceID != 0)
            return;
        TreeNode node{id, &signal, nullptr, {}};
        for (int clipAt : clipsOf.value(id)) {
            const sSignalInfo& clip = signalList[size_t(clipAt)];
            if (!isHidden(clip))
                node.children.push_back(TreeNode{clip.signalID, &clip, nullptr, {}});
        }
        into.push_back(std::move(node));
    };
    top.clear();
    top.push_back(TreeNode{});
    for (const sSignalInfo& signal : signalList)
        addMain(signal.signalID, top.front().children);
    // A folder whose text a top-level row already shows is not added.
    QSet<QString> taken{rootText()};
    for (const sSignalGroupInfo& group : groups) {
        const QString name = QString::fromStdString(group.groupName);
        if (taken.contains(name))
            continue;
        taken.insert(name);
        TreeNode folder{group.groupID, nullptr, &group, {}};
        for (qint64 memberID : group.vSignalID)
            addMain(memberID, folder.children);
        top.push_back(std::move(folder));
    }
    return true;
}

void CSignalListWidgetData::fillModel(CSignalListMode* model, const std::vector<sSignalInfo>& signalList,
                                      const std::vector<sSignalGroupInfo>& groups)
{
    model->clear();
    m_rowsById.clear();
    m_showsTree = true;
    std::vector<TreeNode> top;
    if (buildTarget(signalList, groups, top)) {
        m_rowsIndexed = false; // built when a single-row operation needs it
        // Each top row joins the model whole: one insertion for it and its rows.
        for (const TreeNode& node : top)
            model->appendRow(newRowFor(node, 1));
        return;
    }
    // Repeated ids: the row-by-row build, on the model being filled.
    std::unique_ptr<CSignalListMode> shown;
    if (model != m_pModel.get()) {
        shown = std::move(m_pModel);
        m_pModel.reset(model);
    }
    m_rowsIndexed = true;
    const SignalLookup lookup(signalList);
    appendRow(nullptr, newFolderItem(rootText(), 0, true));
    for (const sSignalInfo& signal : signalList)
        addMainSignalItem(signal.signalID, 0, signalList, lookup);
    for (const sSignalGroupInfo& group : groups)
        addGroupItem(group.groupID, groups, signalList, lookup);
    if (shown) {
        m_pModel.release();
        m_pModel = std::move(shown);
        m_rowsIndexed = false;
        m_rowsById.clear();
    }
}

QStandardItem* CSignalListWidgetData::newOwnRow(const TreeNode& node, int level) const
{
    if (level == 1)
        return node.group ? newFolderItem(QString::fromStdString(node.group->groupName), node.id, false)
                          : newFolderItem(rootText(), 0, true);
    return newSignalItem(*node.signal, level == 3);
}

QStandardItem* CSignalListWidgetData::newRowFor(const TreeNode& node, int level) const
{
    QStandardItem* item = newOwnRow(node, level);
    if (!node.children.empty()) {
        QList<QStandardItem*> children;
        children.reserve(int(node.children.size()));
        for (const TreeNode& child : node.children)
            children.append(newRowFor(child, level + 1));
        item->appendRows(children);
    }
    return item;
}

void CSignalListWidgetData::reconcile(QStandardItem* parent, const std::vector<TreeNode>& target, int level,
                                      const QHash<qint64, const sSignalInfo*>& oldSignalById,
                                      const QHash<qint64, const sSignalGroupInfo*>& oldGroupById)
{
    auto childAt = [this, parent](int row) { return parent ? parent->child(row) : m_pModel->item(row); };
    const int rowCount = parent ? parent->rowCount() : m_pModel->rowCount();

    // Each target row takes the first row not yet taken that has its id.
    QHash<qint64, QVector<int>> rowsById;
    rowsById.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r)
        rowsById[GetItemID(childAt(r))].append(r);
    std::vector<int> oldRow(target.size(), -1);
    std::vector<QStandardItem*> kept(target.size(), nullptr);
    std::vector<char> taken(size_t(rowCount), 0);
    std::vector<int> keptOrder; // old rows of the kept rows, in target order
    std::vector<int> keptAt;    // their target positions
    for (size_t i = 0; i < target.size(); ++i) {
        const auto found = rowsById.find(target[i].id);
        if (found == rowsById.end() || found->isEmpty())
            continue;
        oldRow[i] = found->takeFirst();
        taken[size_t(oldRow[i])] = 1;
        kept[i] = childAt(oldRow[i]);
        keptOrder.push_back(oldRow[i]);
        keptAt.push_back(int(i));
    }
    // The kept rows already in order stay; the others move.
    std::vector<char> stays(target.size(), 0);
    for (int k : longestIncreasing(keptOrder))
        stays[size_t(keptAt[size_t(k)])] = 1;
    for (size_t i = 0; i < target.size(); ++i) {
        if (kept[i] && !stays[i])
            taken[size_t(oldRow[i])] = 2; // moves
    }
    // Rows that go, and rows that move, leave from the bottom up (a run at a time).
    for (int r = rowCount - 1; r >= 0;) {
        if (taken[size_t(r)] == 1) {
            --r;
            continue;
        }
        if (taken[size_t(r)] == 2) {
            if (parent)
                parent->takeRow(r);
            else
                m_pModel->takeRow(r);
            --r;
            continue;
        }
        int first = r;
        while (first > 0 && taken[size_t(first - 1)] == 0)
            --first;
        if (parent)
            parent->removeRows(first, r - first + 1);
        else
            m_pModel->removeRows(first, r - first + 1);
        r = first - 1;
    }
    // Only the staying rows are left, in order: the others go in at their place.
    for (size_t i = 0; i < target.size(); ++i) {
        if (stays[i])
            continue;
        QStandardItem* item = kept[i] ? kept[i] : newRowFor(target[i], level);
        if (parent)
            parent->insertRow(int(i), item);
        else
            m_pModel->insertRow(int(i), item);
        m_insertedRows.append(item);
    }
    // Kept rows show their new record, and their own rows follow the target.
    for (size_t i = 0; i < target.size(); ++i) {
        QStandardItem* item = kept[i];
        if (!item)
            continue;
        const TreeNode& node = target[i];
        if (node.group) {
            const sSignalGroupInfo* old = oldGroupById.value(node.id, nullptr);
            if (!old || old->groupName != node.group->groupName)
                item->setText(QString::fromStdString(node.group->groupName));
        } else if (node.signal) {
            const sSignalInfo* old = oldSignalById.value(node.id, nullptr);
            if (!old || !(*old == *node.signal)) {
                setSignalItem(item, *node.signal, level == 3);
                if (level == 2)
                    item->setIcon(svgPixmapIcon(getSignalImageURL(*node.signal)));
            }
        }
        if (level < 3)
            reconcile(item, node.children, level + 1, oldSignalById, oldGroupById);
    }
}

void CSignalListWidgetData::AddModelGroupItem(qint64 groupID, const std::vector<sSignalGroupInfo>& groups,
                                              const std::vector<sSignalInfo>& signalList)
{
    if (!m_rowsIndexed)
        reindexModel();
    addGroupItem(groupID, groups, signalList, SignalLookup(signalList));
}

void CSignalListWidgetData::addGroupItem(qint64 groupID, const std::vector<sSignalGroupInfo>& groups,
                                         const std::vector<sSignalInfo>& signalList, const SignalLookup& lookup)
{
    for (const sSignalGroupInfo& group : groups) {
        if (group.groupID != groupID)
            continue;
        const QString name = QString::fromStdString(group.groupName);
        // A folder whose text a top-level row already shows is not added.
        bool taken = false;
        for (int r = 0; r < m_pModel->rowCount() && !taken; ++r)
            taken = m_pModel->item(r)->text() == name;
        if (taken)
            continue;
        appendRow(nullptr, newFolderItem(name, group.groupID, false));
        for (qint64 memberID : group.vSignalID)
            addMainSignalItem(memberID, groupID, signalList, lookup);
    }
}

void CSignalListWidgetData::AddModelMainSignalItem(qint64 signalID, qint64 groupID,
                                                   const std::vector<sSignalInfo>& signalList)
{
    if (!m_rowsIndexed)
        reindexModel();
    addMainSignalItem(signalID, groupID, signalList, SignalLookup(signalList));
}

void CSignalListWidgetData::addMainSignalItem(qint64 signalID, qint64 groupID,
                                              const std::vector<sSignalInfo>& signalList, const SignalLookup& lookup)
{
    const QVector<int> positions = lookup.byId.value(signalID);
    if (positions.isEmpty())
        return;
    const QVector<int> clips = lookup.clipsOf.value(signalID);
    for (QStandardItem* folder : rowsOf(groupID, 1)) {
        for (int at : positions) {
            const sSignalInfo& signal = signalList[size_t(at)];
            if (isHidden(signal) || signal.sourceID != 0)
                continue;
            // Filled before it joins the model: one insertion for the row and its clips.
            QStandardItem* row = newSignalItem(signal, false);
            for (int clipAt : clips) {
                if (!isHidden(signalList[size_t(clipAt)]))
                    row->appendRow(newSignalItem(signalList[size_t(clipAt)], true));
            }
            appendRow(folder, row);
        }
    }
}

void CSignalListWidgetData::AddModelCopySignalItem(qint64 signalID, const std::vector<sSignalInfo>& signalList)
{
    if (!m_rowsIndexed)
        reindexModel();
    addCopySignalItem(signalID, signalList, SignalLookup(signalList));
}

void CSignalListWidgetData::addCopySignalItem(qint64 signalID, const std::vector<sSignalInfo>& signalList,
                                              const SignalLookup& lookup)
{
    const QVector<int> positions = lookup.byId.value(signalID);
    if (positions.isEmpty())
        return;
    const sSignalInfo& clip = signalList[size_t(positions.first())];
    if (isHidden(clip))
        return;
    for (QStandardItem* main : rowsOf(clip.sourceID, 2)) {
        for (const QStandardItem* shown : m_rowsById.value(clip.signalID)) {
            if (shown->parent() == main)
                return; // already shown: the clip was added before
        }
        appendRow(main, newSignalItem(clip, true));
    }
}

void CSignalListWidgetData::ModifyModelItem(qint64 itemID, const std::vector<sSignalGroupInfo>& groups,
                                            const std::vector<sSignalInfo>& signalList)
{
    if (!m_rowsIndexed)
        reindexModel();
    modifyItem(itemID, groups, signalList, SignalLookup(signalList));
}

void CSignalListWidgetData::modifyItem(qint64 itemID, const std::vector<sSignalGroupInfo>& groups,
                                       const std::vector<sSignalInfo>& signalList, const SignalLookup& lookup)
{
    // Rows are visited in tree order and a folder with that id ends the
    // visit: signal rows in folders after it are left as they are.
    const int folderRow = firstTopRowOf(itemID);
    const QVector<int> positions = lookup.byId.value(itemID);
    if (!positions.isEmpty()) {
        const sSignalInfo& signal = signalList[size_t(positions.first())];
        for (QStandardItem* item : m_rowsById.value(itemID)) {
            const int level = levelOf(item);
            if (level < 2 || (folderRow >= 0 && treeOrder(item).first >= folderRow))
                continue;
            if (level == 2) {
                setSignalItem(item, signal, false);
                item->setIcon(svgPixmapIcon(getSignalImageURL(signal)));
            } else if (level == 3) {
                setSignalItem(item, signal, true); // a clip keeps its icon
            }
        }
    }
    if (folderRow >= 0) {
        sSignalGroupInfo group;
        if (GetGroupInfo(itemID, group, groups))
            m_pModel->item(folderRow)->setText(QString::fromStdString(group.groupName));
    }
}

void CSignalListWidgetData::DeleteModelEveryItemFromID(qint64 itemID)
{
    if (itemID < 1)
        return;
    if (!m_rowsIndexed)
        reindexModel();
    // As for a change: a folder with that id ends the visit.
    const int folderRow = firstTopRowOf(itemID);
    auto before = [folderRow](const QStandardItem* item) {
        return folderRow < 0 || treeOrder(item).first < folderRow;
    };
    // Main signal rows first (their clips go with them), then the clip rows left.
    for (int level : {2, 3}) {
        for (QStandardItem* item : rowsOf(itemID, level)) {
            if (before(item))
                removeRow(item);
        }
    }
    if (folderRow >= 0)
        removeRow(m_pModel->item(folderRow));
}

void CSignalListWidgetData::DeleteGroupSigleItem(qint64 itemID, qint64 groupID)
{
    if (!m_rowsIndexed)
        reindexModel();
    for (QStandardItem* item : rowsOf(itemID, 2)) {
        if (GetItemID(item->parent()) == groupID) {
            removeRow(item);
            return;
        }
    }
}

void CSignalListWidgetData::UpdateTreeMode()
{
    if (!startTreeUpdate(0))
        continueTreeUpdate(0);
}

bool CSignalListWidgetData::startTreeUpdate(int rowsPerSlice)
{
    m_insertedRows.clear();
    const CSignalSource::SignalSnapshot signalsNow = CSignalSource::getInstance()->getAllSignal();
    const CSignalSource::GroupSnapshot groupsNow = CSignalSource::getInstance()->getAllGroup();
    if (m_build) {
        if (m_build->signalList.sameAs(signalsNow) && m_build->groups.sameAs(groupsNow))
            return false; // the build under way makes exactly this tree
        cancelBuild();    // built again from the newer lists below
    } else if (m_showsTree && m_shownSignals.sameAs(signalsNow) && m_shownGroups.sameAs(groupsNow)) {
        return true; // the tree shows these very lists
    }
    // The rows move and change below without the index: built again when needed.
    m_rowsIndexed = false;
    m_rowsById.clear();
    const std::vector<sSignalInfo>& newSignals = *signalsNow;
    const std::vector<sSignalGroupInfo>& newGroups = *groupsNow;
    const QHash<qint64, const sSignalInfo*> oldSignalById = firstById(m_vSignal, &sSignalInfo::signalID);
    const QHash<qint64, const sSignalInfo*> newSignalById = firstById(newSignals, &sSignalInfo::signalID);
    const QHash<qint64, const sSignalGroupInfo*> oldGroupById = firstById(m_vGroup, &sSignalGroupInfo::groupID);
    const QHash<qint64, const sSignalGroupInfo*> newGroupById = firstById(newGroups, &sSignalGroupInfo::groupID);

    // How many rows the differences touch decides where they are applied.
    int changes = 0;
    for (const sSignalInfo& old : m_vSignal)
        changes += findSignal(old, newSignalById) == 0;
    for (const sSignalGroupInfo& old : m_vGroup) {
        switch (findGroup(old, newGroupById)) {
        case 0:
            changes += 1 + int(old.vSignalID.size());
            break;
        case 2:
            ++changes;
            break;
        case 3: {
            const std::vector<qint64>& now = newGroupById.value(old.groupID)->vSignalID;
            const QSet<qint64> oldMembers(old.vSignalID.begin(), old.vSignalID.end());
            const QSet<qint64> newMembers(now.begin(), now.end());
            changes += int((oldMembers - newMembers).size() + (newMembers - oldMembers).size());
            break;
        }
        default:
            break;
        }
    }
    for (const sSignalInfo& signal : newSignals)
        changes += findSignal(signal, oldSignalById) != 1;
    for (const sSignalGroupInfo& group : newGroups) {
        if (findGroup(group, oldGroupById) == 0)
            changes += 1 + int(group.vSignalID.size());
    }
    std::vector<TreeNode> target;
    if (!m_showsTree) {
        fillModel(m_pModel.get(), newSignals, newGroups);
    } else if (!buildTarget(newSignals, newGroups, target)) {
        // Repeated ids: built apart row by row and shown in one step.
        auto fresh = std::make_unique<CSignalListMode>();
        fillModel(fresh.get(), newSignals, newGroups);
        m_pReplacedModel = std::move(m_pModel);
        m_pModel = std::move(fresh);
    } else if (changes > kBulkRowChanges) {
        // Built apart, in slices, and shown in one step (see the opening comment).
        m_build = std::make_unique<TreeBuild>();
        m_build->signalList = signalsNow;
        m_build->groups = groupsNow;
        m_build->top = std::move(target);
        return continueTreeUpdate(rowsPerSlice);
    } else {
        reconcile(nullptr, target, 1, oldSignalById, oldGroupById);
    }
    // What the tree now shows. Reading the store again here would record a
    // refill made meanwhile on the socket thread as shown, and the tree
    // would never get it.
    rememberShownLists(signalsNow, groupsNow);
    return true;
}

bool CSignalListWidgetData::continueTreeUpdate(int rowsPerSlice)
{
    if (!m_build)
        return true;
    TreeBuild& build = *m_build;
    int budget = rowsPerSlice > 0 ? rowsPerSlice : std::numeric_limits<int>::max();
    if (build.topRows.empty()) {
        for (const TreeNode& node : build.top)
            build.topRows.emplace_back(newOwnRow(node, 1));
        budget -= int(build.top.size());
    }
    // Each slice adds its rows to the top rows as one block; none of them
    // is in a model yet, so nothing watches the additions.
    while (build.topAt < build.top.size()) {
        if (budget <= 0)
            return false;
        const std::vector<TreeNode>& children = build.top[build.topAt].children;
        QList<QStandardItem*> rows;
        while (build.childAt < children.size() && budget > 0) {
            const TreeNode& child = children[build.childAt++];
            rows.append(newRowFor(child, 2));
            budget -= 1 + int(child.children.size());
        }
        if (!rows.isEmpty())
            build.topRows[build.topAt]->appendRows(rows);
        if (build.childAt == children.size()) {
            ++build.topAt;
            build.childAt = 0;
        }
    }
    if (budget <= 0)
        return false; // the model and the record of what it shows in a slice of their own
    auto fresh = std::make_unique<CSignalListMode>();
    QList<QStandardItem*> tops;
    for (std::unique_ptr<QStandardItem>& row : build.topRows)
        tops.append(row.release());
    // Each top row joins the model whole: one insertion for it and its rows.
    for (QStandardItem* row : tops)
        fresh->appendRow(row);
    m_pReplacedModel = std::move(m_pModel);
    m_pModel = std::move(fresh);
    m_showsTree = true;
    m_rowsIndexed = false;
    m_rowsById.clear();
    rememberShownLists(build.signalList, build.groups);
    m_build.reset();
    return true;
}

bool CSignalListWidgetData::updateSrcCompleterMode(const QString& text)
{
    cancelBuild();
    m_pModel->clear();
    m_rowsById.clear();
    m_rowsIndexed = false; // the tree's next change indexes whatever the model holds
    m_showsTree = false;
    const bool draggable = mayDragToWall();
    for (const sSignalInfo& signal : storeSignals()) {
        if (isHidden(signal) || !QString::fromStdString(signal.signalName).contains(text))
            continue;
        auto* item = new QStandardItem(svgPixmapIcon(getSignalImageURL(signal)),
                                       QString::fromStdString(signal.signalName));
        item->setData(signal.signalID, ItemIdRole);
        item->setData(signal.right, ItemRightRole);
        item->setData(int(E_SIGNAL), ItemKindRole);
        item->setEditable(false);
        item->setDragEnabled(draggable);
        m_pModel->appendRow(item);
    }
    return m_pModel->rowCount() > 0;
}

bool CSignalListWidgetData::getSignalInfo(qint64 signalID, sSignalInfo& info) const
{
    return CSignalSource::getInstance()->getDefSignal(signalID, info);
}

QString CSignalListWidgetData::getSignalName(qint64 signalID) const
{
    return CSignalSource::getInstance()->getSignalName(signalID);
}

QStringList CSignalListWidgetData::getSignalNameList() const
{
    QStringList names;
    for (const sSignalInfo& signal : CSignalSource::getInstance()->getAllSignal())
        names.append(QString::fromStdString(signal.signalName));
    return names;
}

QStringList CSignalListWidgetData::getNodeNameList() const
{
    QStringList names;
    for (const sSignalInfo& signal : CSignalSource::getInstance()->getAllSignal())
        names.append(QString::fromStdString(signal.nodeName));
    return names;
}
