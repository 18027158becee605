#pragma once
// Paints one row of the rights list: the name column, then either a toggle
// with its state text or the three radios "hide", "view" and "control". The
// icon rectangles it paints are the ones the list hit-tests.

#include <QStyledItemDelegate>

#include "commonDefine.h"

class QListView;

class RightSetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RightSetDelegate(QListView* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void SetCurUserID(qint64 userID) { _curDeviceId = userID; }
    void SetRowHeight(int height) { _rowHeight = height; }
    void SetModifyRight(bool enable) { _modifyRight = enable; }
    bool modifyRight() const { return _modifyRight; }
    int GetTextIconSpace() const { return TEXT_ICON_SPACE; }
    int rowHeight() const { return _rowHeight; }

    // Icon rectangles relative to the row's top-left corner.
    QRectF GetEnableRect() const;
    QRectF GetHiddenRect() const;
    QRectF GetVisibleRect() const;
    QRectF GetControlRect() const;
    int GetIconStartX() const { return MARGIN_L_R + LONG_186 + SPACE; }

    QString GetRadioIconPath(int curRight, ERights type) const;
    QString GetEnableIconPath(EUserState state) const;

    // State text of a toggle row: seats (ids above 14) read "log in" and
    // "no login", the other toggles "on" and "off"; other values none.
    static QString enableText(qint64 itemID, int right);

private:
    QRectF radioRect(int column) const;

    qint64 _curDeviceId = 0;
    int _rowHeight = 44;
    const int IMG_ENABLE_WID = 28;
    const int IMG_ENABLE_HEI = 16;
    const int IMG_WID_HEI = 14;
    const int BORDER_RADIUS = 0;
    const int MARGIN_L_R = 24;
    const int PAINT_LEFT = 236;
    const int SPACE = 26;
    const int TEXT_ICON_SPACE = 6;
    const int LONG_186 = 186;
    const int LONG_70 = 70;
    bool _modifyRight = true;
};
