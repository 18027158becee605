#include "dialog/signalList/ctreeviewstate.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeView>

namespace {

QVector<qint64> pathOf(QModelIndex index, int idRole)
{
    QVector<qint64> path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.siblingAtColumn(0).data(idRole).toLongLong());
    return path;
}

} // namespace

CTreeViewState CTreeViewState::save(const QTreeView* view, int idRole)
{
    CTreeViewState state;
    state.m_idRole = idRole;
    if (!view->model())
        return state;
    Path path;
    state.saveRows(view, QModelIndex(), path);
    if (const QItemSelectionModel* selection = view->selectionModel()) {
        for (const QModelIndex& index : selection->selectedRows())
            state.m_selected.insert(pathOf(index, idRole));
    }
    const QModelIndex current = view->currentIndex();
    state.m_hasCurrent = current.isValid();
    if (current.isValid())
        state.m_current = pathOf(current, idRole);
    state.m_verticalScroll = view->verticalScrollBar()->value();
    state.m_horizontalScroll = view->horizontalScrollBar()->value();
    return state;
}

void CTreeViewState::saveRows(const QTreeView* view, const QModelIndex& parent, Path& path)
{
    const QAbstractItemModel* model = view->model();
    for (int r = 0, rows = model->rowCount(parent); r < rows; ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        path.append(index.data(m_idRole).toLongLong());
        // Rows without children count too: a clip added under one shows
        // only when it is open.
        if (view->isExpanded(index))
            m_expanded.insert(path);
        saveRows(view, index, path);
        path.removeLast();
    }
}

void CTreeViewState::restore(QTreeView* view) const
{
    if (!view->model())
        return;
    Path path;
    restoreRows(view, QModelIndex(), path);
    // The scroll range follows the layout: lay the rows out before scrolling.
    view->doItemsLayout();
    view->verticalScrollBar()->setValue(m_verticalScroll);
    view->horizontalScrollBar()->setValue(m_horizontalScroll);
}

void CTreeViewState::restoreRows(QTreeView* view, const QModelIndex& parent, Path& path) const
{
    const QAbstractItemModel* model = view->model();
    for (int r = 0, rows = model->rowCount(parent); r < rows; ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        path.append(index.data(m_idRole).toLongLong());
        if (m_hasCurrent && path == m_current)
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (m_selected.contains(path))
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (m_expanded.contains(path))
            view->expand(index);
        restoreRows(view, index, path);
        path.removeLast();
    }
}
