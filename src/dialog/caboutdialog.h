#pragma once
// The About box of the More menu: the edition's title, version, logo, company
// and web link. It centres itself on the screen it is on and refreshes its
// texts at every show. The link opens only web addresses (http, https).
//
// GUI thread.

#include <QDialog>
#include <QPoint>
#include <QUrl>

#include <functional>

class CToolButton;
class QLabel;

class CAboutDialog : public QDialog
{
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit CAboutDialog(QWidget* parent = nullptr);

    void InitShowData();
    // Tests replace the desktop's opener (default QDesktopServices::openUrl).
    static void setUrlOpener(UrlOpener opener);
    static bool isOpenableUrl(const QUrl& url);

    QLabel* urlLabel() const { return m_pUrlLabel; }
    QLabel* companyLabel() const { return m_pCompanyName; }
    CToolButton* closeButton() const { return m_pCloseButton; }

public slots:
    bool openUrl(const QString& url);
    void onAccept();
    void onReject();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CToolButton* m_pCloseButton = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pImage = nullptr;
    QLabel* m_pSoftName = nullptr;
    QLabel* m_pSoftCode = nullptr;
    QLabel* m_pCompanyName = nullptr;
    QLabel* m_pUrlLabel = nullptr;
    bool m_isLeftPressDown = false;
    QPoint m_movePosition;
};
