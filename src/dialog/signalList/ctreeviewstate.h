#pragma once
// What an operator sees of a tree view, kept across a change of its model:
// which rows are open, which row is selected and current, and the scroll
// position. Rows are recognised by the path of their ids (the id role of
// each row from the top level down), so a model rebuilt with the same ids
// shows the same rows open and selected; rows that are new stay closed.

#include <QSet>
#include <QVector>

class QModelIndex;
class QTreeView;

class CTreeViewState
{
public:
    // Reads the state of `view` from its current model.
    static CTreeViewState save(const QTreeView* view, int idRole);
    // Applies it to the model `view` shows now (call right after setModel,
    // while the view's layout is still pending: opening rows then costs no
    // layout each).
    void restore(QTreeView* view) const;

private:
    using Path = QVector<qint64>;
    void saveRows(const QTreeView* view, const QModelIndex& parent, Path& path);
    void restoreRows(QTreeView* view, const QModelIndex& parent, Path& path) const;

    int m_idRole = 0;
    QSet<Path> m_expanded;
    QSet<Path> m_selected;
    Path m_current;
    bool m_hasCurrent = false;
    int m_verticalScroll = 0;
    int m_horizontalScroll = 0;
};
