/*
 * Builds two foldable lists in one scroll area and keeps them on the same current id. A header box
 * is the single switch for its section: its toggled signal shows or hides the list, and the expand
 * methods merely tick the box. A choice made in one list is copied to the other and then reported
 * through sigCurrentItemChanged. The update methods set a model and stretch the list to the height
 * of its rows, so that the outer area does the scrolling.
 */
#include "dialog/systemsetting/ui/cbinarytreeview.h"

#include <QCheckBox>
#include <QIcon>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/cnodemode.h"
#include "ui/ctooltips.h"
#include "ui/clistview.h"
#include "ui/windowfill.h"

CBinaryTreeView::CBinaryTreeView(const QString& usedName, const QString& unusedName, bool usedViewTop,
                                 QWidget* parent)
    : QWidget(parent)
{
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it together with the headers and lists inside.
    auto* container = new QWidget;
    fillWindow(container, QColor(54, 58, 64));

    m_pUsedBox = createHeader(usedName, container);
    m_pUnusedBox = createHeader(unusedName, container);
    m_pUsedList = createList(container);
    m_pUnusedList = createList(container);

    auto* layout = new QVBoxLayout(container);
    // The container fills the viewport, so without this alignment folded sections would drift
    // apart instead of staying packed at the top.
    layout->setAlignment(Qt::AlignTop);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    auto addSection = [layout](QCheckBox* header, CListView* list) {
        layout->addSpacing(2);
        layout->addWidget(header);
        layout->addSpacing(1);
        layout->addWidget(list);
    };
    // The flag changes the order on screen and nothing else; each member keeps its own section.
    if (usedViewTop) {
        addSection(m_pUsedBox, m_pUsedList);
        addSection(m_pUnusedBox, m_pUnusedList);
    } else {
        addSection(m_pUnusedBox, m_pUnusedList);
        addSection(m_pUsedBox, m_pUsedList);
    }

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setObjectName(QStringLiteral("usedAndUnusedScrollArea"));
    // The selector works by object name, so it must match the name set just above; it also keeps
    // the style off the widgets inside.
    m_pScrollArea->setStyleSheet(QStringLiteral("#usedAndUnusedScrollArea{background: transparent; border:none;} "));
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setWidget(container);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->verticalScrollBar()->setObjectName(QStringLiteral("useScroll"));
    m_pScrollArea->verticalScrollBar()->setStyleSheet(QStringLiteral("#useScroll{background-color:rgba(25,28,38,1);}"));

    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->setSpacing(0);
    own->addWidget(m_pScrollArea);
    own->addSpacing(0);

    // Kept for the node panels, which never show it.
    if (parent && parent->parentWidget()) {
        m_pTips = new CToolTips(parent->parentWidget());
        m_pTips->setFixedWidth(130);
        m_pTips->hide();
    }

    // Uses toggled rather than clicked, so that ticking a box from code folds or unfolds the
    // section too. Boxes start unticked and lists start hidden, so the two agree before the first
    // signal.
    connect(m_pUsedBox, &QCheckBox::toggled, this, &CBinaryTreeView::usedCheckBoxClicked);
    connect(m_pUnusedBox, &QCheckBox::toggled, this, &CBinaryTreeView::unusedCheckBoxClicked);
    connect(m_pUsedList, &CListView::sigCurGroupChanged, this, &CBinaryTreeView::currentUsedChanged);
    connect(m_pUnusedList, &CListView::sigCurGroupChanged, this, &CBinaryTreeView::currentUnusedChanged);
    // Both lists feed one signal, so a receiver gets the id but not the list it came from.
    connect(m_pUsedList, &CListView::sigRightBtnclicked, this, &CBinaryTreeView::sigRightBtnclicked);
    connect(m_pUnusedList, &CListView::sigRightBtnclicked, this, &CBinaryTreeView::sigRightBtnclicked);
}

QCheckBox* CBinaryTreeView::createHeader(const QString& title, QWidget* parent)
{
    auto* box = new QCheckBox(title, parent);
    box->setFixedHeight(32);
    box->setChecked(false);
    box->setObjectName(QStringLiteral("treeCheckBox"));
    box->setIcon(QIcon(QStringLiteral(":/res/res/image/tree/folder.svg")));
    return box;
}

