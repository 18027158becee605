/*
 * Turns model indexes into id paths, because an index is worthless once its model is replaced.
 * save records selection, current row and scroll offsets as plain values; restore walks the new
 * model depth first and compares each row's path with them. One path vector is shared down the
 * recursion, so every level must remove the id it appended before going on to the next sibling.
 * openRows does only the expanding, for a single branch and its ancestors.
 */
#include "dialog/signalList/ctreeviewstate.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeView>

CTreeViewState::Path CTreeViewState::pathOf(QModelIndex index, int idRole)
{
    Path path;
    // Climbing from the row to the top while prepending puts the top-level id first: row 7 under 3
    // under 1 gives [1, 3, 7]. An invalid index gives an empty path.
    for (; index.isValid(); index = index.parent())
        path.prepend(index.siblingAtColumn(0).data(idRole).toLongLong());
    return path;
}

CTreeViewState CTreeViewState::save(const QTreeView* view, int idRole)
{
    CTreeViewState state;
    state.m_idRole = idRole;
    // The state then holds no selection and zero offsets, but keeps the id role that restore
    // needs.
    if (!view->model())
        return state;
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

void CTreeViewState::restore(QTreeView* view, const QSet<Path>& closed) const
{
    if (!view->model())
        return;
    Path path;
    restoreRows(view, QModelIndex(), path, closed);
    // The scroll range follows the layout: lay the rows out before scrolling.
    view->doItemsLayout();
    // The scroll bar clamps the value, so a shorter tree ends up at its last position.
    view->verticalScrollBar()->setValue(m_verticalScroll);
    view->horizontalScrollBar()->setValue(m_horizontalScroll);
}

void CTreeViewState::restoreRows(QTreeView* view, const QModelIndex& parent, Path& path,
                                 const QSet<Path>& closed) const
{
    const QAbstractItemModel* model = view->model();
    for (int r = 0, rows = model->rowCount(parent); r < rows; ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        path.append(index.data(m_idRole).toLongLong());
        // NoUpdate moves the current row without altering the selection, which is restored
        // separately below.
        if (m_hasCurrent && path == m_current)
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (m_selected.contains(path))
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (model->hasChildren(index)) {
            if (!closed.contains(path))
                view->expand(index);
            // Closed rows are descended into as well, so selected and open rows beneath them are
            // ready when the operator opens them.
            restoreRows(view, index, path, closed);
        }
        path.removeLast();
    }
}

void CTreeViewState::openRows(QTreeView* view, const QModelIndex& index, int idRole, const QSet<Path>& closed)
{
    if (!index.isValid())
        return;
    Path path = pathOf(index, idRole);
    // The rows above: a folder left without rows by an earlier refill may
    // have been closed by the view itself.
    Path above = path;
    // Each step up drops one id, keeping the path in line with the parent: [1, 3, 7] becomes [1,
    // 3], then [1].
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        above.removeLast();
        if (!closed.contains(above) && !view->isExpanded(parent))
            view->expand(parent);
    }
    openBelow(view, index, idRole, path, closed);
}

void CTreeViewState::openBelow(QTreeView* view, const QModelIndex& index, int idRole, Path& path,
                               const QSet<Path>& closed)
{
    const QAbstractItemModel* model = view->model();
    if (!model->hasChildren(index))
        return;
    if (!closed.contains(path))
        view->expand(index);
    for (int r = 0, rows = model->rowCount(index); r < rows; ++r) {
        const QModelIndex child = model->index(r, 0, index);
        path.append(child.data(idRole).toLongLong());
        openBelow(view, child, idRole, path, closed);
        path.removeLast();
    }
}
