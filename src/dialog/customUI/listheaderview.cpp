/*
 * Shows the column titles above the list and keeps them aligned with its rows. SetHeaderLayout
 * builds a line of alternating titles and gaps, and ReSizeWidget sets their widths from
 * ListContentDelegate::fitRow. That runs again on each resize and whenever setRowWidth supplies a
 * row width. The select-all box reports the user's clicks, while its count and checked state are
 * set from outside.
 */
#include "listheaderview.h"
#include "listcontentdelegate.h"
#include "ui/windowfill.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

ListHeaderView::ListHeaderView(QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(_labelCount)
}

void ListHeaderView::SetHeaderLayout(const std::vector<StrIntInfo>& columns)
{
    _contentLen.clear();
    for (const StrIntInfo& column : columns) {
        _contentLen.push_back(column.length);
    }
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(13);

    if (!_mainLayout) {
        // The titles follow the rows' width; they never hold the page wide.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        _mainLayout = new QHBoxLayout(this);
        _mainLayout->setContentsMargins(MARGIN_L, 0, _marginR, 0);
        _mainLayout->setSpacing(0);
        _mainLayout->setAlignment(Qt::AlignVCenter);
    } else {
        // A repeated call empties the layout first. Spacers have no widget, so the first delete
        // does nothing for them.
        while (QLayoutItem* item = _mainLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    // The old box was deleted with the layout's items, and with no columns no new one replaces it.
    _allSelect = nullptr;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString name = QString::fromStdString(columns[i].name);
        if (i == 0) {
            _allSelect = new QCheckBox(name, this);
            _allSelect->setFixedWidth(columns[i].length);
            _allSelect->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            _allSelect->setFont(font);
            // clicked fires for the user's clicks but not for setChecked, so AllSelectStateChange
            // can set the box without sending a select-all back.
            connect(_allSelect, &QCheckBox::clicked, this, &ListHeaderView::SigAllSelectOrCancel);
            _mainLayout->addWidget(_allSelect);
        } else {
            auto* label = new QLabel(name, this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setFixedWidth(columns[i].length);
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            label->setFont(font);
            _mainLayout->addWidget(label);
        }
        // The gap after each title is sized by ReSizeWidget.
        if (i + 1 < columns.size()) {
            _mainLayout->addSpacing(0);
        }
    }
    _mainLayout->addStretch();
    ReSizeWidget();
}

// The count replaces the first column's name: 3 gives "序号 (3)" and reports true, 0 gives "序号 (0)"
// and reports false. The signal goes out even without a box.
void ListHeaderView::UpdateSelectCount(int count)
{
    if (_allSelect) {
        _allSelect->setText(tr("序号") + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")"));
    }
    emit SigHasItemSelect(count >= 1);
}

void ListHeaderView::SetHeaderBkGColor(const QColor& color)
{
    fillWindow(this, color);
}

void ListHeaderView::AllSelectStateChange(bool state)
{
    if (_allSelect) {
        _allSelect->setChecked(state);
    }
}

void ListHeaderView::ReSizeWidget()
{
    if (!_mainLayout) {
        return;
    }
    // Each title is as wide as its column and the gap after it ends where
    // the row painter starts the next column.
    const ListContentDelegate::RowFit fit =
        ListContentDelegate::fitRow(_contentLen, m_rowWidth >= 0 ? m_rowWidth : width());
    int column = 0;
    // Stops after the last title, which leaves the final stretch alone. column has already moved
    // on when a gap is reached: if column 0 starts at 24 and is 60 wide and column 1 starts at 94,
    // the first gap becomes 94 - 24 - 60 = 10.
    for (int i = 0; i < _mainLayout->count() && column < int(_contentLen.size()); ++i) {
        QLayoutItem* item = _mainLayout->itemAt(i);
        if (QWidget* title = item->widget()) {
            title->setFixedWidth(fit.widths[size_t(column)]);
            ++column;
        } else if (QSpacerItem* gap = item->spacerItem()) {
            gap->changeSize(fit.left(column + 1) - fit.left(column) - fit.widths[size_t(column - 1)], 0,
                            QSizePolicy::Fixed, QSizePolicy::Minimum);
        }
    }
    // changeSize does not tell the layout, which would otherwise keep its cached sizes.
    _mainLayout->invalidate();
}

void ListHeaderView::setRowWidth(int widthPx)
{
    m_rowWidth = widthPx;
    ReSizeWidget();
}

void ListHeaderView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(44, 46, 51));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void ListHeaderView::resizeEvent(QResizeEvent* event)
{
    ReSizeWidget();
    QWidget::resizeEvent(event);
}
