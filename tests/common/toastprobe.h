#pragma once
// What the toasts on screen say, for widget tests: toasts are top-level
// windows that close themselves after a few seconds.

#include <QApplication>
#include <QLabel>
#include <QPointer>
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
        connect(&m_timer, &QTimer::timeout, this, &ToastLog::poll);
        m_timer.start(10);
    }
    // Takes in the toasts shown now; the timer does so every 10 ms. A test
    // that knows a toast, if any, has just been shown counts it at once.
    void poll()
    {
        for (const QString& text : toastTexts())
            if (!m_seen.contains(text))
                m_seen << text;
        m_shown.removeAll(nullptr); // closed and deleted
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* toast = qobject_cast<ToastDialog*>(widget);
            if (!toast || !toast->isVisible() || m_shown.contains(toast))
                continue;
            m_shown << toast;
            for (QLabel* label : toast->findChildren<QLabel*>())
                m_told << label->text();
        }
    }
    const QStringList& seen() const { return m_seen; }
    // How many toasts said that text.
    int told(const QString& text) const { return m_told.count(text); }

private:
    QTimer m_timer;
    QStringList m_seen;
    QStringList m_told;
    QList<QPointer<ToastDialog>> m_shown; // the toasts still open that were counted
};
