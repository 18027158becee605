#pragma once
// Answers a modal dialog (or popup menu) that a widget test opens: modal
// dialogs run their own loop, so the answer comes from a timer.

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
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

using ModalAction = std::function<void(QWidget*)>;

// Answers the next modal dialogs in turn, one action each. Returns a flag
// that is set once every action ran.
inline std::shared_ptr<bool> answerModals(QList<ModalAction> actions)
{
    auto done = std::make_shared<bool>(actions.isEmpty());
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, actions, done, last]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last->data() || !modal->isVisible())
            return;
        *last = modal;
        ModalAction action = actions.takeFirst();
        if (actions.isEmpty()) {
            poll->stop();
            poll->deleteLater();
            *done = true;
        }
        action(modal);
    });
    poll->start();
    return done;
}

inline ModalAction acceptDialog()
{
    return [](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); };
}
