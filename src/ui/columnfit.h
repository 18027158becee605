#pragma once
// Where the columns of a hand-painted table lie: a header widget above a list
// whose delegate paints each row and hit-tests its icons. Header, painter and
// hit-testing read one fit, so they agree at every width.
//
// With room, the columns keep their widths; a spreading table gives the rest
// to its gaps (whole pixels, the remainder stays at the row's end), another
// leaves it at the row's end. In a row too narrow for them, the columns that
// hold text give up width in proportion to what they can spare, down to their
// least width, so the icons of the last columns stay inside the row. Only a
// row narrower than every least width overflows.

#include <QVector>

class ColumnFit
{
public:
    struct Column
    {
        int width = 0;    // natural width, px
        int minWidth = 0; // least width, px; equal to width for a fixed column
    };

    ColumnFit() = default;
    ColumnFit(const QVector<Column>& columns, int leftMarginPx, int rightMarginPx, int gapPx, bool spread);

    // Fits the columns to a row of this width (px).
    void setRowWidth(int widthPx);
    int rowWidth() const { return m_rowWidth; }

    int count() const { return m_columns.size(); }
    int left(int column) const;
    int width(int column) const;
    int right(int column) const { return left(column) + width(column); } // one past the last pixel
    int gap() const { return m_fittedGap; }
    // Margins, natural widths and least gaps: the narrowest row that needs no shrinking.
    int naturalRowWidth() const;

private:
    QVector<Column> m_columns;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_gap = 0;
    bool m_spread = false;
    int m_rowWidth = 0;
    int m_fittedGap = 0;
    QVector<int> m_widths;
};
