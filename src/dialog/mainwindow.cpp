#include "mainwindow.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(800, 600);
}

void MainWindow::showInitWidget()
{
    setWindowState(windowState() | Qt::WindowMaximized);
}
