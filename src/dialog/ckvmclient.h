#pragma once
// The area under the title bar: the four module pages (video wall, video
// matrix, central control, settings), one shown at a time. A page is entered
// again whenever it becomes current, so it fetches fresh data; pages the
// user may not see are hidden; sync pushes go to the page that shows. Owns
// the 5-second poller of signal groups and cameras.
//
// GUI thread; sync signals arrive queued from the socket thread.

#include <QJsonObject>
#include <QWidget>

class CShellPage;
class CSystemSetWidget;
class CTimingGetSingal;
class QStackedLayout;

class CKvmClient : public QWidget
{
    Q_OBJECT
public:
    explicit CKvmClient(QWidget* parent = nullptr);
    ~CKvmClient() override;

    void SetModuleRights();
    void UpdateWidget();
    int currentIndex() const;
    CShellPage* page(int module) const;
    // The name of the item a command of a module page named (a preset, a
    // loop), for the operator's notice that it was not sent; empty when no
    // page knows it.
    QString nameOfItem(int requestCode, qint64 scrnID, const QJsonObject& asked) const;
    CSystemSetWidget* systemSetWidget() const { return m_pSystemSetWidget; }
    // Interval of the signal and camera poller of switchers built later (tests).
    static void setPollIntervalMs(int intervalMs);

signals:
    void sigGotoSpliceSet();

public slots:
    void switch2ScrnCtrl();
    void switch2MatrixCtrl();
    void Switch2EnvCtrl();
    void switch2SystemCtrl();
    void onUpdateMatrixShow();
    void gotoSpliceSet();
    void scrnSync();
    void matrixSync();
    // The link came back after a loss: the current page reads again what it shows.
    void linkRestored();
    void linkRenewed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;

private:
    void LoopSetVisibleRightToCur();
    void SetEnableRights();
    bool IsHiddenEnvironmentalCtrl() const;
    bool IsHiddenSystemManage() const;
    void enterPage(int module);

    QStackedLayout* m_pStackedLayout = nullptr;
    CShellPage* m_pScrnWidget = nullptr;
    CShellPage* m_pMatrixWidget = nullptr;
    CSystemSetWidget* m_pSystemSetWidget = nullptr;
    CShellPage* _EnvironmentalCtrlWidget = nullptr;
    CTimingGetSingal* m_pGetSingal = nullptr;
    // A push's waited read of the list of walls ran out with no answer: the
    // pushes that find a list read open still do not wait (scrnSync).
    bool m_pushListOverdue = false;
};
