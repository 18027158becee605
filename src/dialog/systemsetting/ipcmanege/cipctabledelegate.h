#pragma once
// Paints one camera row of the camera table: check box and row number, name,
// address, protocol, manufacturer, model, and the edit and delete icons.
// Every position derives from the constants below; the view hit-tests with
// the same rectangles.

#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QStyledItemDelegate>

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
    const int LONG_220 = 220;
    const int LONG_150 = 150;
    QPoint _hoverPoint;
    QEvent::Type _type = QEvent::None;
};
