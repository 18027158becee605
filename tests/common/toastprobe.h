#pragma once
// What the toasts on screen say, for widget tests: toasts are top-level
// windows that close themselves after a few seconds.

#include <QApplication>
#include <QLabel>
#include <QStringList>

#include "dialog/customUI/toastdialog.h"

inline QStringList toastTexts()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ToastDialog*>(widget) && widget->isVisible()) {
            for (QLabel* label : widget->findChildren<QLabel*>())
                texts << label->text();
        }
    }
    return texts;
}

inline void closeToasts()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ToastDialog*>(widget))
            widget->close();
    }
}
