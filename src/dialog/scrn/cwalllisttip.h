#pragma once
// What the wall page tells about a wall's preset or loop list that it cannot
// use: not come yet, refused by the manager (or sent so that it cannot be
// read), or in doubt (it may be another wall's, CScrnWidgetJob::listInDoubt).
// One home for these texts, so that the presets panel's line, the loop tab
// and the loop editor say the same.

#include <QObject>
#include <QString>

class CWallListTip : public QObject
{
    Q_OBJECT
public:
    enum class EList
    {
        presets, // 1503
        loops,   // 1504
    };

    // The list has not come; `refused`: the manager refused its last read.
    static QString notCome(EList list, bool refused);
    // The loop tab over a list read before, whose read again failed.
    static QString lastRead(bool refused);
    // The list may be another wall's; it is read again.
    static QString inDoubt(EList list);

    // A tip toast of that text.
    static void show(const QString& text);
    // The wall's list is in doubt: tells so and answers true, and the caller
    // sends nothing built from it.
    static bool shownInDoubt(EList list, qint64 scrnID);
};
