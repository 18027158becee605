/*
 * Builds the narrow group column and turns mouse input on its rows into signals for the page that
 * owns it. The list view reports a newly chosen group, which is passed on as it is, and a right
 * click, which opens a menu made for that row. The menu entries only emit signals carrying the
 * group id; no group is changed here. The rows come from a model handed in through
 * UpdateGroupModel, and the empty model made at construction serves until then.
 */
#include "centerctrllistview.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "commonDefine.h"
#include "ui/clistview.h"

CenterCtrlListview::CenterCtrlListview(QWidget* parent)
    : QWidget(parent)
    , _model(new QStandardItemModel(this))
{
    // A QWidget subclass paints no style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("CenterCtrlListview{background-color:rgb(54,58,64);}"));

    auto* title = new QWidget(this);
    title->setFixedSize(200, 32);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(0);
    auto* titleLabel = new QLabel(tr("指令分组"), title);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    titleLayout->addSpacing(12);
    titleLayout->addWidget(titleLabel, 0, Qt::AlignVCenter);
    titleLayout->addStretch();
    titleLayout->addSpacing(12);

    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color:rgb(17,17,17);"));

    _listView = new CListView(false, this);
    _listView->setFixedWidth(184);
    _listView->setRightMouseEnable(true);
    _listView->setModel(_model);

    auto* listArea = new QVBoxLayout;
    listArea->setContentsMargins(8, 2, 8, 2);
    listArea->setSpacing(8);
    listArea->addWidget(_listView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(line);
    layout->addSpacing(8);
    layout->addLayout(listArea, 1);

    connect(_listView, &CListView::sigCurGroupChanged, this, &CenterCtrlListview::SigCurrentItemChanged);
    connect(_listView, &CListView::sigRightBtnclicked, this, &CenterCtrlListview::DispalyMenu);
}

void CenterCtrlListview::SetEnableCtl(bool enable)
{
    _listView->SetRight(enable ? e_all_right : e_read_only);
}

// Keeps only a pointer and does not reparent the model, so its owner must keep it alive while the
// list shows it.
void CenterCtrlListview::UpdateGroupModel(QStandardItemModel* model)
{
    _model = model;
    _listView->setModel(model);
}

QMenu* CenterCtrlListview::createMenu(int64_t groupID)
{
    auto* menu = new QMenu(this);
    menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    // Stored groups have ids above 0. The all-commands entry has id 0 and can be neither renamed
    // nor deleted, so it offers the new group instead.
    if (groupID > 0) {
        connect(menu->addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_rename.svg")), tr("重命名")),
                &QAction::triggered, this, [this, groupID] { emit SigRenameGroupName(groupID); });
        connect(menu->addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_delete.svg")), tr("删除分组")),
                &QAction::triggered, this, [this, groupID] { emit SigDeleteItem(groupID); });
    } else {
        connect(menu->addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_set.svg")), tr("新增分组")),
                &QAction::triggered, this, &CenterCtrlListview::SigAddNewGroup);
    }
    return menu;
}

void CenterCtrlListview::DispalyMenu(int64_t groupID)
{
    QMenu* menu = createMenu(groupID);
    menu->exec(QCursor::pos());
    // exec() blocks until the menu closes. Without this call each right click would leave one more
    // menu as a child of this widget.
    menu->deleteLater();
}