CListView* CBinaryTreeView::createList(QWidget* parent)
{
    auto* list = new CListView(false, parent);
    // No frame: the list is exactly its rows high.
    list->setFrameShape(QFrame::NoFrame);
    list->setLeftSpace(32);
    // No height until a model arrives and fitHeight can count its rows.
    list->setFixedHeight(0);
    list->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setRightMouseEnable(false);
    list->SetDelegateBgColor(QColor(54, 58, 64));
    list->SetShowIpTips(true, 0);
    return list;
}

// Multiplies row height by row count: 5 rows of 30 pixels give 150, and a null model gives 0. The
// count is taken once, so call the update method again after rows are added or removed, or the
// list keeps its old height.
void CBinaryTreeView::fitHeight(CListView* list, CNodeMode* model)
{
    // The list never scrolls by itself: the outer area scrolls instead.
    list->setFixedHeight(model ? list->GetRowHeight() * model->rowCount() : 0);
}

void CBinaryTreeView::updateUsedData(CNodeMode* model)
{
    m_pUsedModel = model;
    m_pUsedList->setModel(model);
    fitHeight(m_pUsedList, model);
}

void CBinaryTreeView::updateUnusedData(CNodeMode* model)
{
    m_pUnusedModel = model;
    m_pUnusedList->setModel(model);
    fitHeight(m_pUnusedList, model);
}

void CBinaryTreeView::usedCheckBoxClicked(bool checked)
{
    m_pUsedList->setVisible(checked);
}

void CBinaryTreeView::unusedCheckBoxClicked(bool checked)
{
    m_pUnusedList->setVisible(checked);
}

// Goes through the box instead of showing the list directly, so the tick and the visible state
// cannot disagree. A section that is already open stays open.
void CBinaryTreeView::expandUsedTree()
{
    if (!m_pUsedBox->isChecked()) {
        m_pUsedBox->setChecked(true);
    }
}

void CBinaryTreeView::expandUnusedTree()
{
    if (!m_pUnusedBox->isChecked()) {
        m_pUnusedBox->setChecked(true);
    }
}

// Passes the id to the other list before emitting, so receivers find it already updated.
void CBinaryTreeView::currentUsedChanged(int64_t id)
{
    m_pUnusedList->setCurGroupId(id);
    emit sigCurrentItemChanged(id);
}

void CBinaryTreeView::currentUnusedChanged(int64_t id)
{
    m_pUsedList->setCurGroupId(id);
    emit sigCurrentItemChanged(id);
}

// Both lists get the id first, even if neither holds the node. The used list is searched first, so
// an id found there opens that section and the unused list is not searched. The other section is
// never folded, and this method emits no signal itself.
void CBinaryTreeView::setCurSelectItem(qint64 id)
{
    m_pUsedList->setCurGroupId(id);
    m_pUnusedList->setCurGroupId(id);
    if (m_pUsedList->researchItem(id)) {
        expandUsedTree();
    } else if (m_pUnusedList->researchItem(id)) {
        expandUnusedTree();
    }
}

// Searches by name in the same order, but leaves the current ids to the lists; without a match no
// section opens.
void CBinaryTreeView::researchItem(const QString& name)
{
    if (m_pUsedList->researchItem(name)) {
        expandUsedTree();
    } else if (m_pUnusedList->researchItem(name)) {
        expandUnusedTree();
    }
}

void CBinaryTreeView::SetShowTipInLeft(bool left)
{
    m_pUsedList->SetShowIpTips(true, left ? 1 : 0);
    m_pUnusedList->SetShowIpTips(true, left ? 1 : 0);
}

void CBinaryTreeView::setMouseRightEnable(bool enable)
{
    m_pUsedList->setRightMouseEnable(enable);
    m_pUnusedList->setRightMouseEnable(enable);
}

void CBinaryTreeView::setDragEnable(bool enable)
{
    for (CListView* list : {m_pUsedList, m_pUnusedList}) {
        list->setDragEnabled(enable);
        // DragOnly lets rows be dragged out while nothing can be dropped in.
        list->setDragDropMode(enable ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
    }
}
