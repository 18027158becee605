#pragma once
// What an operator is told when the manager refuses a command after its wait
// had run out (the page said then that the manager had not answered yet):
// a failure naming what failed. The page is read again as well
// (CMultiDevSyncObserver::lateRefusal), so it shows what the manager holds.
//
// A dialog that stays open over its own request's wait (the loop editor)
// tells that request's late answer itself, as it tells one within the wait;
// the toast would tell the same answer a second time. It leaves the request
// to the dialog (leaveTo) for as long as the dialog is open: closed, the
// dialog tells nothing more and the toast tells the answer, in the dialog's
// words: a refusal, a success, or an answer that cannot be read (the
// request may or may not have been carried out: told as not confirmed).
// Both sides ask the same thing, whether the dialog is shown, when the
// answer reaches them, so that exactly one of them tells it. GUI thread
// only.

#include <QObject>
#include <QString>

class QWidget;

class CLateRefusalTip : public QObject
{
    Q_OBJECT
public:
    // The failure text of that request code (CRequestTable's row); empty for
    // a request whose refusal is never told late (a read, a command not
    // waited for).
    static QString textFor(int requestCode);
    // An error toast with that text, if any. None for a request told by
    // signal (CRequestTable::isTold): the page its answers are told to
    // tells its late refusal too, naming what was asked, with this text
    // only when that is in doubt. None either for request `serial` while
    // the dialog it was left to is shown.
    static void show(int requestCode, quint64 serial);
    // The late answer of request `serial` (CAutoSync::lastSerial of its
    // asker) is told by `dialog` while the dialog is shown; once it is
    // closed, by a toast: `doneText` when carried out, `unsureText` when
    // the answer cannot be read, the row's text when refused (show).
    static void leaveTo(quint64 serial, QWidget* dialog, const QString& doneText, const QString& unsureText);
    // The request `serial` was answered late, carried out or (`unreadable`)
    // with an answer that cannot be read: a toast tells it when it was left
    // to a dialog that is no longer shown.
    static void showAnswered(quint64 serial, bool unreadable);
};
