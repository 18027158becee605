#pragma once
// Paints one camera row of the camera table: check box and row number, name,
// address, protocol, manufacturer, model, and the edit and delete icons.
// Every position derives from one column fit; the view hit-tests with the
// same rectangles.

#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QStyledItemDelegate>

#include "ui/columnfit.h"

class QListView;

class CIpcTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CIpcTableDelegate(QListView* parent);

    void SetEnabled(bool enabled) { _bHandleRight = enabled; }
    void SetRowHeight(int height) { _rowHeight = height; }
    void SetCurGroupId(int64_t id) { _curDeviceId = id; }
    int64_t curGroupId() const { return _curDeviceId; }
    int GetTextIconSpace() const { return TEXT_ICON_SPACE; }
    QRect GetCheckRect() const;
    QRect GetEditRect() const;
    QRect GetDeleteRect() const;
    QString GetCheckIconPath(bool checked) const;

    // The columns: number with check box, name, address, protocol,
    // manufacturer, model, actions; natural widths from 1270 px on, and
    // narrower rows take width from the text columns (the header follows
    // the same fit).
    enum EColumn { e_numberColumn, e_nameColumn, e_ipColumn, e_protocolColumn, e_manufacturerColumn,
                   e_modelColumn, e_actionColumn };
    static ColumnFit columnFit();
    void setRowWidth(int widthPx) { m_fit.setRowWidth(widthPx); }
    const ColumnFit& fit() const { return m_fit; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool _bHandleRight = true;
    int64_t _curDeviceId = 0;
    int _rowHeight = 44;
    const int IMG_WID_HEI = 16;
    const int BORDER_RADIUS = 0;
    const int MARGIN_L_R = 24;
    const int SPACE = 10;
    const int TEXT_ICON_SPACE = 6;
    ColumnFit m_fit = columnFit();
    QPoint _hoverPoint;
    QEvent::Type _type = QEvent::None;
};
