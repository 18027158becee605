#pragma once
// What an operator is told when a command was withdrawn: it waited its turn
// behind one of its kind the manager has not answered, and was never sent
// (COpenRequests::withdrawn). The text names what was not sent: the preset,
// loop or matrix preset the command named when its page still knows the
// name, else what the command does (the request table's row). Several held
// commands each say which one they were.

#include <QJsonObject>
#include <QObject>
#include <QString>

class CNotSentTip : public QObject
{
    Q_OBJECT
public:
    // The text for a command of `requestCode` whose body was `asked`;
    // `itemName` is the name of the item it named (a preset, a loop), empty
    // when not known.
    static QString textFor(int requestCode, const QJsonObject& asked, const QString& itemName = QString());
    // An error toast with that text.
    static void show(int requestCode, const QJsonObject& asked, const QString& itemName = QString());
    // The name a body gives its item itself (a preset saved, a loop saved
    // alone), empty when it names it only by id.
    static QString nameInBody(int requestCode, const QJsonObject& asked);
};
