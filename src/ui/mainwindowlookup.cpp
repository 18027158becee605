#include "ui/mainwindowlookup.h"

#include <QApplication>
#include <QWidget>

// By class name: the kit sits below the shell and does not include it.
QWidget* findMainWindow()
{
    QWidget* found = nullptr;
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels) {
        if (widget->inherits("MainWindow")) {
            found = widget;
        }
    }
    return found;
}
