// Sections: trees and lists, device-node table, ruler, flow layout.
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "dialog/systemsetting/ui/cnodeheaderview.h"
#include "dialog/systemsetting/ui/cnodetableview.h"
#include "gallery.h"
#include "ui/ccustomlistview.h"
#include "ui/chasdeleteitemwidget.h"
#include "ui/clistview.h"
#include "ui/cscalewidget.h"
#include "ui/ctreeview.h"
#include "ui/flowlayout.h"
#include "ui/listwidget.h"

namespace {
// Builds one row that carries its id, rights and kind in separate roles. The caller must append it
// to a model or a parent item, which then owns it.
QStandardItem* treeRow(const QString& text, qint64 id, int kind, const QString& icon, const QString& ip = QString())
{
    auto* item = new QStandardItem(QIcon(icon), text);
    item->setData(id, ItemIdRole);
    item->setData(e_all_right, ItemRightRole);
    item->setData(kind, ItemKindRole);
    // Standard items are editable by default, so in-place editing has to be switched off.
    item->setEditable(false);
    // Without an IP the role stays unset, so reading it gives an invalid QVariant instead of an
    // empty string.
    if (!ip.isEmpty()) {
        item->setData(ip, ItemIpRole);
    }
    // Folders are bold and cannot be dragged. Other kinds keep the drag flag that standard items
    // have by default.
    if (kind == E_FOLDER) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        item->setDragEnabled(false);
    }
    return item;
}

// Builds two top-level folders. "All signals" holds three signals and "Meeting room" holds one.
// The owner becomes the model's parent and so decides how long it lives.
QStandardItemModel* sampleSignalTree(QObject* owner)
{
    auto* model = new QStandardItemModel(owner);
    const QString folder = QStringLiteral(":/res/res/image/tree/folder.svg");
    auto* all = treeRow(QStringLiteral("All signals"), 0, E_FOLDER, folder);
    auto* hdmi = treeRow(QStringLiteral("Desk PC"), 11, E_SIGNAL, QStringLiteral(":/res/res/image/signal/hdmi_online.svg"),
                         QStringLiteral("10.0.0.21"));
    // The crop is a child of the signal it is cut from, which makes this branch three levels deep.
    // It passes no IP.
    hdmi->appendRow(treeRow(QStringLiteral("Desk PC crop"), 12, E_CLIP, QStringLiteral(":/res/res/image/tree/cut_signal.svg")));
    all->appendRow(hdmi);
    all->appendRow(treeRow(QStringLiteral("Presenter laptop"), 13, E_SIGNAL,
                           QStringLiteral(":/res/res/image/signal/dp_offline.svg"), QStringLiteral("10.0.0.22")));
    all->appendRow(treeRow(QStringLiteral("Gate camera"), 14, E_SIGNAL, QStringLiteral(":/res/res/image/signal/ipc_online.svg"),
                           QStringLiteral("10.0.0.40")));
    model->appendRow(all);
    auto* group = treeRow(QStringLiteral("Meeting room"), 2, E_FOLDER, folder);
    group->appendRow(treeRow(QStringLiteral("Room PC"), 15, E_SIGNAL, QStringLiteral(":/res/res/image/signal/dvi_poweroff.svg")));
    model->appendRow(group);
    return model;
}

// Builds four flat rows with the ids 1 to 4. The items have no display text, so a view has to take
// the name from the stored record.
QStandardItemModel* sampleList(QObject* owner)
{
    auto* model = new QStandardItemModel(owner);
    const char* names[] = {"Lobby", "Control room", "Meeting room", "Car park"};
    for (int i = 0; i < 4; ++i) {
        sListInfo info;
        info.itemId = i + 1;
        info.itemName = names[i];
        // Rows 0 and 2 get an IP ending in 10 and 12; rows 1 and 3 get none, so the list shows
        // both cases.
        info.itemIP = i % 2 ? "" : "10.0.1." + std::to_string(10 + i);
        // Only "Control room" names an icon; the other rows keep the default itemtype.
        if (i == 1) {
            info.itemtype = ":/res/res/image/signal/hdmi_online.svg";
        }
        auto* item = new QStandardItem;
        // Here ItemIdRole holds the whole sListInfo, whereas treeRow stores a plain id under the
        // same role. The two kinds of model are therefore not interchangeable between views.
        item->setData(QVariant::fromValue(info), ItemIdRole);
        model->appendRow(item);
    }
    return model;
}

