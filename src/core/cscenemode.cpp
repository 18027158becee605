/*
 * Builds a two-level tree: a folder with every scene of the current screen, then one folder per
 * scene group. updateTreeMode rebuilds all of it from CScrnWidgetData and has to be called again
 * when the scenes, groups or current screen change. sceneCanAddGroup asks the data directly, so
 * its answer does not depend on when the tree was last built.
 */
#include "cscenemode.h"

#include "core/cscrnwidgetdata.h"
#include "core/itemroles.h"
#include "utils.h"

#include <QIcon>

#include <algorithm>

namespace {
const char* const kFolderIcon = ":/res/res/image/tree/folder.svg";
const char* const kSceneIcon = ":/res/res/image/tree/scene.svg";
} // namespace

CSceneMode::CSceneMode(CScrnWidgetData* pScrnData, QObject* parent)
    : QStandardItemModel(parent)
    , m_pScrnData(pScrnData)
{
    updateTreeMode();
}

CSceneMode::~CSceneMode() = default;

QStandardItem* CSceneMode::folderItem(const QString& text, qint64 id) const
{
    auto* item = new QStandardItem(svgFileIcon(QString::fromLatin1(kFolderIcon)), text);
    item->setEditable(false);
    item->setDragEnabled(false); // no row of the preset tree starts a drag
    QFont bold = item->font();
    bold.setBold(true);
    item->setFont(bold);
    item->setData(id, ItemIdRole);
    return item;
}

QStandardItem* CSceneMode::sceneItem(const sScrnScene& scene) const
{
    auto* item = new QStandardItem(svgPixmapIcon(QString::fromLatin1(kSceneIcon)),
                                   QString::fromStdString(scene.name));
    item->setEditable(false);
    item->setDragEnabled(false);
    item->setData(scene.sceneID, ItemIdRole);
    // Folder rows get no kind, so this role tells a scene from a folder whose id is the same
    // number.
    item->setData(int(E_SCENE), ItemKindRole);
    return item;
}

void CSceneMode::updateTreeMode()
{
    if (!m_pScrnData)
        return;
    // Deletes the old items, so item pointers and indexes taken earlier are no longer valid.
    clear();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const std::vector<sScrnScene> scenes = m_pScrnData->getScrnScene(scrnID);

    QStandardItem* all = folderItem(tr("所有场景"), 0);
    // A scene in two groups ends up with three rows, one here and one in each group, so an id
    // names a scene and not a single row.
    for (const sScrnScene& scene : scenes)
        all->appendRow(sceneItem(scene));
    appendRow(all);

    for (const sSceneGroup& group : m_pScrnData->getScrnSceneGroup(scrnID)) {
        QStandardItem* folder = folderItem(QString::fromStdString(group.groupName), group.groupID);
        folder->setSelectable(true);
        for (const qint64 sceneID : group.vSceneID) {
            // An id the screen lacks gives an unnamed row with id 0.
            auto it = std::find_if(scenes.begin(), scenes.end(),
                                   [sceneID](const sScrnScene& scene) { return scene.sceneID == sceneID; });
            folder->appendRow(sceneItem(it != scenes.end() ? *it : sScrnScene()));
        }
        appendRow(folder);
    }
}

bool CSceneMode::sceneCanAddGroup(qint64 sceneID) const
{
    if (!m_pScrnData)
        return false;
    const std::vector<sSceneGroup> groups = m_pScrnData->getScrnSceneGroup(m_pScrnData->getCurScrnID());
    // With groups {1, 2} and {2, 3}, scene 1 gives true and scene 2 gives false. Without groups
    // the result is false.
    return std::any_of(groups.begin(), groups.end(),
                       [sceneID](const sSceneGroup& group) { return !findSceneFromGroup(group.vSceneID, sceneID); });
}

bool CSceneMode::findSceneFromGroup(const std::vector<qint64>& vSceneID, qint64 sceneID)
{
    return std::find(vSceneID.begin(), vSceneID.end(), sceneID) != vSceneID.end();
}
