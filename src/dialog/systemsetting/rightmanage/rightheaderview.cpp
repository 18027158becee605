/*
 * Shows the titles above the user table and keeps them over the columns the row delegate paints.
 * The widths come from a ColumnFit that starts as the delegate's and is recomputed by
 * setRowWidth(), which therefore has to be called whenever the table's viewport changes width. The
 * select-all box reports clicks through SigStateChanged and is set from outside through
 * AllSelectStateChange().
 */
#include "dialog/systemsetting/rightmanage/rightheaderview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <iterator>

#include "dialog/systemsetting/rightmanage/righttabledelegate.h"

RightHeaderView::RightHeaderView(QWidget* parent)
    : QWidget(parent)
    , m_fit(RightTableDelegate::columnFit())
{
    QFont bold = font();
    bold.setPixelSize(13);
    bold.setBold(true);
    // The titles follow the rows' width; they never hold the page wide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, _marginR, 0);
    _layout->setAlignment(Qt::AlignVCenter);
    _layout->setSpacing(SPACE);
    _layout->addSpacing(MARGIN_L);

    _allSelect = new QCheckBox(tr("序号"), this);
    _allSelect->setFont(bold);
    _allSelect->setFixedWidth(m_fit.width(RightTableDelegate::e_numberColumn));
    _layout->addWidget(_allSelect, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto title = [this, &bold](const QString& text, int width) {
        auto* label = new QLabel(text, this);
        label->setFont(bold);
        // Width 0 leaves the label at its natural size; the last title uses it, having no column
        // after it to line up.
        if (width > 0)
            label->setFixedWidth(width);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        _layout->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    _user = title(tr("账号"), m_fit.width(RightTableDelegate::e_accountColumn));
    _role = title(tr("角色"), m_fit.width(RightTableDelegate::e_roleColumn));
    _phone = title(tr("联系电话"), m_fit.width(RightTableDelegate::e_phoneColumn));
    _email = title(tr("邮箱"), m_fit.width(RightTableDelegate::e_emailColumn));
    _create = title(tr("创建时间"), m_fit.width(RightTableDelegate::e_createColumn));
    _state = title(tr("状态"), m_fit.width(RightTableDelegate::e_stateColumn));
    _operate = title(tr("操作"), 0);
    _layout->addStretch();
    // clicked() comes from user action; setChecked() does not emit it.
    connect(_allSelect, &QCheckBox::clicked, this, &RightHeaderView::SigStateChanged);
}

void RightHeaderView::AllSelectStateChange(bool state)
{
    // Silences toggled() and stateChanged() for whoever listens to selectAllBox(), so a state set
    // from code is not mistaken for a user's choice.
    const QSignalBlocker blocker(_allSelect);
    _allSelect->setChecked(state);
}

void RightHeaderView::setRowWidth(int widthPx)
{
    m_fit.setRowWidth(widthPx);
    // The position in this array is the column number given to m_fit, so the order has to follow
    // the delegate's columns. _operate is left out because it has no fixed width.
    QWidget* columns[] = {_allSelect, _user, _role, _phone, _email, _create, _state};
    for (int i = 0; i < int(std::size(columns)); ++i)
        columns[i]->setFixedWidth(m_fit.width(i));
    _layout->setSpacing(m_fit.gap());
}

void RightHeaderView::UpdateSelectCount(int count)
{
    _allSelect->setText(tr("序号") + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")"));
}

void RightHeaderView::SetShowScrollBar(bool isShow)
{
    // 32 px while the scroll bar is shown, otherwise 24 px.
    _marginR = isShow ? MARGIN_L + 8 : MARGIN_L;
    _layout->setContentsMargins(0, 0, _marginR, 0);
}

void RightHeaderView::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(44, 46, 51));
    painter.setBrush(QColor(44, 46, 51));
    painter.drawRoundedRect(rect(), 1, 1);
}

void RightHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}
