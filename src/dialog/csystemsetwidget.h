#pragma once
// The settings module: a bar of tab buttons over the settings pages (input
// groups, IP cameras, screen groups, seats, users and rights, device nodes,
// and with --extended-settings the KVM and audio/video binding pages). It
// fetches the shown page's data, hides the tabs the user may not see, makes
// pages read-only unless the right is 0, and passes seat and screen-group
// pushes to the page that shows. The pages are built on the event loop's
// first turns after the module, or at once when one is needed.
//
// GUI thread; sync signals arrive queued.

#include <QVector>
#include <QWidget>

class CDeviceNodeWidget;
class CShellPage;
class CTabButton;
class QStackedWidget;

class CSystemSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSystemSetWidget(QWidget* parent = nullptr);

    void updateWidget();
    // The link was made anew: the tab shown reads again in place what it
    // shows where it can, else it is entered again.
    void linkRenewed();
    void SetModuleRights();
    void LoopSetVisibleRightToCur();
    void SetEnableRights();

    int currentTab() const { return m_tabFlag; }
    int tabCount() const { return m_tabButtons.size(); }
    CTabButton* tabButton(int tab) const;
    // The pages; asking for one builds every page not built yet.
    QWidget* tabPage(int tab);
    CShellPage* shellPage(int tab);
    CDeviceNodeWidget* deviceNodeWidget();

public slots:
    void switch2InputGroup();
    void switch2IpcManage();
    void switch2ScrnGroup();
    void switch2SeatManage();
    void switch2RightManage();
    void switch2DeviceNode();
    void switch2KvmBind();
    void switch2AvBind();
    void seatSync();
    void spliceSync();

private:
    void buildNextPage();
    void buildPage(int tab);
    void buildAllPages();
    bool isStandIn(int tab) const;
    bool tabChanged(int flag);
    void setCurTabSel();
    void SetCurrentWidget();
    void selectTab(int tab);

    CTabButton* _inputGroupBtn = nullptr;
    CTabButton* _ipcManageBtn = nullptr;
    CTabButton* _scrnGroupBtn = nullptr;
    CTabButton* _seatManageBtn = nullptr;
    CTabButton* _rightManageBtn = nullptr;
    CTabButton* _deviceNodeBtn = nullptr;
    QStackedWidget* m_stackedWidget = nullptr;
    CShellPage* m_pIpcSignalSrcWidget = nullptr;
    CShellPage* m_pSignalSrcGroupWidget = nullptr;
    CShellPage* m_pSpliceSettingsWidget = nullptr;
    CShellPage* m_pSeatSettingsWidget = nullptr;
    CDeviceNodeWidget* m_pDeviceNodeWidget = nullptr;
    CShellPage* m_pUserManageWidget = nullptr;
    QVector<CTabButton*> m_tabButtons;       // in tab order
    QVector<QWidget*> m_tabPages;            // in tab order
    QVector<CShellPage*> m_shellPages;       // in tab order; null for the device-node tab
    QVector<int> m_buildOrder;               // tabs in the order their pages are built
    bool m_extended = false;                 // the extended settings option when the module was made
    int m_built = 0;                         // pages of m_buildOrder built, or skipped as built
    int m_tabFlag = 0;
};
