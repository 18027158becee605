/*
 * Builds a titled list panel and passes its clicks, deletions and search text on as signals; it
 * changes no group itself. The constructor ties the list view's signals to the panel's own, and
 * the right-click menu emits the same add and delete signals as the buttons do. updateGroupData
 * has to supply the page's model before a row can be found, as until then the panel only has an
 * empty model. Selection by id goes through setCurGroupFromGroupID to selectRow, which announces
 * the id before it moves the view.
 */
#include "cgrouplisthasdeletewidget.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "commonDefine.h"
#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "ui/ctooltips.h"
#include "ui/clistview.h"
#include "ui/cresearchedit.h"
#include "ui/windowfill.h"

namespace {

// Separator with only its height fixed, so the layout stretches it over the full width.
QWidget* line(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedHeight(1);
    fillWindow(w, QColor(17, 17, 17));
    return w;
}

} // namespace

// The empty model made here lets a selection that comes before updateGroupData find no rows
// instead of a null pointer.
CGroupListHasDeleteWidget::CGroupListHasDeleteWidget(const QString& listName, QWidget* parent)
    : QWidget(parent)
    , m_listName(listName)
    , m_pModel(new QStandardItemModel(this))
{
    Q_UNUSED(m_nGroupID)
    fillWindow(this, QColor(54, 58, 64));

    m_pTitleWidget = new QWidget(this);
    m_pTitleWidget->setFixedSize(200, 32);
    fillWindow(m_pTitleWidget, QColor(54, 58, 64));
    auto* title = new QLabel(listName, m_pTitleWidget);
    title->setTextFormat(Qt::PlainText);
    m_pAddGroupBtn = new QPushButton(m_pTitleWidget);
    m_pAddGroupBtn->setFixedSize(24, 24);
    m_pAddGroupBtn->setObjectName(QStringLiteral("addGroupBtn"));
    auto* titleLayout = new QHBoxLayout(m_pTitleWidget);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(0);
    titleLayout->addSpacing(12);
    titleLayout->addWidget(title, 0, Qt::AlignVCenter);
    titleLayout->addStretch();
    titleLayout->addWidget(m_pAddGroupBtn);
    titleLayout->addSpacing(12);

    _research = new CResearchEdit(this);
    _research->setFixedHeight(28);
    _research->setPlaceholderText(tr("搜索名称或IP"));
    _research->hide();

    m_pListView = new CListView(true, this);
    m_pListView->setFixedWidth(184);
    m_pListView->setRightMouseEnable(true);
    // Inline editing is off; a rename starts from the context menu, which emits
    // sigRenameGroupName.
    m_pListView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // With no parent, _ipTips stays null.
    if (parent) {
        // Created for hover tips of the rows; the panel itself never shows it.
        _ipTips = new CToolTips(parent);
        _ipTips->setFixedWidth(130);
        _ipTips->hide();
    }

    auto* content = new QVBoxLayout;
    content->setContentsMargins(8, 2, 8, 2);
    content->setSpacing(8);
    content->addWidget(_research);
    content->addWidget(m_pListView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pTitleWidget);
    layout->addWidget(line(this));
    layout->addSpacing(8);
    layout->addLayout(content);
    layout->addStretch();

    // textChanged also fires when code sets the text, so SigResearchFinish goes out on each change
    // and not just at the end of typing.
    connect(_research, &QLineEdit::textChanged, this, &CGroupListHasDeleteWidget::SigResearchFinish);
    connect(m_pAddGroupBtn, &QPushButton::clicked, this, &CGroupListHasDeleteWidget::sigAddNewGroup);
    connect(m_pListView, &CListView::sigDeleteGroup, this, &CGroupListHasDeleteWidget::sigDeleteItem);
    connect(m_pListView, &CListView::sigCurGroupChanged, this, &CGroupListHasDeleteWidget::sigCurrentItemChanged);
    connect(m_pListView, &CListView::sigRightBtnclicked, this, &CGroupListHasDeleteWidget::dispalyMenu);
}

// Greys out the add button but leaves it in place, whereas SetAddEnable hides it; neither call
// undoes the other.
void CGroupListHasDeleteWidget::setEnableCtl(bool enable)
{
    m_pListView->SetRight(enable ? e_all_right : e_read_only);
    m_pAddGroupBtn->setEnabled(enable);
}

void CGroupListHasDeleteWidget::SetShowResearchEdit()
{
    _research->show();
}

// Ownership of the model stays with the caller, and the pointer is kept for later lookups, so the
// model has to live until another one replaces it.
void CGroupListHasDeleteWidget::updateGroupData(QStandardItemModel* model)
{
    m_pListView->setModel(model);
    m_pModel = model;
}

void CGroupListHasDeleteWidget::SetAddEnable(bool enable)
{
    m_pAddGroupBtn->setVisible(enable);
}

void CGroupListHasDeleteWidget::SetDeleteBtnEnable(bool enable)
{
    m_pListView->setDeleteBtnEnable(enable);
}

void CGroupListHasDeleteWidget::SetRightMouseEnable(bool enable)
{
    m_pListView->setRightMouseEnable(enable);
}

void CGroupListHasDeleteWidget::SetShowTips(bool show)
{
    m_pListView->SetShowIpTips(show, 0);
}

// Needs a non-null model and an existing row, which setCurGroupFromGroupID checks before each
// call.
void CGroupListHasDeleteWidget::selectRow(int row)
{
    const QModelIndex index = m_pModel->index(row, 0);
    const int64_t id = index.data(ItemIdRole).value<sListInfo>().itemId;
    // Sent before the view is moved, and also when the row is already current. A directly
    // connected slot must not replace or reset the model, because index is used again below.
    emit sigCurrentItemChanged(id);
    m_pListView->setCurGroupId(id);
    m_pListView->setCurrentIndex(index);
    m_pListView->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void CGroupListHasDeleteWidget::setCurGroupFromGroupID(int64_t groupID, bool selectFirst)
{
    if (!m_pModel) {
        return;
    }
    // Stops at the first invalid index: with three rows, row 3 ends the search. If an id occurs
    // twice, the upper row wins.
    for (int row = 0;; ++row) {
        const QModelIndex index = m_pModel->index(row, 0);
        if (!index.isValid()) {
            break;
        }
        if (index.data(ItemIdRole).value<sListInfo>().itemId == groupID) {
            selectRow(row);
            return;
        }
    }
    // With ids 4, 7, 9 and a request for 5, selectFirst picks row 0 and emits 4; without it 5 is
    // only marked and nothing is emitted. An empty list also takes the second branch.
    if (selectFirst && m_pModel->rowCount() > 0) {
        selectRow(0);
    } else {
        m_pListView->setCurGroupId(groupID);
    }
}

void CGroupListHasDeleteWidget::dispalyMenu(int64_t groupID)
{
    QMenu menu(this);
    menu.setWindowFlags(menu.windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu.setAttribute(Qt::WA_TranslucentBackground);
    menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_set.svg")), tr("新增"), this,
                   &CGroupListHasDeleteWidget::sigAddNewGroup);
    menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_rename.svg")), tr("重命名"), this,
                   [this, groupID] { emit sigRenameGroupName(groupID); });
    menu.addAction(QIcon(QStringLiteral(":/res/res/image/menu/menu_delete.svg")), tr("删除"), this,
                   [this, groupID] { emit sigDeleteItem(groupID); });
    // exec blocks until the menu closes, so the menu can live on the stack. The actions hold
    // groupID by value and keep naming the clicked row whatever happens to the list meanwhile.
    menu.exec(QCursor::pos());
}
