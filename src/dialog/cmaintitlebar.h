#pragma once
// The 48-px bar at the top of the main window: logo and title, the four
// module buttons (hidden by the user's rights), the logged-in account, the
// More menu (About, Log out) and the window buttons. It restarts the client
// on log-out and when the link to the manager is lost for good.
//
// GUI thread.

#include <QWidget>

class CMainButton;
class CToolButton;
class GradientTextLabel;
class QLabel;
class QMenu;

class CMainTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit CMainTitleBar(QWidget* parent = nullptr);
    ~CMainTitleBar() override;

    void SetModuleRights();
    int currentModule() const { return m_flag; }
    // The module buttons in title-bar order (tests read their visibility).
    QList<CMainButton*> moduleButtons() const;
    CToolButton* maxButton() const { return m_pMaxButton; }
    // The More menu while it is open (tests), else null.
    QMenu* moreMenu() const { return m_pMoreMenu; }

signals:
    void sigSwitch2ScrnCtrl();
    void sigSwitch2MatrixCtrl();
    void SigSwitch2EnvCtrl();
    void sigSwitch2SystemCtrl();
    void sigChangeMaxState();
    void sigWindowSizeChange(bool isMax);
    void sigMouseRelease();

public slots:
    void onPushButtonNormalMax();
    void onPushButtonSystemCtrl();
    void onPushButtonAbout();
    void onPushButtonLogout();

private slots:
    void onPushButtonMore();
    void onPushButtonClose();
    void onPushButtonMin();
    void onPushButtonScrnCtrl();
    void onPushButtonMatrixCtrl();
    void OnPushButtonEnvCtrl();
    void onDisconnect();
    // The manager refused the login a connection made again started with.
    void onLoginRefused(int loginStatus);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;

private:
    void InitNameData();
    void reboot();
    void LoopSetVisibleRightToCur();
    bool IsHiddenEnvironmentalCtrl() const;
    bool IsHiddenSystemManage() const;
    bool lableChanged(int flag);
    void setCurLableSel();
    QWidget* mainWindow() const;

    GradientTextLabel* _softName = nullptr;
    QLabel* _softImage = nullptr;
    CToolButton* m_pMinButton = nullptr;
    CToolButton* m_pMaxButton = nullptr;
    CToolButton* m_pCloseButton = nullptr;
    CToolButton* m_pMoreButton = nullptr;
    CMainButton* m_pScrnCtrlButton = nullptr;
    CMainButton* m_pMatrixCtrlButton = nullptr;
    CMainButton* m_pSystemCtrlButton = nullptr;
    CMainButton* _envCtrlButton = nullptr;
    QLabel* m_pUserName = nullptr;
    QMenu* m_pMoreMenu = nullptr;
    int m_flag = 0;
};
