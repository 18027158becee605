/*
 * Compares names one UTF-16 unit at a time. CompareNamesAsText classes each differing pair with
 * SetCharLevel, and CNameOrder::firstLetter turns a Chinese character into a letter before letters
 * are compared. The readings are parsed from a text resource into a hash on first need. After that
 * one load the hash is only read, so lookups on several threads need no lock.
 */
#include "cnameorder.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QVector>

#include <algorithm>

namespace {

const QString kReadingsResource = QStringLiteral(":/res/pinyin/pinyin.txt");

bool isLetterClass(CHARTYPE level)
{
    return level == E_ENGLISH || level == E_CHINESE;
}

} // namespace

CHARTYPE SetCharLevel(const QChar& ch)
{
    // isDigit accepts decimal digits of other scripts too, not just 0 to 9.
    if (ch.isDigit()) {
        return E_NUMBER;
    }
    const ushort code = ch.unicode();
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) {
        return E_ENGLISH;
    }
    // Chinese characters outside this range, and the halves of surrogate pairs, fall through to
    // E_NON_NORMAL.
    if (code >= 0x4E00 && code <= 0x9FA5) {
        return E_CHINESE;
    }
    return E_NON_NORMAL;
}

bool CompareByname(const std::string& s1, const std::string& s2)
{
    if (s1 == s2) {
        return false;
    }
    return CompareNamesAsText(QString::fromUtf8(s1.data(), static_cast<int>(s1.size())),
                              QString::fromUtf8(s2.data(), static_cast<int>(s2.size())));
}

bool CompareNamesAsText(const QString& t1, const QString& t2)
{
    const int common = std::min(t1.size(), t2.size());
    for (int i = 0; i < common; ++i) {
        QChar c1 = t1.at(i);
        QChar c2 = t2.at(i);
        if (c1 == c2) {
            continue;
        }
        const CHARTYPE l1 = SetCharLevel(c1);
        const CHARTYPE l2 = SetCharLevel(c2);
        if (!isLetterClass(l1) || !isLetterClass(l2)) {
            if (l1 != l2) {
                // The higher class sorts first, so the order depends on the numeric values of the
                // CHARTYPE enumerators.
                return l1 > l2;
            }
            // Digits are compared one by one, not as numbers: "10" sorts before "2" because '1' is
            // below '2'.
            return c1.unicode() < c2.unicode();
        }
        // A Chinese character stands for the first letter of its reading.
        if (l1 == E_CHINESE) {
            c1 = CNameOrder::firstLetter(QString(c1)).at(0);
        }
        if (l2 == E_CHINESE) {
            c2 = CNameOrder::firstLetter(QString(c2)).at(0);
        }
        c1 = c1.toLower();
        c2 = c2.toLower();
        if (c1 != c2) {
            return c1.unicode() < c2.unicode();
        }
        // Units of one class with the same letter, such as 'a' and 'A', decide nothing here, and
        // the next unit is compared. "A" and "a" are therefore equal in this order, though their
        // text differs.
        if (l1 != l2) {
            return l1 > l2; // the Latin letter first
        }
    }
    return t1.size() < t2.size();
}

CNameOrder& CNameOrder::instance()
{
    // Never destroyed: sorts may run on other threads until the process ends.
    static CNameOrder* const order = new CNameOrder();
    return *order;
}

void CNameOrder::loadReadings()
{
    CNameOrder& order = instance();
    // A failed open counts as the one call too, so the file is not tried again.
    std::call_once(order.m_once, [&order] { order.readTable(); });
}

void CNameOrder::readTable()
{
    m_readings.clear();
    QFile file(kReadingsResource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug("File: '%s' open failed!", qPrintable(kReadingsResource));
        // The table stays empty, and Chinese characters then sort by their own codes.
        return;
    }
    const QString content = QString::fromUtf8(file.readAll());
    const QVector<QStringRef> lines = content.splitRef(QLatin1Char('\n'));
    m_readings.reserve(lines.size());
    for (const QStringRef& line : lines) {
        // "U+4E00: yī,yí,yì  # 一"
        const int hash = line.lastIndexOf(QLatin1Char('#'));
        const QString key = line.mid(hash + 1).trimmed().toString();
        if (key.isEmpty()) {
            continue;
        }
        const int colon = line.lastIndexOf(QLatin1Char(':'));
        const int end = line.indexOf(QLatin1Char('#'), colon + 1);
        const QString readings = line.mid(colon + 1, end < 0 ? -1 : end - colon - 1).trimmed().toString();
        // The sample line gives the key "一" and the list yī, yí, yì, of which only the first is
        // used. A later line with the same key replaces the earlier one.
        m_readings.insert(key, readings.split(QLatin1Char(','))); // empty pieces kept
    }
}

QString CNameOrder::firstLetter(const QString& hanzi)
{
    loadReadings();
    const CNameOrder& order = instance();
    const auto it = order.m_readings.constFind(hanzi);
    if (it == order.m_readings.constEnd() || it->isEmpty() || it->first().isEmpty()) {
        return hanzi; // sorts by its own code, after every letter
    }
    const QChar first = it->first().at(0);
    // Pinyin starts no syllable with i, u or ü, so those vowels need no list here.
    static const QString a = QStringLiteral("āáǎà");
    static const QString o = QStringLiteral("ōóǒò");
    static const QString e = QStringLiteral("ēéěè");
    if (a.contains(first)) {
        return QStringLiteral("a");
    }
    if (o.contains(first)) {
        return QStringLiteral("o");
    }
    if (e.contains(first)) {
        return QStringLiteral("e");
    }
    return QString(first);
}
