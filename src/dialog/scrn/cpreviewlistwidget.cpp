/*
 * Shows signals and cameras as one row of tiles, a page at a time, or a placeholder when there are
 * none. Width changes go through updateLayout(), which works out how many tiles fit, rebuilds them
 * if that number changed and then refreshes. Data, group and page changes go straight to
 * refreshList(), which collects ids, orders them, settles the page and fills the tiles. Both paths
 * share _count_pre_page, m_curPage and m_widgetList. Refreshing does nothing while the strip is
 * hidden, so showEvent() catches up.
 */
#include "dialog/scrn/cpreviewlistwidget.h"

#include "core/cconfig.h"
#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "core/previewstriporder.h"
#include "ui/mainwindowlookup.h"
#include "dialog/signalList/csignalwidget.h"
#include "observer/ccommonobserver.h"
#include "observer/cipcsignalsrcobserver.h"
#include "ui/ctoolbutton.h"
#include "utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTimer>

#include <algorithm>
#include <unordered_map>

namespace {
constexpr int kTileBorderPx = 1;
// What a tile really occupies: its picture plus a border on both sides.
constexpr int kTileWidthPx = CPreviewListWidget::S_signalW + 2 * kTileBorderPx;
const char* const kPanelStyle = "QWidget#previewListWidget{ background-color: rgb(44, 46, 51);}";
} // namespace

CPreviewListWidget::CPreviewListWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    // The strip follows the page's width and fits its tiles to it; the tiles
    // of the last layout must not hold the page (or the window) wide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pStackLayout = new QStackedLayout(this);
    // Keeps the stack from imposing its pages' minimum size on the strip, which must be free to
    // shrink.
    m_pStackLayout->setSizeConstraint(QLayout::SetNoConstraint);

    m_pEmptyWidget = new QWidget(this);
    m_pEmptyWidget->setObjectName(QStringLiteral("previewListWidget"));
    m_pEmptyWidget->setStyleSheet(QString::fromLatin1(kPanelStyle));
    auto* emptyLayout = new QHBoxLayout(m_pEmptyWidget);
    emptyLayout->addStretch();
    auto* picture = new QLabel(m_pEmptyWidget);
    picture->setFixedSize(20, 20);
    picture->setStyleSheet(QStringLiteral("QLabel{image: url(:/res/res/image/scrntool/empty_content.svg);}"));
    emptyLayout->addWidget(picture, 0, Qt::AlignVCenter);
    emptyLayout->addSpacing(8);
    auto* text = new QLabel(tr("暂无信号源"), m_pEmptyWidget);
    text->setStyleSheet(QStringLiteral("QLabel{color: rgb(153, 153, 153);}"));
    emptyLayout->addWidget(text, 0, Qt::AlignVCenter);
    emptyLayout->addStretch();

    m_pSignalListWidget = new QWidget(this);
    m_pSignalListWidget->setObjectName(QStringLiteral("previewListWidget"));
    m_pSignalListWidget->setStyleSheet(QString::fromLatin1(kPanelStyle));
    auto* stripLayout = new QHBoxLayout(m_pSignalListWidget);
    stripLayout->setContentsMargins(S_BtnSpace, 0, S_BtnSpace, 0);
    stripLayout->setSpacing(S_BtnSpace);
    stripLayout->setAlignment(Qt::AlignVCenter);
    auto pageButton = [this](const char* icon) {
        auto* button = new CToolButton(m_pSignalListWidget);
        button->setFixedSize(S_PageBtnW, 98);
        button->setIconSize(QSize(S_PageBtnW, 98));
        button->setImageStyle();
        button->setIconPath(QString::fromLatin1(icon));
        return button;
    };
    _preBtn = pageButton(":/res/res/image/signal/prePage.svg");
    _nextBtn = pageButton(":/res/res/image/signal/nextPage.svg");
    _pLayoutSignal = new QHBoxLayout;
    _pLayoutSignal->setContentsMargins(0, 0, 0, 0);
    _pLayoutSignal->setSpacing(_space);
    _pLayoutSignal->setDirection(QBoxLayout::LeftToRight);
    stripLayout->addWidget(_preBtn);
    stripLayout->addLayout(_pLayoutSignal);
    stripLayout->addStretch();
    stripLayout->addWidget(_nextBtn);
    // A first set of tiles from the default count; updateLayout() replaces it once the real width
    // asks for another number.
    for (int i = 0; i < _count_pre_page; ++i) {
        CSignalWidget* tile = newTile();
        m_widgetList.append(tile);
        _pLayoutSignal->addWidget(tile);
    }

    m_pStackLayout->addWidget(m_pEmptyWidget);
    m_pStackLayout->addWidget(m_pSignalListWidget);
    m_pStackLayout->setCurrentIndex(0);

    connect(_preBtn, &CToolButton::clicked, this, &CPreviewListWidget::onClickPrePage);
    connect(_nextBtn, &CToolButton::clicked, this, &CPreviewListWidget::onClickNextPage);
    connect(CCommonObserver::getInstanceObject(), &CCommonObserver::signalDataBack, this,
            &CPreviewListWidget::OnUpdateSignalList);
    connect(CIpcSignalSrcObserver::getInstanceObject(), &CIpcSignalSrcObserver::ipcSignalDataBack, this,
            &CPreviewListWidget::OnUpdateSignalList);
    // The shell's main window reports the end of a resize; the strip does not
    // know the shell's class, only its signal.
    if (QWidget* main = findMainWindow())
        connect(main, SIGNAL(sigWindowChanged()), this, SLOT(onMainWindowChanged()));
    CalCulatePageCount();
}

