/*
 * Frames the tile widget of the open group in a scroll area over a button bar and wires the two
 * together. Clear and remove go straight to the tile widget, while return and save are passed on
 * as signals for the owner to act on. The tile widget's own back signal ends in the same
 * sigReturnGroupList as the return button. Its drag signal comes back here to colour the border of
 * the scroll area.
 */
#include "dialog/systemsetting/inputgroup/ccurgroupwidget.h"

#include "dialog/systemsetting/inputgroup/cgrouppaintwidget.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// The data object is passed on to the tile widget and not deleted here, so it has to outlive both.
CCurGroupWidget::CCurGroupWidget(CSignalGroupWidgetData* data, QWidget* parent)
    : QFrame(parent)
    , m_pData(data)
{
    setAcceptDrops(true);
    setObjectName(QStringLiteral("borderWidget"));
    setStyleSheet(QStringLiteral("#borderWidget{background-color:rgb(44, 46, 51); border: none;}"));

    m_pScrollArea = new QScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("ScrollArea"));
    m_pScrollArea->setStyleSheet(QStringLiteral("#ScrollArea{background: rgb(17, 17, 17); border: none;} "));
    m_pScrollArea->setWidgetResizable(true);
    m_pGroupPaintWidget = new CGroupPaintWidget(m_pData, m_pScrollArea);
    // Moves the tile widget into the viewport, so its parentWidget() is the visible area.
    // CGroupPaintWidget::initPosition relies on that to fill the height when there are few tiles.
    m_pScrollArea->setWidget(m_pGroupPaintWidget);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->verticalScrollBar()->setObjectName(QStringLiteral("sigSrcGroupBindVScroll"));
    m_pScrollArea->verticalScrollBar()->setStyleSheet(
        QStringLiteral("#sigSrcGroupBindVScroll{background-color:rgba(25,28,38,1);}"));

    auto* buttonBar = new QWidget(this);
    fillWindow(buttonBar, QColor(44, 46, 51));
    buttonBar->setFixedHeight(50);
    auto makeButton = [buttonBar](const QString& text) {
        auto* button = new QPushButton(text, buttonBar);
        button->setFixedSize(96, 28);
        return button;
    };
    m_pReturnButton = makeButton(tr("返回"));
    m_pClearButton = makeButton(tr("清空分组"));
    m_pRemoveButton = makeButton(tr("移出分组"));
    m_pSaveButton = makeButton(tr("保存分组"));
    m_pSaveButton->setObjectName(QStringLiteral("blueButton"));
    auto* bar = new QHBoxLayout(buttonBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    // The leading stretch pushes the buttons to the right edge.
    bar->addStretch();
    bar->addWidget(m_pReturnButton);
    bar->addSpacing(16);
    bar->addWidget(m_pClearButton);
    bar->addSpacing(16);
    bar->addWidget(m_pRemoveButton);
    bar->addSpacing(16);
    bar->addWidget(m_pSaveButton);
    bar->addSpacing(27);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pScrollArea);
    layout->addWidget(buttonBar);

    // Both slots guard themselves: clearing asks for confirmation first, and removing needs a
    // checked tile.
    connect(m_pClearButton, &QPushButton::clicked, m_pGroupPaintWidget, &CGroupPaintWidget::clearGroup);
    connect(m_pRemoveButton, &QPushButton::clicked, m_pGroupPaintWidget, &CGroupPaintWidget::removeGroup);
    connect(m_pGroupPaintWidget, &CGroupPaintWidget::sigDragIsEnter, this, &CCurGroupWidget::dragIsEnter);
    connect(m_pGroupPaintWidget, &CGroupPaintWidget::SigBack, this, &CCurGroupWidget::sigReturnGroupList);
    connect(m_pReturnButton, &QPushButton::clicked, this, &CCurGroupWidget::sigReturnGroupList);
    connect(m_pSaveButton, &QPushButton::clicked, this, &CCurGroupWidget::sigSaveGroup);
}

void CCurGroupWidget::setEnableCtl(bool enable)
{
    // The return button is left out on purpose of reach: a read-only group can still be closed.
    m_pGroupPaintWidget->setEnableCtl(enable);
    m_pClearButton->setEnabled(enable);
    m_pRemoveButton->setEnabled(enable);
    m_pSaveButton->setEnabled(enable);
}

void CCurGroupWidget::updateCurGroup()
{
    // The tile widget reads the current group ID from the data itself, so the ID must be set
    // before this call.
    m_pGroupPaintWidget->updateCurGroupInfo();
}

void CCurGroupWidget::dragIsEnter(bool isEnter)
{
    // Both styles have a border one pixel wide, so switching between them recolours the frame
    // without shifting the tiles.
    m_pScrollArea->setStyleSheet(isEnter ? QStringLiteral("#ScrollArea{background: rgb(17, 17, 17); border:1px solid #334A8F;} ")
                                         : QStringLiteral("#ScrollArea{background: rgb(17, 17, 17); border:1px solid transparent;} "));
}
