/*
 * Builds two tabs of the same shape, each a search field over a drag-only list, and keeps the tab
 * buttons, the visible page and the list contents in step. Typing in a field or switching tabs
 * ends in one of the two update methods, which has the data object rebuild its model for the
 * search text and hands that model to the list. The data object is shared with the rest of the
 * page and is already read in the constructor, so it must be valid by then.
 */
#include "dialog/systemsetting/inputgroup/csigsrclistwidget.h"

#include "core/csignalgroupwidgetdata.h"
#include "ui/clistview.h"
#include "ui/cresearchedit.h"
#include "ui/ctabbutton.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

CSigSrcListWidget::CSigSrcListWidget(CSignalGroupWidgetData* data, QWidget* parent)
    : QWidget(parent)
    , m_pData(data)
{
    auto* tabStrip = new QWidget(this);
    fillWindow(tabStrip, QColor(33, 35, 38));
    tabStrip->setFixedHeight(32);
    auto* tabLayout = new QHBoxLayout(tabStrip);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    m_pSignalBtn = new CTabButton(tabStrip);
    m_pSignalBtn->setText(tr("信号源"));
    m_pIpcBtn = new CTabButton(tabStrip);
    m_pIpcBtn->setText(tr("IPC"));
    for (CTabButton* button : {m_pSignalBtn, m_pIpcBtn}) {
        button->setFixedHeight(32);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tabLayout->addWidget(button);
    }

    m_pStackWidget = new QStackedWidget(this);
    m_pStackWidget->setObjectName(QStringLiteral("topBorder"));
    // Both parameters are references to member pointers, so the call fills in the members while
    // building the page. Pages join the stack in call order: the signal page comes first and is
    // the one shown at the start, which matches m_tabFlag being 0.
    auto makePage = [this](CResearchEdit*& search, CListView*& list) {
        auto* page = new QWidget(m_pStackWidget);
        fillWindow(page, QColor(54, 58, 64));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(5, 0, 5, 0);
        layout->setSpacing(0);
        search = new CResearchEdit(page);
        search->setFixedHeight(28);
        search->setPlaceholderText(tr("搜索"));
        list = new CListView(false, page);
        list->setObjectName(QStringLiteral("sigSrcGroupList"));
        list->setDeleteBtnEnable(false);
        list->SetPressedWitchItem(true);
        list->setDragDropMode(QAbstractItemView::DragOnly);
        list->setDropIndicatorShown(false); // nothing is dropped here
        list->setIconSize(QSize(26, 14));
        list->SetDelegateBgColor(QColor(54, 58, 64));
        list->SetShowIpTips(true, false);
        layout->addSpacing(8);
        layout->addWidget(search);
        layout->addSpacing(12);
        layout->addWidget(list);
        m_pStackWidget->addWidget(page);
        return page;
    };
    m_pSignalWidget = makePage(m_pSrcResearch, m_pSignalListView);
    m_pIpcWidget = makePage(m_pIpcResearch, m_pIpcListView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabStrip);
    layout->addSpacing(1);
    layout->addWidget(m_pStackWidget);

    connect(m_pIpcBtn, &QPushButton::clicked, this, &CSigSrcListWidget::switch2Ipc);
    connect(m_pSignalBtn, &QPushButton::clicked, this, &CSigSrcListWidget::switch2SignalSrc);
    // textChanged also fires when the text is set by code, not just when the user types; the
    // update methods below have to allow for that.
    connect(m_pIpcResearch, &QLineEdit::textChanged, this, &CSigSrcListWidget::updateIpcSigSrcData);
    connect(m_pSrcResearch, &QLineEdit::textChanged, this, &CSigSrcListWidget::updateSigSrcData);

    // The fields are still empty here, so these calls only fill the lists and do not touch the
    // search text.
    updateSigSrcData(QString());
    updateIpcSigSrcData(QString());
    setCurTabSel();
}

void CSigSrcListWidget::setEnableCtl(bool enable)
{
    // A list with the hidden right disables itself: nothing can be dragged.
    const ERights right = enable ? e_all_right : e_hide;
    m_pSignalListView->SetRight(right);
    m_pIpcListView->SetRight(right);
}

// Changes only the flag and the buttons. The caller turns the stack page and refills the list, and
// uses the result to skip both when the tab is already open.
bool CSigSrcListWidget::tabChanged(int flag)
{
    if (flag == m_tabFlag)
        return false;
    m_tabFlag = flag;
    setCurTabSel();
    return true;
}

void CSigSrcListWidget::setCurTabSel()
{
    m_pSignalBtn->setChecked(m_tabFlag == 0);
    m_pIpcBtn->setChecked(m_tabFlag == 1);
}

void CSigSrcListWidget::switch2Ipc()
{
    // Clicking the open tab again stops here and keeps its search text; a real switch starts with
    // an empty search.
    if (!tabChanged(1))
        return;
    m_pStackWidget->setCurrentWidget(m_pIpcWidget);
    updateIpcSigSrcData(QString());
}

void CSigSrcListWidget::switch2SignalSrc()
{
    if (!tabChanged(0))
        return;
    m_pStackWidget->setCurrentWidget(m_pSignalWidget);
    updateSigSrcData(QString());
}

void CSigSrcListWidget::updateSigSrcData(QString researchName)
{
    // Setting the text emits textChanged, which calls this method again before setText returns.
    // With "cam" in the field and an empty researchName, the inner call finds the field already
    // empty, skips this step and refreshes the list; the outer call then refreshes it once more.
    // Without the comparison, each call would set the text again for nothing.
    if (m_pSrcResearch->text() != researchName)
        m_pSrcResearch->setText(researchName);
    m_pData->updateSigSrcModel(researchName);
    m_pSignalListView->setModel(m_pData->getSignalModel());
}

void CSigSrcListWidget::updateIpcSigSrcData(QString researchName)
{
    // Works as in updateSigSrcData: the comparison lets the nested call from textChanged go
    // straight to the refresh.
    if (m_pIpcResearch->text() != researchName)
        m_pIpcResearch->setText(researchName);
    m_pData->updateIpcSigSrcModel(researchName);
    m_pIpcListView->setModel(m_pData->getIpcModel());
}
