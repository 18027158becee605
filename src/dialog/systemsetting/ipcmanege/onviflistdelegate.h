#pragma once
// Paints one row of the ONVIF discovery list: the header row (count of
// checked rows, column titles) or a found camera (number, address, state).

#include <QStyledItemDelegate>

class OnvifListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit OnvifListDelegate(QObject* parent = nullptr);

    void SetCheckCount(int count) { _checkCount = count; }
    int checkCount() const { return _checkCount; }
    static QString stateText(int state);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int _rowHeight = 28;
    int _checkCount = 0;
    const int IMG_WID_HEI = 16;
    const int BORDER_RADIUS = 0;
    const int MARGIN_L_R = 16;
    const int ICON_TEXT_SPACE = 8;
    const int IP_W = 175;
    const int STATE_W = 175;
};