CPreviewListWidget::~CPreviewListWidget() = default;

void CPreviewListWidget::onMainWindowChanged()
{
    // The strip's width settles once the window's layouts ran.
    QTimer::singleShot(10, this, [this] {
        if (isVisible())
            updateLayout();
        else
            CalCulatePageCount();
    });
}

CSignalWidget* CPreviewListWidget::newTile()
{
    // Made without a parent: adding it to the row's layout gives it one, so a tile must not be
    // left out of the layout.
    auto* tile = new CSignalWidget(S_signalW, kTileBorderPx);
    connect(tile, &CSignalWidget::sigSignalSelect, this, &CPreviewListWidget::onSetChecked);
    return tile;
}

bool CPreviewListWidget::isEmptyShown() const
{
    return m_pStackLayout->currentIndex() == 0;
}

void CPreviewListWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshWidget();
}

void CPreviewListWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window's end-of-resize notice does not cover every width change
    // (the first show, maximising without a window manager, the side panels):
    // the strip follows its own width, once per turn of the event loop.
    if (event->size().width() == event->oldSize().width() || m_reflowPending)
        return;
    // Further resizes before the timer fires are covered by the one already queued, which reads
    // the width at that later moment.
    m_reflowPending = true;
    QTimer::singleShot(0, this, [this] {
        m_reflowPending = false;
        if (isVisible())
            updateLayout();
        else
            CalCulatePageCount();
    });
}

void CPreviewListWidget::OnUpdateSignalList()
{
    if (isVisible())
        refreshWidget();
}

void CPreviewListWidget::refreshWidget()
{
    refreshList(m_curPage);
}

// The page number is kept across groups; refreshList() goes back to page 1 if the new group has
// fewer pages.
void CPreviewListWidget::signalPreviewGroupChanged(int64_t groupId)
{
    m_groupId = groupId;
    refreshWidget();
}

void CPreviewListWidget::onClickPrePage()
{
    if (m_curPage > 1) {
        --m_curPage;
        refreshWidget();
    }
}

void CPreviewListWidget::onClickNextPage()
{
    if (m_curPage < m_pageCount) {
        ++m_curPage;
        refreshWidget();
    }
}

void CPreviewListWidget::onSetChecked(int64_t signalId)
{
    // Remembered because tiles are reused for other signals: refreshList() hands the id to them
    // again, so the selection survives paging and a rebuild.
    _select_singalID = signalId;
    for (CSignalWidget* tile : m_widgetList)
        tile->setSelected(signalId);
}

