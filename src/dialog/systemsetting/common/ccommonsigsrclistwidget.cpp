/*
 * Stacks a title bar, a dividing line, a search field and a tree with one branch for used and one
 * for unused nodes. Each branch takes its own model through its own update method, which also
 * expands it. Changes to the search text go to researchSigSrc, while the remaining setters pass
 * their value on to the tree view.
 */
#include "ccommonsigsrclistwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dialog/systemsetting/ui/cbinarytreeview.h"
#include "ui/cresearchedit.h"
#include "ui/windowfill.h"

CCommonSigSrcListWidget::CCommonSigSrcListWidget(const QString& listName, QWidget* parent)
    : QWidget(parent)
{
    Q_UNUSED(m_pUsedModel)
    Q_UNUSED(m_pUnusedModel)
    fillWindow(this, QColor(54, 58, 64));

    auto* titleBar = new QWidget(this);
    titleBar->setFixedHeight(32);
    fillWindow(titleBar, QColor(54, 58, 64));
    auto* title = new QLabel(listName, titleBar);
    // Plain text keeps a list name containing markup from being rendered as rich text.
    title->setTextFormat(Qt::PlainText);
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(12, 10, 10, 0);
    titleLayout->addWidget(title, 0, Qt::AlignVCenter);

    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    fillWindow(line, QColor(17, 17, 17));

    m_pResearchEdit = new CResearchEdit(this);
    m_pResearchEdit->setFixedHeight(28);
    m_pResearchEdit->setPlaceholderText(tr("搜索"));
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(5, 0, 5, 0);
    searchRow->addWidget(m_pResearchEdit);

    m_pTreeView = new CBinaryTreeView(tr("已使用节点"), tr("未使用节点"), false, this);
    m_pTreeView->setDragEnable(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(line);
    layout->addSpacing(8);
    layout->addLayout(searchRow);
    layout->addWidget(m_pTreeView);

    // textChanged also fires when code sets the text, so updateResearchText reaches researchSigSrc
    // too.
    connect(m_pResearchEdit, &QLineEdit::textChanged, this, &CCommonSigSrcListWidget::researchSigSrc);
}

void CCommonSigSrcListWidget::setEnableCtl(bool enable)
{
    // Only dragging is switched; the search field stays usable.
    m_pTreeView->setDragEnable(enable);
}

void CCommonSigSrcListWidget::updateUsedNodeMode(CNodeMode* model)
{
    m_pTreeView->updateUsedData(model);
    // Expanding comes after the model update so that it applies to the new rows.
    m_pTreeView->expandUsedTree();
}

void CCommonSigSrcListWidget::updateUnusedNodeMode(CNodeMode* model)
{
    m_pTreeView->updateUnusedData(model);
    m_pTreeView->expandUnusedTree();
}

void CCommonSigSrcListWidget::setSelectNode(int64_t nodeId)
{
    m_pTreeView->setCurSelectItem(nodeId);
}

void CCommonSigSrcListWidget::updateResearchText(const QString& text)
{
    // Setting even identical text would move the cursor to the end and drop the selection,
    // disturbing someone who is typing.
    if (m_pResearchEdit->text() != text) {
        m_pResearchEdit->setText(text);
    }
}

void CCommonSigSrcListWidget::setTipsSHowLeft(bool left)
{
    m_pTreeView->SetShowTipInLeft(left);
}
