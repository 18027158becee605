#pragma once
// Transient coloured notice centred 100 px below the top of the main window;
// it follows the window when it moves and closes and deletes itself after
// three seconds. Without a main window it sits on the primary screen.
// It is a window of the modal dialog on top while one is open (else of the
// main window), so that it stays over that dialog: the window manager never
// stacks the dialog over it, and the dialog does not block it. When its
// dialog closes first it goes on as a window of the one below. It never
// takes the focus from what the operator types in, and lies wholly on its
// screen.
// Toasts shown at once stack downwards, each in the highest place free when
// it came, so that a new one never hides one still shown.

#include <QDialog>

#include "commonDefine.h"

class QLabel;
class QTimer;

class ToastDialog : public QDialog
{
    Q_OBJECT
public:
    // The band below the top of the main window where toasts show.
    static constexpr int kTopPx = 100;
    static constexpr int kHeightPx = 40;
    static constexpr int kBandBottomPx = kTopPx + kHeightPx; // of the first place
    static constexpr int kStackGapPx = 8;

    // The argument is not used: the toast attaches to the modal dialog on
    // top, else to the main window (ownerWindow).
    explicit ToastDialog(QWidget* parent = nullptr);

    // widthLen: least width of the notice text in pixels (callers pass 0 or 120).
    void showTip(QString tipText, EDialogType type, int widthLen);
    // Shows a new toast; it deletes itself when its countdown ends.
    static void popUp(const QString& tipText, EDialogType type, int widthLen = 0);
    // Length of one countdown step (1000 ms); tests shorten it.
    void setTickIntervalMs(int intervalMs);
    // The window a toast shown now goes over: the modal dialog on top (but
    // `leaving`, a window being hidden), else the main window, else none.
    static QWidget* ownerWindow(const QWidget* leaving = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void timeoutAction();

private:
    // Makes `owner` the window the toast shows over (the toast's parent).
    void attachTo(QWidget* owner);
    void place();
    // The highest place that no other toast shows in.
    int freeSlot() const;

    int m_slot = 0; // 0: the first place, below it the next ones
    int _countdown = 3;
    QTimer* m_pHiddenTimer = nullptr;
    QLabel* m_pTipText = nullptr;
    QLabel* m_pTimeText = nullptr;
    const int _space = 32;
    const int _rightSpace = 12;
    const int _timeTextWidth = 20;
    EDialogType _type = e_tip;
};
