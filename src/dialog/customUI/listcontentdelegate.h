#pragma once

#include <QPoint>
#include <QStyledItemDelegate>

#include <cstdint>
#include <vector>

#include "commonDefine.h"
#include "cprotocoldata.h"

// Paints one row of the command list: check icon and row number, one text
// column per model role, and the send, edit and delete icons. Remembers the
// last mouse event so the icon under the mouse can be highlighted.
class ListContentDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ListContentDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    void SetEnabled(bool enabled) { _bHandleRight = enabled; }
    void SetCurGroupId(int64_t id) { _curDeviceId = id; }
    void SetRowHeight(int height) { _rowHeight = height; }
    void SetCurSpace(double space) { _space = space; }
    void SetShowSendBtn(bool show) { _showSnedBtn = show; }
    void SetContentLayout(const std::vector<StrIntInfo>& columns);
    int GetTextIconSpace() const { return TEXT_ICON_SPACE; }
    int GetMaigin() const { return MARGIN_L_R; }
    int rowHeight() const { return _rowHeight; }
    double space() const { return _space; }

    // Left edge of column n (counted from 1) in row coordinates.
    int columnLeft(int n) const;

    // The columns fitted to a row: with room, their own widths and the rest
    // spread over the gaps (a real number, at least 10); in a narrower row a
    // gap of 10 and text columns that give up width (down to about half of
    // theirs), so the icon column stays inside the row. The header places
    // its titles by the same fit.
    struct RowFit
    {
        double gap = 10.0;
        std::vector<int> widths;
        int left(int n) const; // column n counted from 1
    };
    static RowFit fitRow(const std::vector<int>& lengths, int rowWidth);
    // Fits the columns to rows of this width and takes the gap from the fit.
    void setRowWidth(int rowWidth);
    // Row-relative box of a clickable part (grown like the painted boxes);
    // num is the row number shown after the check icon.
    QRect clickedRect(ClickType type, const QFontMetrics& metrics, int num) const;

private:
    QRect iconBox(int left, int top) const;

    bool _bHandleRight = true;
    int64_t _curDeviceId = -1;
    int _rowHeight = 44;
    double _space = 10.0;
    static const int SPACE_PX = 2;
    static const int IMG_WID_HEI = 16;
    static const int BORDER_RADIUS = 0;
    static const int MARGIN_L_R = 24;
    static const int TEXT_ICON_SPACE = 6;
    static const int ICON_ICON_SPACE = 20;
    std::vector<int> _contentLen;
    std::vector<int> _fitLen; // the column widths of the last fit
    QPoint _hoverPoint;
    int _type = 0;
    bool _showSnedBtn = false;
};
