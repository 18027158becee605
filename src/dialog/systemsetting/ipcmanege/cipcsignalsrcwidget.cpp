/*
 * Ties the search box, tool buttons, camera table and pager together over one CIpcWidgetData,
 * which the table controller also receives. A reload runs updateWidget, then OnSelectPrePageCount
 * to find a valid page, then OnUpdateCurPage to fill the model and hand it to the table. The
 * search text goes along at each of these steps, so the filter survives reloads and page changes.
 * Tool buttons act directly on the table controller, while the pager's signals come back through
 * this page.
 */
#include "dialog/systemsetting/ipcmanege/cipcsignalsrcwidget.h"

#include "core/cipcwidgetdata.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/systemsetting/ipcmanege/cipcsigsrclistwidget.h"
#include "observer/cipcsignalsrcobserver.h"
#include "ui/cborderbutton.h"
#include "ui/cresearchedit.h"
#include "ui/windowfill.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The data object is created in the initializer list because the table controller built below
// takes its pointer.
CIpcSignalSrcWidget::CIpcSignalSrcWidget(QWidget* parent)
    : QWidget(parent)
    , m_pIpcData(new CIpcWidgetData)
{
    fillWindow(this, QColor(17, 17, 17));
    setFocusPolicy(Qt::ClickFocus);

    auto* toolBar = new QWidget(this);
    toolBar->setFixedHeight(54);
    auto* toolLayout = new QHBoxLayout(toolBar);
    toolLayout->setContentsMargins(16, 10, 16, 16);
    toolLayout->setSpacing(16);
    m_pResearchEdit = new CResearchEdit(toolBar);
    m_pResearchEdit->setFixedSize(320, 28);
    m_pResearchEdit->setPlaceholderText(tr("搜索"));
    toolLayout->addWidget(m_pResearchEdit);
    toolLayout->addSpacing(8);
    toolLayout->addStretch();

    // Buttons are added after the stretch, so they sit at the right end of the bar in the order of
    // the calls.
    auto makeButton = [toolBar, toolLayout](int width, const QString& text, const QString& icon) {
        auto* button = new CBorderButton(toolBar);
        button->setFixedHeight(28);
        button->setBtnText(text);
        button->setIconPath(icon);
        button->setLeastWidth(width); // English texts are longer
        toolLayout->addWidget(button);
        return button;
    };
    m_pImportBtn = makeButton(72, tr("导入"), QStringLiteral(":/res/res/image/syssetting/import_"));
    m_pImportBtn->setWhiteStyle();
    m_pExportBtn = makeButton(72, tr("导出"), QStringLiteral(":/res/res/image/syssetting/export_"));
    m_pExportBtn->setWhiteStyle();
    _ManualAddBtn = makeButton(130, tr("手动添加"), QStringLiteral(":/res/res/image/syssetting/add_"));
    _ManualAddBtn->setBlueStyle();
    _OnlineAddBtn = makeButton(130, tr("在线添加"), QStringLiteral(":/res/res/image/syssetting/add_"));
    _OnlineAddBtn->setBlueStyle();
    m_pDeleteBtn = makeButton(130, tr("批量删除"), QStringLiteral(":/res/res/image/syssetting/deleteIpc_"));
    m_pDeleteBtn->setRedStyle();
    // Nothing is marked yet; OnDeleteEnabled turns the button on once the table reports a marked
    // row.
    m_pDeleteBtn->setEnabled(false);
    // Hidden until setImportExportVisible shows them.
    m_pImportBtn->hide();
    m_pExportBtn->hide();

    m_pIpcSigSrcListWidget = new CIpcSigSrcListWidget(m_pIpcData, this);
    _btnListWIdget = new BtnPageListWidget(this, true);
    _btnListWIdget->setFixedHeight(30);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    // The stretch of 1 gives the table all the spare height; the tool bar and pager have fixed
    // heights.
    layout->addWidget(m_pIpcSigSrcListWidget, 1);
    layout->addWidget(_btnListWIdget);
    layout->addSpacing(16);

    CIpcSigSrcListWidget* list = m_pIpcSigSrcListWidget;
    connect(m_pImportBtn, &QPushButton::clicked, list, &CIpcSigSrcListWidget::imporIpcSigSrc);
    connect(m_pExportBtn, &QPushButton::clicked, list, &CIpcSigSrcListWidget::exportIpcSigSrc);
    connect(_ManualAddBtn, &QPushButton::clicked, list, &CIpcSigSrcListWidget::ManualAddIpcSigSrc);
    connect(_OnlineAddBtn, &QPushButton::clicked, list, &CIpcSigSrcListWidget::OnlineAddIpcSigSrc);
    connect(m_pDeleteBtn, &QPushButton::clicked, list, &CIpcSigSrcListWidget::BatchDeleteIpc);
    connect(list, &CIpcSigSrcListWidget::SigUpdatePageBtns, _btnListWIdget, &BtnPageListWidget::UpdatePageBtns);
    connect(list, &CIpcSigSrcListWidget::SigHasIpcSelect, this, &CIpcSignalSrcWidget::OnDeleteEnabled);
    connect(_btnListWIdget, &BtnPageListWidget::SigClickPageBtn, this, &CIpcSignalSrcWidget::OnUpdateCurPage);
    connect(_btnListWIdget, &BtnPageListWidget::SigSelectPrePageCount, this,
            &CIpcSignalSrcWidget::OnSelectPrePageCount);
    connect(m_pResearchEdit, &QLineEdit::textChanged, this, &CIpcSignalSrcWidget::researchIpcSigSrc);
    // Emitted on the socket thread: queued to the page. A hidden page ignores
    // it (its reload writes the marks back into the camera store); the shell
    // reloads the page when it is shown.
    connect(
        CIpcSignalSrcObserver::getInstanceObject(), &CIpcSignalSrcObserver::ipcSignalDataBack, this,
        [this] {
            if (isVisible())
                updateWidget();
        },
        Qt::QueuedConnection);
}

