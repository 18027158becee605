/*
 * Shows rows from a model and reports a left click as either a choice or a deletion of the row's
 * ItemIdRole text. Mouse moves are passed to the delegate, which remembers them for its hover
 * drawing. A release counts only on the row that was pressed, and slotClicked then asks the
 * delegate where the delete square lies. The view owns its first model, but not one set through
 * setDataModel.
 */
#include "ui/ccustomlistview.h"

#include <QMouseEvent>
#include <QStandardItemModel>

#include "core/itemroles.h"
#include "ui/ccustomlistviewdelegate.h"

CCustomListView::CCustomListView(bool hasDeleteBtn, QWidget* parent)
    : QListView(parent)
    , m_bHasDeleteBtn(hasDeleteBtn)
{
    // Created without a parent, so the destructor has to delete it; the delegate is a child of the
    // view.
    m_ownModel = new QStandardItemModel;
    m_pModel = m_ownModel;
    m_pListDelegate = new CCustomListViewDelegate(hasDeleteBtn, this);
    setItemDelegate(m_pListDelegate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive only while a button is held and the delete icon could not
    // react to the pointer.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
}

CCustomListView::~CCustomListView()
{
    // The view's own model goes with it; a model given by the caller stays.
    setModel(nullptr);
    delete m_ownModel;
}

void CCustomListView::setStringList(QStringList items)
{
    // After setDataModel this clears and refills the caller's model.
    m_pModel->clear();
    for (const QString& text : items) {
        auto* item = new QStandardItem(text);
        item->setFlags(item->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                                         | Qt::ItemIsEditable));
        // Painting and both signals read this role, not the display text, so rows of a caller's
        // model must fill it too.
        item->setData(text, ItemIdRole);
        m_pModel->appendRow(item);
    }
    setModel(m_pModel);
}

void CCustomListView::setDataModel(QStandardItemModel* model)
{
    m_pModel = model;
    setModel(model);
}

void CCustomListView::setLeftSpace(int space)
{
    m_pListDelegate->setLeftSpace(space);
}

void CCustomListView::setItemHeight(int height)
{
    m_pListDelegate->setItemHeight(height);
}

void CCustomListView::setBorderRadius(int radius)
{
    m_pListDelegate->setBorderRadius(radius);
}

void CCustomListView::mousePressEvent(QMouseEvent* event)
{
    m_lastPos = event->pos();
    QListView::mousePressEvent(event);
}

void CCustomListView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        QStyleOptionViewItem option = viewOptions();
        option.rect = visualRect(index);
        // The delegate must store the new position before the row is repainted, because paint
        // reads it from there.
        m_pListDelegate->editorEvent(event, model(), option, index);
        viewport()->update(option.rect);
    }
    QListView::mouseMoveEvent(event);
}

void CCustomListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Pressing one row and releasing on another reports nothing.
    const QModelIndex index = indexAt(event->pos());
    const QModelIndex pressed = indexAt(m_lastPos);
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid() && index == pressed) {
        slotClicked(index, event->pos());
    }
}

void CCustomListView::slotClicked(const QModelIndex& index, const QPoint& pos)
{
    if (!index.isValid()) {
        return;
    }
    const QString text = index.data(ItemIdRole).toString();
    // Positions come from the viewport, which already excludes the frame and
    // padding, so the point is in row coordinates without a further shift.
    const QPoint relative = pos - visualRect(index).topLeft();
    // The square is widened by 2 px to 17 x 17. For a row starting at y 64, a click at (180, 75)
    // is tested as (180, 11).
    if (m_bHasDeleteBtn && m_pListDelegate->GetDeleteRect().adjusted(-2, -2, 2, 2).contains(relative)) {
        emit sigDeleteGroup(text);
    } else {
        emit sigCurGroupChanged(text);
    }
}
