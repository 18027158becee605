#include "core/csignallistwidgetdata.h"

#include "core/cconfig.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "utils.h"

#include <QCoreApplication>
#include <QIcon>
#include <QStandardItem>

#include <algorithm>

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

// Rows may be dragged onto the wall only with full rights on the screen module.
bool mayDragToWall()
{
    return CConfig::getInstance()->getModuleRights().scrnRights == e_all_right;
}

} // namespace

CSignalListWidgetData::CSignalListWidgetData()
    : m_pModel(std::make_unique<CSignalListMode>())
{
}

CSignalListWidgetData::~CSignalListWidgetData() = default;

QStandardItem* CSignalListWidgetData::newFolderItem(const QString& text, qint64 id, bool withKind) const
{
    auto* item = new QStandardItem(QIcon(getSvgPixmap(QLatin1String(kFolderIcon))), text);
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
    auto* item = new QStandardItem;
    item->setIcon(QIcon(getSvgPixmap(clip ? QLatin1String(kClipIcon) : getSignalImageURL(signal))));
    setSignalItem(item, signal, clip);
    item->setEditable(false);
    item->setDragEnabled(mayDragToWall());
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
    m_vGroup = storeGroups();
    m_vSignal.clear();
    for (const sSignalInfo& signal : storeSignals()) {
        if (!isHidden(signal))
            m_vSignal.push_back(signal);
    }
}

void CSignalListWidgetData::InitTreeMode()
{
    UpdateSignalData();
    m_pModel->clear();
    const std::vector<sSignalGroupInfo> groups = storeGroups();
    const std::vector<sSignalInfo> signalList = storeSignals();
    m_pModel->appendRow(newFolderItem(QCoreApplication::translate("CSignalListWidgetData", "所有信号源"), 0, true));
    for (const sSignalInfo& signal : signalList)
        AddModelMainSignalItem(signal.signalID, 0, signalList);
    for (const sSignalGroupInfo& group : groups)
        AddModelGroupItem(group.groupID, groups, signalList);
}

void CSignalListWidgetData::AddModelGroupItem(qint64 groupID, const std::vector<sSignalGroupInfo>& groups,
                                              const std::vector<sSignalInfo>& signalList)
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
        m_pModel->appendRow(newFolderItem(name, group.groupID, false));
        for (qint64 memberID : group.vSignalID)
            AddModelMainSignalItem(memberID, groupID, signalList);
    }
}

void CSignalListWidgetData::AddModelMainSignalItem(qint64 signalID, qint64 groupID,
                                                   const std::vector<sSignalInfo>& signalList)
{
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        QStandardItem* folder = m_pModel->item(r);
        if (GetItemID(folder) != groupID)
            continue;
        for (const sSignalInfo& signal : signalList) {
            if (signal.signalID != signalID || isHidden(signal) || signal.sourceID != 0)
                continue;
            QStandardItem* row = newSignalItem(signal, false);
            folder->appendRow(row);
            for (const sSignalInfo& clip : signalList) {
                if (clip.sourceID == signalID && !isHidden(clip))
                    row->appendRow(newSignalItem(clip, true));
            }
        }
    }
}

void CSignalListWidgetData::AddModelCopySignalItem(qint64 signalID, const std::vector<sSignalInfo>& signalList)
{
    sSignalInfo clip;
    if (!GetSignalInfo(signalID, clip, signalList) || isHidden(clip))
        return;
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        QStandardItem* folder = m_pModel->item(r);
        for (int m = 0; m < folder->rowCount(); ++m) {
            QStandardItem* main = folder->child(m);
            if (GetItemID(main) != clip.sourceID)
                continue;
            for (int c = 0; c < main->rowCount(); ++c) {
                if (GetItemID(main->child(c)) == clip.signalID)
                    return; // already shown: the clip was added before
            }
            main->appendRow(newSignalItem(clip, true));
        }
    }
}

void CSignalListWidgetData::ModifyModelItem(qint64 itemID, const std::vector<sSignalGroupInfo>& groups,
                                            const std::vector<sSignalInfo>& signalList)
{
    sSignalInfo signal;
    const bool known = GetSignalInfo(itemID, signal, signalList);
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        QStandardItem* folder = m_pModel->item(r);
        if (GetItemID(folder) == itemID) {
            sSignalGroupInfo group;
            if (GetGroupInfo(itemID, group, groups))
                folder->setText(QString::fromStdString(group.groupName));
            return;
        }
        if (!known)
            continue;
        for (int m = 0; m < folder->rowCount(); ++m) {
            QStandardItem* main = folder->child(m);
            if (GetItemID(main) == itemID) {
                setSignalItem(main, signal, false);
                main->setIcon(QIcon(getSvgPixmap(getSignalImageURL(signal))));
            }
            for (int c = 0; c < main->rowCount(); ++c) {
                if (GetItemID(main->child(c)) == itemID)
                    setSignalItem(main->child(c), signal, true); // a clip keeps its icon
            }
        }
    }
}

