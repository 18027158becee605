#include "dialog/matrixmanage/cmatrixtilegrid.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/flowlayout.h"
#include "ui/windowfill.h"

namespace {
const int kPreviewH = CMatrixTileGrid::TILE_PREVIEW_W * 9 / 16; // 126
// A tile is its preview and its border on each side.
const int kTileW = CMatrixTileGrid::TILE_PREVIEW_W + 2 * CMatrixTileGrid::TILE_BORDER_W;
// The margins the grid is drawn with where its width leaves room for them...
const int kMarginLeftPx = 54;
const int kMarginRightPx = 32;
// ...and the least it keeps on each side to fit one more column.
const int kLeastMarginPx = 8;

// Columns of tiles a grid this wide holds with the least margins. The flow
// layout wraps a tile that reaches past the last pixel column, hence the 1.
int columnsFor(int gridWidth, int hSpace)
{
    return (gridWidth - 2 * kLeastMarginPx - 1 + hSpace) / (kTileW + hSpace);
}
const int kRelayoutDelayMs = 10;

void paintDark(QWidget* widget)
{
    fillWindow(widget, QColor(17, 17, 17));
}
} // namespace

CMatrixTileGrid::CMatrixTileGrid(const QString& emptyText, int vertSpace, int rowGap, QWidget* parent)
    : QWidget(parent)
    , m_nRowGap(rowGap)
{
    paintDark(this);
    m_pStackLayout = new QStackedLayout(this);

    m_pEmptyWidget = new QWidget(this);
    paintDark(m_pEmptyWidget);
    auto* emptyColumn = new QVBoxLayout(m_pEmptyWidget);
    auto* picture = new QLabel(m_pEmptyWidget);
    picture->setFixedSize(240, 160);
    picture->setStyleSheet(QStringLiteral("QLabel{image: url(:/res/res/image/syssetting/empty_video.svg);}"));
    m_pEmptyText = new QLabel(emptyText, m_pEmptyWidget);
    m_pEmptyText->setStyleSheet(QStringLiteral("QLabel{color: rgba(255,255,255,0.8);}"));
    m_pEmptyText->setTextFormat(Qt::PlainText);
    m_pEmptyText->setWordWrap(true);
    m_pEmptyText->setAlignment(Qt::AlignHCenter);
    emptyColumn->addStretch();
    emptyColumn->addWidget(picture, 0, Qt::AlignHCenter);
    // The whole width, centred: a long line wraps only where the grid is narrow.
    emptyColumn->addWidget(m_pEmptyText);
    emptyColumn->addStretch();

    m_pSignalListWidget = new QWidget(this);
    paintDark(m_pSignalListWidget);
    m_pGridLayoutSignal = new FlowLayout(m_pSignalListWidget, 0, m_nHoriSpace, vertSpace);
    m_pGridLayoutSignal->setContentsMargins(kMarginLeftPx, 0, kMarginRightPx, 0);

    m_pStackLayout->addWidget(m_pEmptyWidget);
    m_pStackLayout->addWidget(m_pSignalListWidget);
    m_pStackLayout->setCurrentWidget(m_pEmptyWidget);

    connectMainWindow();
}

int CMatrixTileGrid::tilesPerPage(const QSize& gridSize, int hSpace, int rowGap, int current)
{
    const int columns = columnsFor(gridSize.width(), hSpace);
    const int h = gridSize.height() - kPreviewH;
    if (columns < 1 || h < 0) {
        return current;
    }
    const int rows = h / (kPreviewH + rowGap) + 1;
    return std::min(rows * columns, int(COUNT_PER_PAGE));
}

QPair<int, int> CMatrixTileGrid::marginsFor(int gridWidth, int hSpace)
{
    const int columns = columnsFor(gridWidth, hSpace);
    if (columns < 1) {
        return {kMarginLeftPx, kMarginRightPx};
    }
    // What the columns leave is shared in the usual proportion, each side
    // at least the least margin and at most its usual one.
    const int spare = gridWidth - 1 - columns * kTileW - (columns - 1) * hSpace;
    // (The columns were counted with the least margins: spare holds both.)
    int left = std::max(kLeastMarginPx, spare * kMarginLeftPx / (kMarginLeftPx + kMarginRightPx));
    left = std::min({left, kMarginLeftPx, spare - kLeastMarginPx});
    const int right = std::min(kMarginRightPx, spare - left);
    return {left, right};
}

void CMatrixTileGrid::fitMargins()
{
    if (!m_pGridLayoutSignal) {
        return;
    }
    const QPair<int, int> margins = marginsFor(width(), m_nHoriSpace);
    const QMargins wanted(margins.first, 0, margins.second, 0);
    if (m_pGridLayoutSignal->contentsMargins() != wanted) {
        m_pGridLayoutSignal->setContentsMargins(wanted);
    }
}

