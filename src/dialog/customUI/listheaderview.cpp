#include "listheaderview.h"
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
        _mainLayout = new QHBoxLayout(this);
        _mainLayout->setContentsMargins(MARGIN_L, 0, _marginR, 0);
        _mainLayout->setSpacing(0);
        _mainLayout->setAlignment(Qt::AlignVCenter);
    } else {
        while (QLayoutItem* item = _mainLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    _allSelect = nullptr;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString name = QString::fromStdString(columns[i].name);
        if (i == 0) {
            _allSelect = new QCheckBox(name, this);
            _allSelect->setFixedWidth(columns[i].length);
            _allSelect->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            _allSelect->setFont(font);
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
    }
    ReSizeWidget();
}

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
    int sum = 0;
    for (int len : _contentLen) {
        sum += len;
    }
    const int space = width() - MARGIN_L - _marginR - sum;
    double gap = SPACE;
    if (space >= SPACE) {
        gap = _contentLen.size() > 1 ? double(space) / double(_contentLen.size() - 1) : space;
    }
    _mainLayout->setSpacing(int(gap));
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
