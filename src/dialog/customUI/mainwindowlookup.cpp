/*
 * Finds the main window among the application's top-level widgets: null if there is none, the last
 * match if several.
 */
#include "dialog/customUI/mainwindowlookup.h"

#include <QApplication>

#include "dialog/mainwindow.h"

QWidget* findMainWindow()
{
    QWidget* found = nullptr;
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* widget : topLevels) {
        if (qobject_cast<MainWindow*>(widget) != nullptr) {
            found = widget;
        }
    }
    return found;
}
