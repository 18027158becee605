#pragma once
// Answers a modal dialog (or popup menu) that a widget test opens: modal
// dialogs run their own loop, so the answer comes from a timer.

#include <QApplication>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "dialog/customUI/cmessagedialog.h"

// Runs `answer` on the first visible top-level widget of type T that appears.
template<class T>
void answerNext(std::function<void(T*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible()) {
                timer->stop();
                timer->deleteLater();
                answer(found);
                return;
            }
        }
    });
    timer->start();
}

// Closes the next message box and keeps its texts, joined by '|'.
inline std::shared_ptr<QString> captureNextMessage()
{
    auto text = std::make_shared<QString>();
    answerNext<CMessageDialog>([text](CMessageDialog* box) {
        for (QLabel* label : box->findChildren<QLabel*>())
            *text += label->text() + QLatin1Char('|');
        box->reject();
    });
    return text;
}
