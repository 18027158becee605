/*
 * Fills one item model in either of two shapes, a folder tree or a flat search result, each call
 * clearing what the other left. Cameras and groups come from their stores as snapshots, and a
 * camera is added only if its own right allows it to be shown. The right to drag is read once per
 * rebuild and set on each camera row, so a change of rights shows only after the next update call.
 */
#include "core/cipclistwidgetdata.h"

#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "core/itemroles.h"
#include "utils.h"

#include <QCoreApplication>
#include <QIcon>

#include <algorithm>

namespace {

const char* const kFolderIcon = ":/res/res/image/tree/folder.svg";

// Folders cannot be selected or dragged, which leaves the camera rows as the only drag sources.
QStandardItem* newFolder(const QString& text)
{
    auto* item = new QStandardItem(svgPixmapIcon(QLatin1String(kFolderIcon)), text);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setData(int(E_FOLDER), ItemKindRole);
    item->setCheckable(false);
    item->setSelectable(false);
    item->setDragEnabled(false);
    item->setEditable(false);
    return item;
}

// A camera's own right decides only whether it is shown; dragging onto the
// wall needs full rights on the screen module.
QStandardItem* newCamera(const sIPCInfo& camera, bool withIp, bool draggable)
{
    auto* item = new QStandardItem(svgPixmapIcon(getIPCSignalImageURL(camera)),
                                   QString::fromStdString(camera.name));
    item->setData(camera.signalID, ItemIdRole);
    item->setData(int(E_SIGNAL), ItemKindRole);
    if (withIp)
        item->setData(QString::fromStdString(camera.ip), ItemIpRole);
    item->setEditable(false);
    item->setDragEnabled(draggable);
    return item;
}

// As the signal rows: also with read-only rights, so that a view-only wall
// can refuse the drop and say why.
bool mayDragToWall()
{
    const int right = CConfig::getInstance()->getModuleRights().scrnRights;
    return right == e_all_right || right == e_read_only;
}

} // namespace

CIPCListWidgetData::CIPCListWidgetData()
    : m_pModel(std::make_unique<CIPCListMode>())
{
}

CIPCListWidgetData::~CIPCListWidgetData() = default;

void CIPCListWidgetData::updateTreeMode()
{
    // Held until the end, so the root folder and the group folders are built from the same camera
    // list even if a reply arrives meanwhile.
    const auto cameras = CIpcSignalSource::getInstance()->getIpcSignalSrcList();
    const auto groups = CSignalSource::getInstance()->getAllGroup();
    const bool draggable = mayDragToWall();
    m_pModel->clear();
    QStandardItem* root = newFolder(QCoreApplication::translate("CIPCListWidgetData", "所有IPC"));
    m_pModel->appendRow(root);
    for (const sIPCInfo& camera : *cameras) {
        if (isShownRight(camera.right))
            root->appendRow(newCamera(camera, true, draggable));
    }
    for (const sSignalGroupInfo& group : *groups) {
        // Added before its cameras are known, so a group without a visible camera still shows as
        // an empty folder.
        QStandardItem* folder = newFolder(QString::fromStdString(group.groupName));
        m_pModel->appendRow(folder);
        // Walking the cameras rather than the group's ids keeps the store's order and skips ids
        // without a camera. A camera listed in two groups gets a row in both.
        for (const sIPCInfo& camera : *cameras) {
            if (isShownRight(camera.right)
                && std::find(group.vSignalID.begin(), group.vSignalID.end(), camera.signalID) != group.vSignalID.end())
                folder->appendRow(newCamera(camera, true, draggable));
        }
    }
}

bool CIPCListWidgetData::updateIpcCompleterMode(const QString& text)
{
    const bool draggable = mayDragToWall();
    m_pModel->clear();
    for (const sIPCInfo& camera : CIpcSignalSource::getInstance()->getIpcSignalSrcList()) {
        // The match is case-sensitive and may lie anywhere in the name; an empty text matches
        // every name.
        if (isShownRight(camera.right) && QString::fromStdString(camera.name).contains(text))
            m_pModel->appendRow(newCamera(camera, false, draggable));
    }
    return m_pModel->rowCount() > 0;
}
