/*
 * Arranges the seat's name and hint, the drawing grid and a bar of buttons, and relays between
 * them and the owner. It keeps no seat data itself: the edited copy lives in the grid widget, to
 * which calls are passed down, while clicks and node changes go up as signals. curGroupChanged has
 * to be called when the current seat changes, since nothing here watches for it.
 */
#include "dialog/systemsetting/seatmanage/cseatlayoutwidget.h"

#include "core/cseatsettingwidgetdata.h"
#include "dialog/systemsetting/seatmanage/cseatgridpaintwidget.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* barButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(96, 28);
    return button;
}
} // namespace

CSeatLayoutWidget::CSeatLayoutWidget(CSeatSettingWidgetData* data, QWidget* parent)
    : QWidget(parent)
    , m_pData(data)
{
    fillWindow(this, QColor(17, 17, 17));
    setAcceptDrops(true);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(48, 22, 0, 0);
    header->setSpacing(0);
    m_pCurGroupName = new QLabel(this);
    // A seat name is the operator's text, never markup.
    m_pCurGroupName->setTextFormat(Qt::PlainText);
    m_pCurGroupName->setFixedHeight(20);
    QFont bold = m_pCurGroupName->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    m_pCurGroupName->setFont(bold);
    m_pCurGroupName->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    m_pTips = new QLabel(tr("从右侧输出节点列表选择节点拖入此绑定"), this);
    m_pTips->setFixedHeight(16);
    m_pTips->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    header->addWidget(m_pCurGroupName);
    header->addSpacing(8);
    header->addWidget(m_pTips);

    m_pGridPaintWidget = new CSeatGridPaintWidget(data, this);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(50);
    fillWindow(bar, QColor(44, 46, 51));
    m_pMouldButton = barButton(tr("常用布局模板"), bar);
    m_pClearButton = barButton(tr("清空坐席"), bar);
    m_pSaveButton = barButton(tr("保存坐席"), bar);
    m_pSaveButton->setObjectName(QStringLiteral("blueButton"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    barLayout->addStretch();
    barLayout->addWidget(m_pMouldButton);
    barLayout->addSpacing(16);
    barLayout->addWidget(m_pClearButton);
    barLayout->addSpacing(16);
    barLayout->addWidget(m_pSaveButton);
    barLayout->addSpacing(24);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    // The grid alone has a stretch factor, so it takes the spare height between header and bar.
    layout->addWidget(m_pGridPaintWidget, 1);
    layout->addWidget(bar);

    // A click here clears nothing by itself; the bindings go when clearCurGroupDecoderAndUpdate is
    // called.
    connect(m_pClearButton, &QPushButton::clicked, this, &CSeatLayoutWidget::sigClearNode);
    connect(m_pMouldButton, &QPushButton::clicked, this, &CSeatLayoutWidget::sigLayoutChange);
    connect(m_pSaveButton, &QPushButton::clicked, this, &CSeatLayoutWidget::saveNodeData);
    connect(m_pGridPaintWidget, &CSeatGridPaintWidget::sigNodeStateChanged, this,
            &CSeatLayoutWidget::sigNodeStateChanged);
}

// Affects the buttons only; the grid is switched separately by setGridEnableCtl, so the two can
// differ.
void CSeatLayoutWidget::setEnableCtl(bool enable)
{
    m_pMouldButton->setEnabled(enable);
    m_pClearButton->setEnabled(enable);
    m_pSaveButton->setEnabled(enable);
}

void CSeatLayoutWidget::setGridEnableCtl(bool enable)
{
    m_pGridPaintWidget->setEnableCtl(enable);
}

void CSeatLayoutWidget::curGroupChanged()
{
    const qint64 seatID = m_pData ? m_pData->getCurSeatID() : 0;
    if (seatID > 0) {
        m_pCurGroupName->setText(m_pData->getSeatName(seatID));
        m_pTips->show();
    } else {
        m_pCurGroupName->clear();
        m_pTips->hide();
    }
    // Runs without a seat as well, because the grid must then drop the previous seat's copy and go
    // blank.
    m_pGridPaintWidget->updateCurGroupId();
}

void CSeatLayoutWidget::clearCurGroupDecoderAndUpdate()
{
    m_pGridPaintWidget->clearCurGroupDecoderAndUpdate();
}

// Points to the grid's working copy, not a snapshot: later drops and deletions show through it,
// and the next curGroupChanged replaces its content.
sSeatAllInfo* CSeatLayoutWidget::getSeatInfo()
{
    return m_pGridPaintWidget->getSeatInfo();
}

void CSeatLayoutWidget::saveNodeData()
{
    // The signal goes out even when the status is false, that is, with some screen bound but not
    // the main one; the receiver has to decide what to do then. The data is not sent along but can
    // be read through getSeatInfo.
    emit sigSaveNodeData(m_pGridPaintWidget->seatConfigStatus());
}
