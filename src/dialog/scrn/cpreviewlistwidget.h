#pragma once
// The preview strip under the workspace: one row of live tiles of the input
// signals and cameras (all of them, or the members of one signal group),
// paged with a button at each end. A tile dragged onto the wall opens a
// window. As many tiles as fit the strip's width, at most eight.

#include <QList>
#include <QWidget>

#include <vector>

class CSignalWidget;
class CToolButton;
class QHBoxLayout;
class QStackedLayout;

class CPreviewListWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int S_PrePageMax = 8;
    static constexpr int S_PageBtnW = 28;
    static constexpr int S_BtnSpace = 12;
    static constexpr int S_signalW = 160;
    static constexpr int S_maxSpace = 40;

    explicit CPreviewListWidget(QWidget* parent = nullptr);
    ~CPreviewListWidget() override;

    void refreshWidget();
    void signalPreviewGroupChanged(int64_t groupId);
    void CalCulatePageCount();
    void updateLayout();
    void refreshList(int pageIndex);
    void SetHandleEnable(bool enable);
    void setPreview();
    void getIpcSignalIDList(std::vector<int64_t>& ids) const;
    void refreshBtnState();

    int pageCount() const { return m_pageCount; }
    int curPage() const { return m_curPage; }
    int countPerPage() const { return _count_pre_page; }
    int space() const { return _space; }
    bool isEmptyShown() const;
    const QList<CSignalWidget*>& tiles() const { return m_widgetList; }
    CToolButton* preButton() const { return _preBtn; }
    CToolButton* nextButton() const { return _nextBtn; }

public slots:
    void OnUpdateSignalList();
    void onSetChecked(int64_t signalId);
    void onClickPrePage();
    void onClickNextPage();
    void onMainWindowChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CSignalWidget* newTile();
    // The row's gap: the computed one, narrowed when the row would not fit
    // between the paging buttons (a tile is 2 px wider than its picture).
    int rowSpacing() const;

    QStackedLayout* m_pStackLayout = nullptr;
    QWidget* m_pEmptyWidget = nullptr;
    QWidget* m_pSignalListWidget = nullptr;
    QHBoxLayout* _pLayoutSignal = nullptr;
    QList<CSignalWidget*> m_widgetList;
    CToolButton* _preBtn = nullptr;
    CToolButton* _nextBtn = nullptr;
    int m_pageCount = 1;
    int m_curPage = 1;
    int _count_pre_page = 5;
    int64_t _select_singalID = 0;
    int _space = 40;
    int64_t m_groupId = 0;
    bool m_reflowPending = false; // a reflow for a new width is queued
};
