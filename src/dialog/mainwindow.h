#pragma once
// The main window as start-up needs it; the application shell gives it its
// title bar and module pages.

#include <QMainWindow>

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Maximises the window (the shell also applies the user's rights here).
    void showInitWidget();
};
