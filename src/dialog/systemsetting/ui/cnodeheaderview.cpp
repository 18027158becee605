/*
 * Lays out the column titles and two filter boxes, and works out the column widths by hand so that
 * they line up with the rows below. A combo box is only as wide as its current text, and an empty
 * label after it fills up the rest of its column. Widths are therefore set in a fixed order: first
 * the combo boxes, then resizeWidget, which reads them. User choices go out as index signals,
 * while changes made from code stay silent.
 */
#include "dialog/systemsetting/ui/cnodeheaderview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>

#include <cmath>

CNodeHeaderView::CNodeHeaderView(QWidget* parent)
    : QWidget(parent)
{
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    auto makeTitle = [this, &bold](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setFont(bold);
        return label;
    };
    _allSelect = makeTitle(tr("序号"));
    _name = makeTitle(tr("节点名称"));
    _state = makeTitle(tr("连接状态"));
    _ipAddr = makeTitle(tr("IP地址"));
    _nodeTypeSpace = new QLabel(this);
    _nodeModelSpace = new QLabel(this);
    _allSelect->setFixedWidth(LONG_130);
    _state->setFixedWidth(LONG_130);
    _state->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto makeCombo = [this, &bold] {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("tableBox"));
        combo->setFont(bold);
        auto* view = new QListView(combo);
        view->setFixedWidth(110);
        combo->setView(view);
        combo->setFixedWidth(86);
        return combo;
    };
    _nodeType = makeCombo();
    _nodeModel = makeCombo();
    // The activated signal comes only from the user, so setCurrentIndex calls elsewhere in this
    // class do not emit the filter signals.
    connect(_nodeType, QOverload<int>::of(&QComboBox::activated), this, [this] {
        emit sigTypeIndexChanged(_nodeType->currentIndex());
        SetComboBoxAutoWidth(_nodeType);
    });
    connect(_nodeModel, QOverload<int>::of(&QComboBox::activated), this, [this] {
        emit sigModelIndexChanged(_nodeModel->currentIndex());
        SetComboBoxAutoWidth(_nodeModel);
    });

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignVCenter);
    m_layout->setSpacing(SPACE);
    m_layout->addSpacing(MARGIN_L);
    for (QWidget* widget : {static_cast<QWidget*>(_allSelect), static_cast<QWidget*>(_name),
                            static_cast<QWidget*>(_ipAddr), static_cast<QWidget*>(_nodeType),
                            static_cast<QWidget*>(_nodeTypeSpace), static_cast<QWidget*>(_nodeModel),
                            static_cast<QWidget*>(_nodeModelSpace), static_cast<QWidget*>(_state)}) {
        m_layout->addWidget(widget);
    }
    m_layout->addStretch();
    m_layout->addSpacing(MARGIN_L);
    m_layout->addSpacing(_marginR);
}

void CNodeHeaderView::setTypeList(QStringList types)
{
    // Clearing drops the current choice, and adding to the empty box selects the first entry
    // again.
    _nodeType->clear();
    _nodeType->addItems(types);
}

void CNodeHeaderView::setModelList(QStringList modes)
{
    _nodeModel->clear();
    _nodeModel->addItems(modes);
}

void CNodeHeaderView::setCurCombox(ENodeType type, int mode)
{
    _nodeType->setCurrentIndex(type);
    _nodeModel->setCurrentIndex(mode);
    SetComboBoxAutoWidth(_nodeType);
    SetComboBoxAutoWidth(_nodeModel);
    resizeWidget();
}

// Other values of which reset neither filter but still refresh the widths.
void CNodeHeaderView::initCombox(int which)
{
    if (which == 1) {
        _nodeModel->setCurrentIndex(0);
    } else if (which == 2) {
        _nodeType->setCurrentIndex(0);
    }
    SetComboBoxAutoWidth(_nodeType);
    SetComboBoxAutoWidth(_nodeModel);
    resizeWidget();
}

void CNodeHeaderView::showRightSpace(bool scrollBarShown)
{
    _marginR = scrollBarShown ? 8 : 0;
    // The last item of the row is the right gap.
    if (QSpacerItem* gap = m_layout->itemAt(m_layout->count() - 1)->spacerItem()) {
        gap->changeSize(_marginR, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        m_layout->invalidate();
    }
    resizeWidget();
}

void CNodeHeaderView::SetComboBoxAutoWidth(QComboBox* combo)
{
    const QString text = combo->currentText();
    if (!text.isEmpty()) {
        // Allows 20 pixels beside the text, so a 40 pixel text gives a 60 pixel box. With no text
        // the box keeps its earlier width.
        combo->setFixedWidth(int(std::floor(20 + combo->fontMetrics().horizontalAdvance(text))));
    }
}

void CNodeHeaderView::resizeWidget()
{
    // Four equal columns share what the margins, the gap and the two fixed columns leave. At width
    // 1000 without a scroll bar this is (1000 - 72 - 10 - 260) / 4 = 164.5. Below 342 it turns
    // negative and the old widths stay.
    const double x = (width() - 2 * MARGIN_L - _marginR - SPACE - 2 * LONG_130) / 4.0;
    if (x < 0) {
        return;
    }
    _name->setFixedWidth(int(std::floor(x - SPACE)));
    _ipAddr->setFixedWidth(int(std::floor(x - SPACE)));
    // The 20 stands for the layout gaps on both sides of the filler. An 86 pixel box in a 164.5
    // pixel column gets a 58 pixel filler: 86 + 10 + 58 + 10 = 164. A box wider than its column
    // gets none.
    _nodeTypeSpace->setFixedWidth(std::max(0, int(std::floor(x - _nodeType->width() - 20))));
    _nodeModelSpace->setFixedWidth(std::max(0, int(std::floor(x - _nodeModel->width() - 20))));
}

void CNodeHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeWidget();
}

void CNodeHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(44, 46, 51));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