// The data object lives as long as the page; the page lives until exit.
CIpcSignalSrcWidget::~CIpcSignalSrcWidget()
{
    delete m_pIpcData;
}

// The right is also passed to the table controller, where OnDeleteEnabled asks for it again on
// each change of the marks.
void CIpcSignalSrcWidget::setEnableCtl(bool enable)
{
    for (CBorderButton* button : {m_pImportBtn, m_pExportBtn, _ManualAddBtn, _OnlineAddBtn, m_pDeleteBtn})
        button->setEnabled(enable);
    m_pIpcSigSrcListWidget->SetHandleRight(enable);
}

void CIpcSignalSrcWidget::setImportExportVisible(bool visible)
{
    m_pImportBtn->setVisible(visible);
    m_pExportBtn->setVisible(visible);
}

void CIpcSignalSrcWidget::getWidgetData()
{
    // Clearing a box that holds text fires textChanged, so researchIpcSigSrc runs with an empty
    // filter before the next call.
    m_pResearchEdit->clear();
    m_pIpcSigSrcListWidget->getWidgetData();
}

// The data is refreshed first, because the layout and the page count that follow are worked out
// from it.
void CIpcSignalSrcWidget::updateWidget()
{
    m_pIpcData->updateIpcData();
    m_pIpcSigSrcListWidget->InitListLayout(m_pResearchEdit->text());
    OnSelectPrePageCount(m_pIpcData->GetPrePageCount());
}

// Keeps the current page if it still exists under the new page size, and otherwise goes back to
// page 1. With 45 cameras and 20 per page there are (45 + 19) / 20 = 3 pages; switching to 50
// gives (45 + 49) / 50 = 1, so someone on page 3 lands on page 1.
void CIpcSignalSrcWidget::OnSelectPrePageCount(int count)
{
    m_pIpcData->SetPrePageCount(count);
    const QString text = m_pResearchEdit->text();
    const int total = m_pIpcData->GetIpcCount(text);
    // The lower bound of 20 also keeps the division below from dividing by zero.
    const int perPage = std::max(count, 20);
    int pages = (total + perPage - 1) / perPage;
    // An empty list still counts as one page, so page 1 stays valid.
    if (pages == 0)
        pages = 1;
    int page = _btnListWIdget->GetCurPage();
    if (pages < page) {
        page = 1;
        m_pIpcSigSrcListWidget->InitListLayout(text);
    }
    OnUpdateCurPage(page);
}

// The model is cut to this page and filter before the table gets it; the selection call comes last
// so that it acts on the new rows.
void CIpcSignalSrcWidget::OnUpdateCurPage(int curPage)
{
    m_pIpcData->updateModel(curPage, m_pResearchEdit->text());
    m_pIpcSigSrcListWidget->updateListModel(m_pIpcData->getModel());
    m_pIpcSigSrcListWidget->singleSelectOrCancel(-1);
}

void CIpcSignalSrcWidget::researchIpcSigSrc(QString name)
{
    // The page buttons follow the cameras the search leaves (page 1 when
    // the current page is gone).
    m_pIpcSigSrcListWidget->InitListLayout(name);
    // The current page is read only now, because the layout call above can move the pager back to
    // page 1.
    m_pIpcData->updateModel(_btnListWIdget->GetCurPage(), name);
    m_pIpcSigSrcListWidget->updateListModel(m_pIpcData->getModel());
}

// Marked rows alone are not enough: without the handling right the button stays disabled whatever
// is marked.
void CIpcSignalSrcWidget::OnDeleteEnabled(bool enabled)
{
    m_pDeleteBtn->setEnabled(enabled && m_pIpcSigSrcListWidget->handleRight());
}
