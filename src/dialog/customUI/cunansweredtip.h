#pragma once
// What an operator is told when a command's answer has not come within its
// wait: the manager may still carry it out, so it is not told as failed (and
// the page does not show it as done). When the answer comes later, the page
// reads again what the command changed (CMultiDevSyncObserver::lateAnswer).
// A refusal, an unreadable answer or a link that is down keep the page's own
// failure text. Every page that waits for an answer tells it through here.

#include "sender/coutcome.h"

#include <QObject>

class QWidget;

class CUnansweredTip : public QObject
{
    Q_OBJECT
public:
    // A short tip toast.
    static void show();
    // Shows the tip when `outcome` is "not answered yet" and answers true;
    // else shows nothing and answers false, and the page tells its own text.
    static bool shownFor(COutcome outcome);
    // After an operation that is not done: the tip when it was not answered
    // in time, else (refused, not sent) the page's `failureText` as a
    // warning box. Nothing for Done.
    static void tellFailure(COutcome outcome, const QString& failureText, QWidget* parent = nullptr);
    // Every case of an outcome: `doneText` as a success toast when done
    // (none when empty), else as tellFailure.
    static void tell(COutcome outcome, const QString& doneText, const QString& failureText, QWidget* parent = nullptr);
};