int CMatrixTileGrid::visibleTileCount() const
{
    return isEmptyPageShown() ? 0 : m_visibleTiles;
}

bool CMatrixTileGrid::isEmptyPageShown() const
{
    return m_pStackLayout->currentWidget() == m_pEmptyWidget;
}

QString CMatrixTileGrid::emptyText() const
{
    return m_pEmptyText->text();
}

void CMatrixTileGrid::setEmptyText(const QString& text)
{
    m_pEmptyText->setText(text);
}

void CMatrixTileGrid::CalCulatePageCount()
{
    if (m_pGridLayoutSignal) {
        _count_pre_page = tilesPerPage(size(), m_nHoriSpace, m_nRowGap, _count_pre_page);
    }
}

void CMatrixTileGrid::updateLayout()
{
    if (!m_pGridLayoutSignal) {
        return;
    }
    CalCulatePageCount();
    fitMargins();
    // Tiles are GL surfaces: none are made before the grid is first shown,
    // so a page that is never opened adds none to the main window.
    if (!isVisible()) {
        return;
    }
    if (_count_pre_page != m_tiles.size()) {
        clearGridLayout();
        for (int i = 0; i < _count_pre_page; ++i) {
            QWidget* tile = createTile(m_pSignalListWidget);
            m_tiles.append(tile);
            m_pGridLayoutSignal->addWidget(tile);
        }
    }
    refreshWidget();
}

void CMatrixTileGrid::clearGridLayout()
{
    while (QLayoutItem* item = m_pGridLayoutSignal->takeAt(0)) {
        // Deleted in place: unparenting a GL surface first would drop its
        // context before it can free its texture.
        delete item->widget();
        delete item;
    }
    m_tiles.clear();
}

void CMatrixTileGrid::refreshWidget()
{
    const int count = collectItems();
    emit sigUpdatePageBtns(count, _count_pre_page);
    refreshList(m_curPage);
}

void CMatrixTileGrid::refreshList(int page)
{
    if (!isVisible() || _count_pre_page < 1) {
        return;
    }
    const int items = collectItems();
    if (items == 0) {
        m_pStackLayout->setCurrentWidget(m_pEmptyWidget);
        return;
    }
    m_pStackLayout->setCurrentWidget(m_pSignalListWidget);
    m_pageCount = std::max(1, (items + _count_pre_page - 1) / _count_pre_page);
    if (m_pageCount < m_curPage) {
        m_curPage = 1;
        page = 1;
    }
    const int rest = items % _count_pre_page;
    m_visibleTiles = (page < m_pageCount || rest == 0) ? _count_pre_page : rest;
    const int first = (page - 1) * _count_pre_page;
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (i < m_visibleTiles) {
            showItem(m_tiles.at(i), first + i);
            m_tiles.at(i)->show();
        } else {
            m_tiles.at(i)->hide();
        }
    }
    updatePreviewState();
}

void CMatrixTileGrid::onClickPageBtn(int curPage)
{
    if (curPage >= 1 && curPage <= m_pageCount) {
        m_curPage = curPage;
        refreshList(m_curPage);
    }
}

void CMatrixTileGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // First showing makes the tiles; a size change while hidden remakes them.
    if (m_tiles.isEmpty() || fittingCount() != m_tiles.size()) {
        updateLayout();
    } else {
        refreshWidget();
    }
}

int CMatrixTileGrid::fittingCount() const
{
    return tilesPerPage(size(), m_nHoriSpace, m_nRowGap, _count_pre_page);
}

void CMatrixTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitMargins();
    // The page is first laid out before the main window has its final size
    // (it grows without an interactive resize): the grid follows its own
    // size. Only a changed tile count relays out, once per turn of the loop.
    if (!m_pGridLayoutSignal || m_tiles.isEmpty() || !isVisible() || m_relayoutPending
        || fittingCount() == m_tiles.size()) {
        return;
    }
    m_relayoutPending = true;
    QTimer::singleShot(0, this, [this] {
        m_relayoutPending = false;
        if (isVisible() && fittingCount() != m_tiles.size()) {
            updateLayout();
        }
    });
}

void CMatrixTileGrid::connectMainWindow()
{
    // The shell's main window reports the end of an interactive resize.
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels) {
        if (widget->inherits("MainWindow")
            && widget->metaObject()->indexOfSignal("sigWindowChanged()") >= 0) {
            connect(widget, SIGNAL(sigWindowChanged()), this, SLOT(onMainWindowResized()));
        }
    }
}

void CMatrixTileGrid::onMainWindowResized()
{
    QTimer::singleShot(kRelayoutDelayMs, this, [this] {
        if (isVisible()) {
            updateLayout();
        } else {
            CalCulatePageCount();
        }
    });
}
