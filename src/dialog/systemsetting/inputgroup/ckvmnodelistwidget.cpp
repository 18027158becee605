/*
 * Puts a search box above a draggable list whose rows come from the node model in the shared data
 * object. Typing and outside refreshes share one path, updateNodeData: it brings the box in line
 * with the text, has the data object rebuild the model for it and hands that model to the view.
 */
#include "dialog/systemsetting/inputgroup/ckvmnodelistwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/ckvmbindwidgetdata.h"
#include "ui/clistview.h"
#include "ui/cresearchedit.h"
#include "ui/windowfill.h"

CKvmNodeListWidget::CKvmNodeListWidget(CKvmBindWidgetData* pData, QWidget* parent)
    : QWidget(parent)
    , m_pData(pData)
{
    const QColor panel(54, 58, 64);
    auto* header = new QWidget(this);
    header->setFixedHeight(32);
    fillWindow(header, panel);
    auto* title = new QLabel(tr("节点列表"), header);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 0, 0, 0);
    headerLayout->addWidget(title, 0, Qt::AlignVCenter);
    headerLayout->addStretch();

    m_pNodeWidget = new QWidget(this);
    fillWindow(m_pNodeWidget, panel);
    m_pNodeResearch = new CResearchEdit(m_pNodeWidget);
    m_pNodeResearch->setFixedHeight(28);
    m_pNodeResearch->setPlaceholderText(tr("搜索"));
    m_pNodeListView = new CListView(false, m_pNodeWidget);
    m_pNodeListView->setIconSize(QSize(26, 14));
    m_pNodeListView->setDragEnabled(true);
    m_pNodeListView->setDragDropMode(QAbstractItemView::DragOnly);
    m_pNodeListView->setModel(m_pData->getNodeModel());
    auto* listLayout = new QVBoxLayout(m_pNodeWidget);
    listLayout->setContentsMargins(5, 0, 5, 0);
    listLayout->setSpacing(0);
    listLayout->addSpacing(8);
    listLayout->addWidget(m_pNodeResearch);
    listLayout->addSpacing(12);
    listLayout->addWidget(m_pNodeListView, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(header);
    layout->addWidget(m_pNodeWidget, 1);

    // textChanged also fires on setText, not just on typing, which is why updateNodeData blocks
    // signals when it sets the box itself.
    connect(m_pNodeResearch, &QLineEdit::textChanged, this, &CKvmNodeListWidget::updateNodeData);
}

// The search box is left alone, so a read-only user can still filter. NoDragDrop turns off
// dragging at the view itself.
void CKvmNodeListWidget::setEnableCtl(bool enable)
{
    m_pNodeListView->setDragEnabled(enable);
    m_pNodeListView->setDragDropMode(enable ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
}

void CKvmNodeListWidget::updateNodeData(QString researchName)
{
    // Typing "cam" arrives here with the box already holding "cam", so nothing is set. When a
    // caller passes another text, the box is changed with its signals blocked; otherwise
    // textChanged would run this slot a second time.
    if (m_pNodeResearch->text() != researchName) {
        const QSignalBlocker blocker(m_pNodeResearch);
        m_pNodeResearch->setText(researchName);
    }
    m_pData->updateNodeModel(researchName);
    // Fetched again after the rebuild, so the view shows whichever model the data object now
    // holds.
    m_pNodeListView->setModel(m_pData->getNodeModel());
}