QWidget* buildListsPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(Gallery::caption(QStringLiteral("CTreeView (drag a signal row)")));
    auto* tree = new CTreeView(page);
    tree->setFixedSize(260, 300);
    // setModel does not take ownership, so the tree is made the model's parent to have it deleted
    // with the view.
    tree->setModel(sampleSignalTree(tree));
    // Expanding works on the rows of the current model, so it has to follow setModel.
    tree->expandAll();
    treeColumn->addWidget(tree);
    treeColumn->addStretch();
    layout->addLayout(treeColumn);

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(Gallery::caption(QStringLiteral("CListView with delete squares")));
    auto* list = new CListView(true, page);
    list->setFixedSize(240, 140);
    list->setModel(sampleList(list));
    // Id 2 is "Control room", the row with the icon. It is chosen after the model is set so that
    // the row exists.
    list->setCurGroupId(2);
    list->SetDelegateBgColor(QColor(33, 35, 38));
    auto* listEvents = new QLabel(page);
    // Connected after setCurGroupId, so the label stays empty until a later choice or delete. The
    // label is the context object, which ends the connection when it is destroyed.
    QObject::connect(list, &CListView::sigCurGroupChanged, listEvents,
                     [listEvents](int64_t id) { listEvents->setText(QStringLiteral("Chosen %1").arg(id)); });
    QObject::connect(list, &CListView::sigDeleteGroup, listEvents,
                     [listEvents](int64_t id) { listEvents->setText(QStringLiteral("Delete %1").arg(id)); });
    listColumn->addWidget(list);
    listColumn->addWidget(listEvents);
    auto* readOnly = new CListView(true, page);
    readOnly->setFixedSize(240, 140);
    // This list gets its own copy of the sample rows, so the two lists share no model.
    readOnly->setModel(sampleList(readOnly));
    readOnly->SetRight(e_read_only);
    listColumn->addWidget(Gallery::caption(QStringLiteral("... read only (half-opacity icons)")));
    listColumn->addWidget(readOnly);
    listColumn->addStretch();
    layout->addLayout(listColumn);

    auto* otherColumn = new QVBoxLayout;
    otherColumn->addWidget(Gallery::caption(QStringLiteral("CCustomListView (remembered accounts)")));
    auto* accounts = new CCustomListView(true, page);
    accounts->setFixedSize(220, 110);
    accounts->setStringList({QStringLiteral("admin"), QStringLiteral("operator1"), QStringLiteral("night shift")});
    otherColumn->addWidget(accounts);
    otherColumn->addWidget(Gallery::caption(QStringLiteral("CHasDeleteItemWidget rows (double-click renames)")));
    auto* rows = new ListWidget(page);
    rows->setFixedSize(220, 110);
    const char* loops[] = {"Morning tour", "Night watch"};
    for (int i = 0; i < 2; ++i) {
        // Passing the list to the constructor also inserts the item, and setItemWidget needs an
        // item that is already in the list.
        auto* item = new QListWidgetItem(rows);
        // The item does not take its size from the widget placed on it, so the row height of 36 is
        // set by hand.
        item->setSizeHint(QSize(200, 36));
        auto* row = new CHasDeleteItemWidget(QString::fromLatin1(loops[i]), i, rows, true);
        // Only the first row, "Morning tour", shows the signal, so both states can be compared.
        row->setShowSignal(i == 0);
        // The list takes ownership of the row widget and places it over the item.
        rows->setItemWidget(item, row);
    }
    otherColumn->addWidget(rows);
    otherColumn->addStretch();
    layout->addLayout(otherColumn);
    layout->addStretch();
    return page;
}

