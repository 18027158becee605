#pragma once
// The one name order of every sorted list (signals, cameras, groups, nodes,
// screens, presets, users), with the Mandarin readings it sorts Chinese
// characters by. It sits below the stores, which sort by it while they are
// refilled on the socket thread; it reads nothing but its compiled-in
// reading table, so a store never reaches the configuration through it.

#include <QChar>
#include <QHash>
#include <QString>

#include <mutex>
#include <string>

#include "commonDefine.h"

// Class of one UTF-16 unit for the name order.
CHARTYPE SetCharLevel(const QChar& ch);

// True when s1 (UTF-8) sorts before s2: digits, then Latin letters and
// Chinese characters by the first letter of their reading (Latin first on a
// tie, letters without case), then every other character; a prefix first.
bool CompareByname(const std::string& s1, const std::string& s2);
// The same order for names already read as text: a sort of many names reads
// each name once instead of at every comparison.
bool CompareNamesAsText(const QString& t1, const QString& t2);

// The reading table. Read once, on the first call of either function (any
// thread; a second caller waits for the first): the table is large and only
// the name order needs it.
class CNameOrder
{
public:
    static void loadReadings();
    // The first letter of the character's first reading, tone marks of a, o
    // and e removed; the character itself when the table has no reading.
    static QString firstLetter(const QString& hanzi);

private:
    static CNameOrder& instance();
    void readTable();

    std::once_flag m_once;
    QHash<QString, QStringList> m_readings; // written once, under m_once
};