void CSignalListWidgetData::DeleteModelEveryItemFromID(qint64 itemID)
{
    if (itemID < 1)
        return;
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        QStandardItem* folder = m_pModel->item(r);
        if (GetItemID(folder) == itemID) {
            m_pModel->removeRow(r);
            return;
        }
        for (int m = folder->rowCount() - 1; m >= 0; --m) {
            QStandardItem* main = folder->child(m);
            if (GetItemID(main) == itemID) {
                folder->removeRow(m);
                continue;
            }
            for (int c = main->rowCount() - 1; c >= 0; --c) {
                if (GetItemID(main->child(c)) == itemID)
                    main->removeRow(c);
            }
        }
    }
}

void CSignalListWidgetData::DeleteGroupSigleItem(qint64 itemID, qint64 groupID)
{
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        QStandardItem* folder = m_pModel->item(r);
        if (GetItemID(folder) != groupID)
            continue;
        for (int m = 0; m < folder->rowCount(); ++m) {
            if (GetItemID(folder->child(m)) == itemID) {
                folder->removeRow(m);
                return;
            }
        }
    }
}

void CSignalListWidgetData::UpdateTreeMode()
{
    const std::vector<sSignalInfo> newSignals = storeSignals();
    const std::vector<sSignalGroupInfo> newGroups = storeGroups();

    for (const sSignalInfo& old : m_vSignal) {
        if (CSignalSource::FindSingleSignal(old, newSignals) == 0)
            DeleteModelEveryItemFromID(old.signalID);
    }
    for (const sSignalGroupInfo& old : m_vGroup) {
        switch (CSignalSource::FindSingleSignalGroup(old, newGroups)) {
        case 0:
            DeleteModelEveryItemFromID(old.groupID);
            break;
        case 2:
            ModifyModelItem(old.groupID, newGroups, newSignals); // a rename; member changes wait
            break;
        case 3: {
            sSignalGroupInfo now;
            GetGroupInfo(old.groupID, now, newGroups);
            for (qint64 id : old.vSignalID) {
                if (std::find(now.vSignalID.begin(), now.vSignalID.end(), id) == now.vSignalID.end())
                    DeleteGroupSigleItem(id, old.groupID);
            }
            for (qint64 id : now.vSignalID) {
                if (std::find(old.vSignalID.begin(), old.vSignalID.end(), id) == old.vSignalID.end())
                    AddModelMainSignalItem(id, old.groupID, newSignals);
            }
            break;
        }
        default:
            break;
        }
    }
    for (const sSignalInfo& signal : newSignals) {
        if (CSignalSource::FindSingleSignal(signal, m_vSignal) != 2)
            continue;
        if (isHidden(signal))
            DeleteModelEveryItemFromID(signal.signalID);
        else
            ModifyModelItem(signal.signalID, newGroups, newSignals);
    }
    for (const sSignalInfo& signal : newSignals) {
        if (isHidden(signal) || CSignalSource::FindSingleSignal(signal, m_vSignal) != 0)
            continue;
        if (signal.sourceID != 0)
            AddModelCopySignalItem(signal.signalID, newSignals);
        else
            AddModelMainSignalItem(signal.signalID, 0, newSignals);
    }
    for (const sSignalGroupInfo& group : newGroups) {
        if (CSignalSource::FindSingleSignalGroup(group, m_vGroup) == 0)
            AddModelGroupItem(group.groupID, newGroups, newSignals);
    }
    UpdateSignalData();
}

bool CSignalListWidgetData::updateSrcCompleterMode(const QString& text)
{
    m_pModel->clear();
    const bool draggable = mayDragToWall();
    for (const sSignalInfo& signal : storeSignals()) {
        if (isHidden(signal) || !QString::fromStdString(signal.signalName).contains(text))
            continue;
        auto* item = new QStandardItem(QIcon(getSvgPixmap(getSignalImageURL(signal))),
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