QWidget* buildNodesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    layout->addWidget(Gallery::caption(QStringLiteral("CNodeHeaderView over CNodeTableView")));
    layout->addSpacing(8);
    auto* header = new CNodeHeaderView(page);
    header->setFixedHeight(44);
    // Both lists are filled before setCurCombox, so the initial choice is made on complete lists.
    header->setTypeList({QObject::tr("All types"), QObject::tr("Decoder"), QObject::tr("Encoder")});
    header->setModelList({QObject::tr("All modes"), QObject::tr("Video wall"), QObject::tr("KVM"), QObject::tr("Video matrix")});
    header->setCurCombox(e_allNode, 0);
    auto* table = new CNodeTableView(page);
    table->setMinimumHeight(300);
    auto* model = new QStandardItemModel(table);
    // The six nodes mix the cases: Node 1 to 4 are decoders, Node 5 and 6 are encoders, devMode
    // runs 0, 1, 2, 0, 1, 2, and only Node 3 (i = 2) is offline.
    for (int i = 0; i < 6; ++i) {
        sDeviceNodeInfo node;
        node.deviceID = 900 + i;
        node.name = "Node " + std::to_string(i + 1);
        node.deviceIP = "192.168.1." + std::to_string(20 + i);
        node.type = i < 4 ? e_decoderNode : e_encoderNode;
        node.devMode = i % 3;
        node.isOnline = i != 2;
        auto* item = new QStandardItem;
        // The full node record goes into ItemIdRole, not just its id; the item has no display text
        // of its own.
        item->setData(QVariant::fromValue(node), ItemIdRole);
        model->appendRow(item);
    }
    table->setModel(model);
    // The header is a separate widget above the table, so it is told through this signal when the
    // table's scroll bar changes.
    QObject::connect(table, &CNodeTableView::sigShowScrollBar, header, &CNodeHeaderView::showRightSpace);
    layout->addWidget(header);
    // The stretch factor gives spare height to the table, while the header keeps its fixed 44 px.
    layout->addWidget(table, 1);
    return page;
}

QWidget* buildRulerPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const float zooms[] = {1.0f, 0.25f, 2.0f};
    // The same two split lines are set at each zoom, so the three rulers differ in scale alone.
    for (float zoom : zooms) {
        layout->addWidget(Gallery::caption(QStringLiteral("CScaleWidget at zoom %1 with split lines").arg(zoom)));
        auto* ruler = new CScaleWidget(nullptr, page);
        ruler->setFixedHeight(20);
        ruler->setScale(zoom);
        QList<int> lines = {300, 640};
        ruler->SetSplitLinePos(lines);
        // The refresh comes last, once the scale and the split lines are both in place.
        ruler->RefreshWindow();
        layout->addWidget(ruler);
    }
    auto* row = new QHBoxLayout;
    auto* vertical = new CScaleWidget(nullptr, page);
    vertical->SetVertical(true);
    // For the vertical ruler the 20 px thickness becomes the width, and the length is fixed at
    // 260.
    vertical->setFixedSize(20, 260);
    vertical->setScale(0.5f);
    QList<int> lines = {200};
    vertical->SetSplitLinePos(lines);
    row->addWidget(vertical);
    row->addWidget(new QLabel(QStringLiteral("Vertical ruler, zoom 0.5"), page), 0, Qt::AlignTop);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

QWidget* buildFlowPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Gallery::caption(QStringLiteral("FlowLayout: margin 24, gaps 20, 160-px tiles")));
    auto* area = new QWidget(page);
    // A style sheet without a selector also applies to child widgets, so each tile below sets its
    // own background to stand out from the area.
    area->setStyleSheet(QStringLiteral("background: rgb(22, 23, 25);"));
    // The layout is installed on the area through its constructor. With these values three tiles
    // take up 2 * 24 + 3 * 160 + 2 * 20 = 568 px of width, so the seven tiles wrap differently as
    // the page is resized.
    auto* flow = new FlowLayout(area, 24, 20, 20);
    for (int i = 0; i < 7; ++i) {
        auto* tile = new QLabel(QStringLiteral("Input %1").arg(i + 1), area);
        // The fixed size keeps the tiles from being stretched, so a width change shows up only as
        // a different number per row.
        tile->setFixedSize(160, 90);
        tile->setAlignment(Qt::AlignCenter);
        tile->setStyleSheet(QStringLiteral("background: rgb(63, 66, 75); color: white;"));
        flow->addWidget(tile);
    }
    layout->addWidget(area);
    layout->addStretch();
    return page;
}

// The calls run from left to right, and a false result stops the ones after it. None of these
// sections supplies shots, hence the nullptr in each entry.
const bool registered = Gallery::addSection({110, QStringLiteral("Trees and lists"), &buildListsPage, nullptr})
    && Gallery::addSection({120, QStringLiteral("Device-node table"), &buildNodesPage, nullptr})
    && Gallery::addSection({130, QStringLiteral("Ruler"), &buildRulerPage, nullptr})
    && Gallery::addSection({140, QStringLiteral("Flow layout"), &buildFlowPage, nullptr});
} // namespace
