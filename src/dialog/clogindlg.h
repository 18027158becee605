#pragma once
// The first window: finds the manager on the local network, logs in with the
// entered account, shows one progress run and reports a failure in a warning
// box. Keeps up to five remembered accounts (the password only when "remember"
// is ticked) and switches the interface between Chinese and English; it owns
// the two installed translators, so start-up keeps it for the whole run.
//
// GUI thread. Discovery and the login request block it (at most about 110 ms
// per interface, 2000 ms for the link and 2000 ms for the reply); the
// progress page is painted before.

#include <QDateTime>
#include <QDialog>
#include <QPoint>
#include <QTranslator>

#include <optional>

class AutofitTextComboBox;
class CBanWheelComboBox;
class CCustomListView;
class CEyePasswordEdit;
class CLoginJob;
class CManagerLoginObserver;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;

class CLoginDlg : public QDialog
{
    Q_OBJECT
public:
    CLoginDlg();
    ~CLoginDlg() override;

    void InitData();

    // The previous copy restarted because the link to the manager was lost
    // at this moment: the entry page says so, in the chosen language, until
    // the operator logs in. An invalid moment shows nothing.
    // `refusedLogin`: the status of the login the manager refused on a
    // connection made again, which ended the link (none: lost otherwise).
    void showLinkLost(const QDateTime& lostAt, std::optional<int> refusedLogin = std::nullopt);

    // The style sheet of the dialog for a display scale factor.
    static QString GetBkgImgSheet(double scaleFactor);

    // Tests: a shorter progress tick (30 ms) and the widgets they drive.
    void setProgressTickMs(int tickMs);
    CBanWheelComboBox* accountBox() const { return m_pUsername; }
    CCustomListView* accountList() const { return m_pUserList; }
    CEyePasswordEdit* passwordEdit() const { return m_pPassword; }
    QCheckBox* rememberBox() const { return m_pRememberPsw; }
    QPushButton* loginButton() const { return m_pLoginBtn; }
    QProgressBar* progressBar() const { return m_pLoginProBar; }
    QStackedWidget* pages() const { return m_pStackedWidget; }
    AutofitTextComboBox* languageBox() const { return _langComboBox; }
    QLabel* progressAccount() const { return m_pLoinUsername; }
    QLabel* noticeLabel() const { return m_pNotice; }

    static constexpr int TIMES = 100;
    static constexpr int MAX_ACCOUNT_RECODER = 5;
    static constexpr int MANAGER_PORT = 18888;

public slots:
    void loginAccount();
    void OnTimer();
    void loginReturn(int state);
    void scrnUserChanged(QString userName);
    void deleteUserRecoder(QString userName);
    void usernameChanged(QString userName);
    void TranslateGUI(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* initShowWidget();
    QWidget* initProgressWidget();
    void startProgress();
    void InitNameData();
    void updateNotice();
    // The page's layout gives the word-wrapped notice the height of its size
    // hint, which is made for another width: the notice keeps room for all
    // its lines at the width it is given.
    void fitNoticeHeight();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTimer* m_pTimer = nullptr;
    CBanWheelComboBox* m_pUsername = nullptr;
    CCustomListView* m_pUserList = nullptr;
    CEyePasswordEdit* m_pPassword = nullptr;
    QCheckBox* m_pRememberPsw = nullptr;
    QPushButton* m_pLoginBtn = nullptr;
    QStackedWidget* m_pStackedWidget = nullptr;
    QWidget* m_pShowWidget = nullptr;
    QWidget* m_pProgressWidget = nullptr;
    QProgressBar* m_pLoginProBar = nullptr;
    AutofitTextComboBox* _langComboBox = nullptr;
    QLabel* m_pLoinUsername = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pUsernameLabel = nullptr;
    QLabel* m_pPasswordLabel = nullptr;
    QLabel* m_pLogin = nullptr;
    QLabel* _companyNameImg = nullptr;
    QLabel* m_pNotice = nullptr; // why the operator is back at the login
    QDateTime m_linkLostAt;
    std::optional<int> m_refusedLogin;
    CLoginJob* m_pJob = nullptr;
    CManagerLoginObserver* m_pLoginObserver = nullptr;
    QTranslator _appTranslator;
    QTranslator _sysTranslator;
    int m_percent = 0;
    int m_loginSuc = 9;
    bool m_bLinkSuc = false;
    bool m_isLeftPressDown = false;
    QPoint m_movePosition;
};
