#pragma once
// Row painter of CListView: rounded highlight of the current and hovered
// rows, an optional 26 x 14 row icon, the name, and a delete square on the
// hovered row when the operator may delete.

#include <QColor>
#include <QStyledItemDelegate>

#include "commonDefine.h"

class CListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CListDelegate(bool hasDelete, QObject* parent = nullptr);

    void SetRight(ERights right) { _handleright = right; }
    void setCurGroupId(qint64 id) { m_nCurGroupId = id; }
    qint64 curGroupId() const { return m_nCurGroupId; }
    void setLeftSpace(int space) { _leftSpace = space; }
    void setDeleteBtnEnable(bool enable) { m_bHasDelete = enable; }
    bool deleteBtnEnabled() const { return m_bHasDelete; }
    void SetBgColor(QColor colour) { _parentBgColor = colour; }
    int GetRowHeight() const { return ROW_HEIGHT; }
    eDeleteState deleteState() const { return _deleteState; }
    // The delete square of a row rectangle, in the same coordinates.
    QRect deleteRect(const QRect& row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    ERights _handleright = e_all_right;
    int _leftSpace = 0;
    const int RIGHT_SPACE = 6;
    const int MARGIN_SPACE = 10;
    const int BORDER_RADIUS = 2;
    const int IMG_WIDTH_HEIGHT = 18;
    const int ROW_HEIGHT = 32;
    bool m_bHasDelete;
    qint64 m_nCurGroupId = 0;
    eDeleteState _deleteState = e_DeleteNone;
    QColor _parentBgColor = Qt::transparent;
};