// Holds until the next refresh, which sets the handle right again from the account's module
// rights.
void CPreviewListWidget::SetHandleEnable(bool enable)
{
    for (CSignalWidget* tile : m_widgetList)
        tile->SetHandleRight(enable);
}

void CPreviewListWidget::setPreview()
{
    const bool open = CConfig::getInstance()->isScrnPreveiewOpen();
    for (CSignalWidget* tile : m_widgetList) {
        if (open)
            tile->addRender();
        else
            tile->removeRender();
    }
}

void CPreviewListWidget::refreshBtnState()
{
    _preBtn->setEnabled(m_curPage != 1);
    _nextBtn->setEnabled(m_pageCount != m_curPage);
}

// Finds how many tiles fit and the gap that spreads them over the row. The room is what remains
// beside one tile and the paging buttons, so each further tile costs its width plus a gap, and
// S_maxSpace acts as the smallest gap. Supposing a tile width of 100, S_maxSpace 10 and a room of
// 450, 450 / 110 + 1 gives 5 tiles and 450 / 4 - 100 a gap of 12. A strip too narrow for one tile
// keeps the former values.
void CPreviewListWidget::CalCulatePageCount()
{
    const int room = width() - S_signalW - 2 * (S_PageBtnW + 2 * S_BtnSpace);
    if (_pLayoutSignal == nullptr || room < 0)
        return;
    const int count = std::min(room / (S_signalW + S_maxSpace) + 1, S_PrePageMax);
    _count_pre_page = count;
    if (count > 1)
        _space = room / (count - 1) - S_signalW;
}

// Narrows the gap where needed, because CalCulatePageCount() leaves out the tile borders.
int CPreviewListWidget::rowSpacing() const
{
    const int count = _count_pre_page;
    if (count < 2)
        return _space;
    // Between the paging buttons: the margins, both buttons and their two gaps.
    const int rowRoom = width() - 2 * S_BtnSpace - 2 * S_PageBtnW - 2 * S_BtnSpace;
    // With the supposed numbers above, the row has 550 pixels and five bordered tiles take 510, so
    // 40 / 4 gives a gap of 10 in place of 12. Without this the row would be 8 pixels too wide.
    const int fit = (rowRoom - count * kTileWidthPx) / (count - 1);
    return fit >= 0 ? std::min(_space, fit) : _space;
}

void CPreviewListWidget::updateLayout()
{
    if (_pLayoutSignal == nullptr)
        return;
    CalCulatePageCount();
    if (_count_pre_page != m_widgetList.size()) {
        // The list is emptied before the tiles are deleted, so that it never holds dead pointers.
        m_widgetList.clear();
        // takeAt() hands the item over to the caller, and deleting an item does not delete its
        // widget, so both are deleted here.
        while (QLayoutItem* item = _pLayoutSignal->takeAt(0)) {
            if (auto* tile = qobject_cast<CSignalWidget*>(item->widget())) {
                tile->removeRender();
                tile->setParent(nullptr);
                delete tile;
            }
            delete item;
        }
        for (int i = 0; i < _count_pre_page; ++i) {
            CSignalWidget* tile = newTile();
            m_widgetList.append(tile);
            _pLayoutSignal->addWidget(tile);
        }
    }
    // Set even when the number of tiles is unchanged, since the gap follows the width.
    _pLayoutSignal->setSpacing(rowSpacing());
    refreshWidget();
}

// Lists the ids of the chosen group, or of the whole list when no group is set (id 0 or below). A
// group id that is no longer known gives an empty list, and with it the placeholder.
void CPreviewListWidget::getIpcSignalIDList(std::vector<int64_t>& ids) const
{
    ids.clear();
    const CSignalSource::IndexedSignals signalsNow = CSignalSource::getInstance()->indexedSignals();
    std::vector<qint64> listed;
    if (m_groupId > 0) {
        for (const sSignalGroupInfo& group : CSignalSource::getInstance()->getAllGroup()) {
            if (group.groupID == m_groupId) {
                listed = group.vSignalID;
                break;
            }
        }
    } else {
        getIPCSignalIdList(listed, true);
    }
    ids.reserve(listed.size());
    for (const qint64 id : listed) {
        ids.push_back(id);
        // A signal's clip follows directly after it: 5 and 8, where 8 has the clip 12, become 5,
        // 8, 12.
        const qint64 copy = signalsNow.clipOf(id);
        if (copy > 0)
            ids.push_back(copy);
    }
}

