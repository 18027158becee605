#pragma once
// What an operator sees of a tree view, kept across a change of its model:
// which rows are open, which row is selected and current, and the scroll
// position. Rows are recognised by the path of their ids (the id role of
// each row from the top level down), so a model rebuilt with the same ids
// shows the same rows selected.
//
// Rows are open unless the operator closed them, as a full build opens every
// row: the view's owner keeps the paths of the rows the operator closed, and
// rows that are new (or come back) open like the others.

#include <QSet>
#include <QVector>

class QModelIndex;
class QTreeView;

class CTreeViewState
{
public:
    using Path = QVector<qint64>;

    static Path pathOf(QModelIndex index, int idRole);

    // Reads the selection, the current row and the scroll position of `view`.
    static CTreeViewState save(const QTreeView* view, int idRole);
    // Applies it to the model `view` shows now, opening every row that has
    // rows under it except the `closed` ones (call right after setModel,
    // while the view's layout is still pending: opening rows then costs no
    // layout each).
    void restore(QTreeView* view, const QSet<Path>& closed) const;
    // Opens the row at `index`, the rows under it and the rows above it, as
    // far as they have rows under them and are not `closed`.
    static void openRows(QTreeView* view, const QModelIndex& index, int idRole, const QSet<Path>& closed);

private:
    void restoreRows(QTreeView* view, const QModelIndex& parent, Path& path, const QSet<Path>& closed) const;
    static void openBelow(QTreeView* view, const QModelIndex& index, int idRole, Path& path,
                          const QSet<Path>& closed);

    int m_idRole = 0;
    QSet<Path> m_selected;
    Path m_current;
    bool m_hasCurrent = false;
    int m_verticalScroll = 0;
    int m_horizontalScroll = 0;
};
