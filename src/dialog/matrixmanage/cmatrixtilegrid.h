#pragma once
// What the matrix page's input and output grids share: how many tiles fit on
// a page, the paged listing, the empty page, the preview switch and the
// relayout after a main-window resize. A grid says what its items are and
// how a tile shows one.
//
// GUI thread only; the items are read from stores and the page data object
// (copies) each time a page is listed.

#include <QList>
#include <QSize>
#include <QWidget>

class FlowLayout;
class QLabel;
class QStackedLayout;

class CMatrixTileGrid : public QWidget
{
    Q_OBJECT
public:
    static const int COUNT_PER_PAGE = 12;
    static const int TILE_PREVIEW_W = 224;
    // The border around each tile's preview, on every side.
    static const int TILE_BORDER_W = 2;

    // Tiles per page for a grid of this size: the tile size (224 x 126 and
    // its 2 px border), the spacings and the least margins decide, so that
    // a narrow window (1366 wide, with a frame or a panel) keeps two
    // columns; a grid too small for one tile keeps current; never more
    // than COUNT_PER_PAGE.
    static int tilesPerPage(const QSize& gridSize, int hSpace, int rowGap, int current);
    // The flow layout's left and right margins for a grid this wide: the
    // usual 54 and 32 where the columns leave room, narrower where not.
    static QPair<int, int> marginsFor(int gridWidth, int hSpace);

    int countPerPage() const { return _count_pre_page; }
    int curPage() const { return m_curPage; }
    int pageCount() const { return m_pageCount; }
    // Tiles shown on the current page (the others are hidden).
    int visibleTileCount() const;
    bool isEmptyPageShown() const;
    // What the empty page says (the grid's own text at first).
    QString emptyText() const;
    void setEmptyText(const QString& text);
    QList<QWidget*> tiles() const { return m_tiles; }

    void refreshWidget();
    void refreshList(int page);
    void CalCulatePageCount();
    void clearGridLayout();
    virtual void updatePreviewState() = 0;

signals:
    void sigUpdatePageBtns(int signalCount, int countPrePage);

public slots:
    void onClickPageBtn(int curPage);
    void updateLayout();

protected:
    CMatrixTileGrid(const QString& emptyText, int vertSpace, int rowGap, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Builds the item list afresh and returns its length.
    virtual int collectItems() = 0;
    virtual QWidget* createTile(QWidget* page) = 0;
    // Shows item index of the last collected list on tile.
    virtual void showItem(QWidget* tile, int index) = 0;

    FlowLayout* m_pGridLayoutSignal = nullptr;
    QWidget* m_pSignalListWidget = nullptr;

private slots:
    void onMainWindowResized();

private:
    void connectMainWindow();
    // Tiles per page for the grid's present size.
    int fittingCount() const;
    // The flow layout's margins for the grid's present width.
    void fitMargins();

    const int m_nHoriSpace = 34;
    const int m_nRowGap;
    QList<QWidget*> m_tiles;
    QStackedLayout* m_pStackLayout = nullptr;
    QWidget* m_pEmptyWidget = nullptr;
    QLabel* m_pEmptyText = nullptr;
    int m_pageCount = 1;
    int m_curPage = 1;
    int _count_pre_page = 6;
    int m_visibleTiles = 0;
    bool m_relayoutPending = false;
};
