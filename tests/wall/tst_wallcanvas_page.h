#pragma once
// The canvas test's own small page: the signal tree beside the canvas of
// the current screen group at its fit scale, without the workspace page's
// panels, timers and side requests, so that the test alone decides when
// the canvas is rebuilt. It owns the workspace model and its observer,
// loads the screen groups (1554) and the current one (1502) when entered,
// and re-reads a screen group on a window sync push.

#include <QWidget>

#include <memory>

class CScrnViewWidget;
class CScrnWidgetData;
class CScrnWidgetObserver;
class CSignalListWidgetData;
class CTreeView;
class QScrollArea;

class WallCanvasPage : public QWidget
{
    Q_OBJECT
public:
    explicit WallCanvasPage(QWidget* parent = nullptr);
    ~WallCanvasPage() override;

    // The page became current: screen groups and signals afresh.
    void updateWidget();
    void setEnableCtl(bool enable);

    CScrnViewWidget* canvas() const { return m_pCanvas; }
    CTreeView* signalTree() const { return m_pTree; }
    CScrnWidgetData* scrnData() const { return m_pScrnData.get(); }

signals:
    // The canvas shows the screen group as the manager last described it.
    void scrnShown(qint64 scrnID);

private:
    void onAllScrnList();
    void onSingleScrn(qint64 scrnID);
    void onScrnWndSync(qint64 scrnID);
    double fitScale(qint64 scrnID) const;

    std::unique_ptr<CScrnWidgetData> m_pScrnData;
    std::unique_ptr<CScrnWidgetObserver> m_pScrnObserver;
    std::unique_ptr<CSignalListWidgetData> m_pSignalData;
    CTreeView* m_pTree = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    CScrnViewWidget* m_pCanvas = nullptr;
};
