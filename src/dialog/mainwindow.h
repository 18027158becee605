#pragma once
// The frameless main window after login: the title bar over the module
// switcher. It moves and resizes itself (edge band of 3 px, dragging by the
// title bar and empty areas), follows the cursor onto screens of other sizes,
// applies the user's module rights, and runs the preview render tick for as
// long as it lives. Kit dialogs, toasts and tooltips adopt it as parent.
//
// GUI thread.

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include "dialog/cshellgeometry.h"

class CKvmClient;
class CMainTitleBar;
class QScreen;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens maximised (through the title bar) and applies the module rights.
    void showInitWidget();

    CMainTitleBar* titleBar() const;
    CKvmClient* kvmClient() const;

signals:
    // Maximise toggled, or an interactive resize ended with another size.
    void sigWindowChanged();

public slots:
    void moduleRightsChange();
    void onSizeChange(bool isMax);
    int getCurUserRights();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int kMaximiseSettleMs = 200;

    void region(const QPoint& cursorGlobalPoint);
    void trackScreen(const QPoint& eventGlobalPos);
    bool isMaxOrFull() const;

    // Guarded: whoever replaces the central widget deletes them with it.
    QPointer<CMainTitleBar> m_pMainTitleBar;
    QPointer<CKvmClient> m_pKvmClient;
    CShellGeometry::EDirection m_direction = CShellGeometry::None;
    bool m_bStretch = false;
    bool m_isLeftPressDown = false;
    QPoint m_movePosition;
    const int m_padding = 3;
    QScreen* m_screen = nullptr;
    QSize m_curScreenSize; // invalid until the first handled mouse move
    QSize _oldScreenSize;
    QSize m_curWndSize;
    bool m_isChanged = false;
    bool m_isMax = false;
};
