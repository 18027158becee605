/*
 * Builds the middle column (title and hint, grid, button bar) and keeps it in step with the KVM
 * source selected in the shared data object. curGroupChanged takes no id: it reads the current one
 * from m_pData, so a new id has to be stored there before the call. Button clicks leave as signals
 * and change nothing in this class.
 */
#include "dialog/systemsetting/inputgroup/ckvmlayoutwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ckvmbindwidgetdata.h"
#include "dialog/systemsetting/inputgroup/cgridpaintwidget.h"
#include "ui/windowfill.h"

CKvmLayoutWidget::CKvmLayoutWidget(CKvmBindWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
{
    fillWindow(this, QColor(17, 17, 17));

    m_pCurGroupName = new QLabel(this);
    m_pCurGroupName->setObjectName(QStringLiteral("bindTitleLabel"));
    // Names are shown literally; with the label's default auto format, a name that looks like HTML
    // would be rendered as rich text.
    m_pCurGroupName->setTextFormat(Qt::PlainText);
    m_pCurGroupName->setFixedHeight(21);
    m_pTips = new QLabel(tr("从右侧输出节点列表选择输出节点拖入此绑定"), this);
    m_pTips->setObjectName(QStringLiteral("bindTipsLabel"));
    m_pTips->setFixedHeight(16);
    // Stays hidden until curGroupChanged finds a selected source.
    m_pTips->hide();
    auto* head = new QVBoxLayout;
    head->setContentsMargins(24, 28, 0, 0);
    head->setSpacing(0);
    head->addWidget(m_pCurGroupName);
    head->addSpacing(8);
    head->addWidget(m_pTips);

    m_pGridPaintWidget = new CGridPaintWidget(m_pData, this);

    auto* bottomBar = new QWidget(this);
    bottomBar->setFixedHeight(50);
    fillWindow(bottomBar, QColor(44, 46, 51));
    m_pMouldButton = new QPushButton(tr("常用布局模板"), bottomBar);
    m_pMouldButton->setFixedSize(96, 28);
    m_pClearButton = new QPushButton(tr("清空"), bottomBar);
    m_pClearButton->setFixedSize(106, 28);
    m_pSaveButton = new QPushButton(tr("保存"), bottomBar);
    m_pSaveButton->setFixedSize(96, 28);
    m_pSaveButton->setObjectName(QStringLiteral("blueButton"));
    auto* bar = new QHBoxLayout(bottomBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addStretch();
    bar->addWidget(m_pMouldButton);
    bar->addSpacing(16);
    bar->addWidget(m_pClearButton);
    bar->addSpacing(16);
    bar->addWidget(m_pSaveButton);
    bar->addSpacing(24);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(head);
    layout->addSpacing(5);
    // Stretch 1 gives the grid the spare height; the head and the button bar keep their fixed
    // heights.
    layout->addWidget(m_pGridPaintWidget, 1);
    layout->addSpacing(80);
    layout->addWidget(bottomBar);

    // Signal-to-signal connections: the bool that clicked carries is dropped, since the target
    // signals take no argument.
    connect(m_pMouldButton, &QPushButton::clicked, this, &CKvmLayoutWidget::sigLayoutChange);
    connect(m_pClearButton, &QPushButton::clicked, this, &CKvmLayoutWidget::sigClearNode);
    connect(m_pSaveButton, &QPushButton::clicked, this, &CKvmLayoutWidget::sigSaveNodeData);
}

void CKvmLayoutWidget::setEnableCtl(bool enable)
{
    m_pMouldButton->setEnabled(enable);
    m_pClearButton->setEnabled(enable);
    m_pSaveButton->setEnabled(enable);
    m_pGridPaintWidget->setEnableCtl(enable);
}

void CKvmLayoutWidget::curGroupChanged()
{
    const qint64 kvmID = m_pData->getCurKvmID();
    // An id of 0 or below means no source is selected, so there is no name to show and no grid to
    // drop on.
    if (kvmID > 0) {
        m_pCurGroupName->setText(m_pData->getKvmName(kvmID));
        m_pTips->show();
    } else {
        m_pCurGroupName->clear();
        m_pTips->hide();
    }
    // Runs in both cases, so the grid also learns that the selection is gone.
    m_pGridPaintWidget->updateCurGroupId();
}
