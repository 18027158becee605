/*
 * Computes the column widths and the gap once per row width. left() and width() then read the
 * stored result. setRowWidth() starts again from the natural widths on every call, so a row can
 * shrink and grow without earlier fits leaving a trace.
 */
#include "ui/columnfit.h"

#include <algorithm>

ColumnFit::ColumnFit(const QVector<Column>& columns, int leftMarginPx, int rightMarginPx, int gapPx, bool spread)
    : m_columns(columns)
    , m_leftMargin(leftMarginPx)
    , m_rightMargin(rightMarginPx)
    , m_gap(gapPx)
    , m_spread(spread)
{
    setRowWidth(naturalRowWidth());
}

int ColumnFit::naturalRowWidth() const
{
    int sum = m_leftMargin + m_rightMargin + m_gap * std::max(0, int(m_columns.size()) - 1);
    for (const Column& column : m_columns)
        sum += column.width;
    return sum;
}

void ColumnFit::setRowWidth(int widthPx)
{
    m_rowWidth = widthPx;
    m_fittedGap = m_gap;
    m_widths.clear();
    for (const Column& column : m_columns)
        m_widths << column.width;
    const int n = m_columns.size();
    const int room = widthPx - naturalRowWidth();
    if (room >= 0) {
        // Gap 10, three columns and 25 px of room give 10 + 25 / 2 = 22 and leave 1 px over.
        if (m_spread && n > 1)
            m_fittedGap = m_gap + room / (n - 1);
        return;
    }
    int spare = 0;
    for (const Column& column : m_columns)
        spare += std::max(0, column.width - column.minWidth);
    // Also keeps the shares below from dividing by zero.
    if (spare == 0)
        return;
    // Each column gives up its share of the deficit, rounded down; what the
    // rounding left goes from the first columns that can still spare a pixel.
    const int deficit = std::min(-room, spare);
    int taken = 0;
    for (int i = 0; i < n; ++i) {
        const int canSpare = std::max(0, m_columns[i].width - m_columns[i].minWidth);
        const int share = int(qint64(deficit) * canSpare / spare);
        m_widths[i] -= share;
        taken += share;
    }
    // One pass is enough, as rounding loses less than a pixel per sparing column. Widths 100, 50,
    // 80 with least widths 40, 50, 50 and a deficit of 50 give shares 33, 0, 16; the first column
    // gives one more, leaving 66, 50, 64.
    for (int i = 0; i < n && taken < deficit; ++i) {
        if (m_widths[i] > m_columns[i].minWidth) {
            --m_widths[i];
            ++taken;
        }
    }
}

int ColumnFit::left(int column) const
{
    int x = m_leftMargin;
    for (int i = 0; i < column && i < m_widths.size(); ++i)
        x += m_widths[i] + m_fittedGap;
    return x;
}

int ColumnFit::width(int column) const
{
    return column >= 0 && column < m_widths.size() ? m_widths[column] : 0;
}
