#pragma once
// What the toasts on screen say, for widget tests: toasts are top-level
// windows that close themselves after a few seconds.

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>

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

// Keeps the text of every toast shown while it lives, each once, for a test
// that checks what was told over a span of time (toasts close themselves).
class ToastLog : public QObject
{
public:
    ToastLog()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (const QString& text : toastTexts())
                if (!m_seen.contains(text))
                    m_seen << text;
        });
        m_timer.start(10);
    }
    const QStringList& seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};
