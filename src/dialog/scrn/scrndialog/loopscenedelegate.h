#pragma once
// Painter of a checkable preset row of the loop editor: a check box and the
// preset's name, a rounded highlight under the pointer.

#include <QStyledItemDelegate>

class QListView;

class LoopSceneDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LoopSceneDelegate(QListView* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QRectF GetCheckRect() const;
    static QString GetCheckIconPath(bool isCheck);
    void SetRowHeight(int height) { _rowHeight = height; }
    void SetCurGroupId(int64_t id) { _curDeviceId = id; }
    int64_t curGroupId() const { return _curDeviceId; }

private:
    int64_t _curDeviceId = 0;
    int _rowHeight = 32;
    const int MARGIN_VERT = 1;
    const int IMG_WID_HEI = 16;
    const int BORDER_RADIUS = 4;
    const int MARGIN_L_R = 8;
    const int TEXT_ICON_SPACE = 6;
};
