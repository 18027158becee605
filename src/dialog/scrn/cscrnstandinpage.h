#pragma once
// The video-wall module page until the full workspace page exists: the
// signal tree beside the canvas of the current screen group at its fit
// scale, so that signals can be dropped onto the wall and windows worked
// with. It owns the workspace model and its observer, loads the screen
// groups (1554) and the current one (1502) when entered, and re-reads a
// screen group on a window sync push.

#include <QWidget>

#include <memory>

class CScrnViewWidget;
class CScrnWidgetData;
class CScrnWidgetObserver;
class CSignalListWidgetData;
class CTreeView;
class QScrollArea;

class CScrnStandInPage : public QWidget
{
    Q_OBJECT
public:
    explicit CScrnStandInPage(QWidget* parent = nullptr);
    ~CScrnStandInPage() override;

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
