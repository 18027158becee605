#pragma once
// Tree of input signals, cameras and presets: its own row painter, groups
// that open and close from their arrow, the row's IP in a tooltip, and the
// program's drag of an input ("signalDrag" with "sizeDrag").

#include <QPersistentModelIndex>
#include <QPoint>
#include <QTreeView>

class CItemDelegate;
class CToolTips;
class QMimeData;

class CTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CTreeView(QWidget* parent = nullptr);

    // Arrow zone of a point relative to a row: 1 the first 16 px, 2 the next
    // 16 px, 0 elsewhere.
    static int getParentNodeIndex(QRect rowRect, QPoint p);
    // The drag data of a row: its id as "signalDrag" and its width as "sizeDrag".
    QMimeData* dragDataFor(const QModelIndex& index) const;
    CToolTips* ipTips() const { return _ipTips; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    CItemDelegate* m_pItemDelegate = nullptr;
    QPoint m_curPos;
    CToolTips* _ipTips = nullptr;
    QPersistentModelIndex _curIndex;
};
