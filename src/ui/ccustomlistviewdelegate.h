/*
 * Keeps the row measures together with the last event seen by editorEvent, which paint needs
 * because a style option carries no pointer position.
 */
#pragma once
// Row painter of CCustomListView: a plain string with a small delete icon.

#include <QEvent>
#include <QPoint>
#include <QStyledItemDelegate>

class CCustomListViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CCustomListViewDelegate(bool hasDelete, QObject* parent = nullptr);

    void setLeftSpace(int space) { m_nLeftSpace = space; }
    void setItemHeight(int height) { _itemHeight = height; }
    void setBorderRadius(int radius) { m_nBorderRadius = radius; }
    // The delete square in row coordinates.
    QRect GetDeleteRect() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // Start value only; editorEvent replaces it with the real row width, on which GetDeleteRect
    // depends.
    int _itemWidth = 32;
    int _itemHeight = 32;
    int m_nLeftSpace = 10;
    int m_nBorderRadius = 0;
    const int m_nImgWidHei = 13;
    bool m_bHasDelete;
    // In viewport coordinates, as delivered by the mouse event.
    QPoint _hoverPoint;
    // Type of the last event, which selects the colour behind the delete icon.
    QEvent::Type _type = QEvent::None;
};