void CPreviewListWidget::refreshList(int pageIndex)
{
    const int perPage = _count_pre_page;
    if (!isVisible() || perPage < 1)
        return;
    std::vector<int64_t> ids;
    getIpcSignalIDList(ids);

    // The order is worked out over ids and names read in place from the
    // stores' snapshots; full records are made only for the tiles shown.
    const CSignalSource::IndexedSignals signalsNow = CSignalSource::getInstance()->indexedSignals();
    const CIpcSignalSource::IpcSnapshot cameras = CIpcSignalSource::getInstance()->getIpcSignalSrcList();
    // The map and the entries point into the two snapshots, so these must stay alive until the
    // ordering is done.
    std::unordered_map<qint64, const sIPCInfo*> cameraById;
    for (const sIPCInfo& camera : cameras)
        cameraById.emplace(camera.signalID, &camera); // the first of an id, as the store's look-up
    std::vector<previewstrip::Entry> entries;
    entries.reserve(ids.size());
    for (const int64_t id : ids) {
        previewstrip::Entry entry;
        entry.id = id;
        // The signal store is asked first and wins if a camera has the same id; an id found in
        // neither is dropped.
        if (const sSignalInfo* signal = signalsNow.find(id)) {
            entry.sourceID = signal->sourceID;
            entry.name = &signal->signalName;
            entry.right = signal->right;
            entry.clip = signalsNow.isClip(id);
        } else {
            const auto camera = cameraById.find(id);
            if (camera == cameraById.end())
                continue;
            entry.sourceID = -1;
            entry.name = &camera->second->name;
            entry.right = camera->second->right;
        }
        entries.push_back(entry);
    }
    // The result holds positions in entries, not ids.
    const std::vector<int> shownOrder = previewstrip::order(entries);
    // Returns before the page numbers are touched, so the current page is still known when signals
    // come back.
    if (shownOrder.empty()) {
        m_pStackLayout->setCurrentIndex(0);
        return;
    }
    m_pStackLayout->setCurrentIndex(1);

    const int count = int(shownOrder.size());
    // Rounds up: 11 signals at 5 a page give (11 + 4) / 5 = 3 pages.
    m_pageCount = std::max(1, (count + perPage - 1) / perPage);
    // When the list has shrunk below the current page, the strip starts over at page 1 instead of
    // going to the last page.
    if (m_pageCount < m_curPage)
        m_curPage = 1;
    else
        m_curPage = std::max(1, std::min(pageIndex, m_pageCount));
    // The last page holds the remainder, 1 of 11 at 5 a page; a remainder of 0, as with 10, means
    // that it is full.
    const int rest = count % perPage;
    const int toFill = m_curPage < m_pageCount ? perPage : (rest == 0 ? perPage : rest);
    const bool handle = CConfig::getInstance()->getModuleRights().scrnRights == e_all_right;
    for (int i = 0; i < m_widgetList.size(); ++i) {
        CSignalWidget* tile = m_widgetList[i];
        sISBasicInfo record;
        // The check against toFill comes first and keeps the index inside the order; on page 3 at
        // 5 a page, tile 0 reads position 10. A signal whose record cannot be read hides its tile,
        // and the others do not move up.
        if (i >= toFill
            || !getIPCSignalBasicInfo(entries[size_t(shownOrder[size_t((m_curPage - 1) * perPage + i)])].id, record)) {
            tile->hide();
            continue;
        }
        tile->setSignalID(record.signalID);
        tile->updateTitleData(record);
        tile->SetHandleRight(handle);
        // A signal with the right e_hide can still get a tile here but cannot be dragged.
        tile->setEnableDrag(record.right != e_hide);
        tile->setSelected(_select_singalID);
        tile->show();
    }
    refreshBtnState();
    // Comes last, when the tiles already carry their new ids; it goes over the hidden tiles too.
    setPreview();
}
