// The one name order of every sorted list, and the byte limit of names in
// the local 8-bit code page.

#include <QtTest>

#include <algorithm>

#include "core/cconfig.h"
#include "core/cnameorder.h"
#include "utils.h"

// Pins down, mostly through tables of cases, how names are compared, how single characters are
// classed and how text is measured and cut by bytes. Qt Test runs initTestCase once before the
// other slots, then calls each slot ending in _data to fill rows for the slot of the same base
// name, which runs once per row. The pinyin table is loaded in that first step on the shared
// CConfig instance, the same one the reading checks query.
class tst_nameorder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readings();
    void order_data();
    void order();
    void sortsWholeList();
    void charClass_data();
    void charClass();
    void localBytes_data();
    void localBytes();
};

// toStdString always encodes as UTF-8, so CompareByname gets UTF-8 bytes here, whatever the local
// code page is.
static std::string u8(const QString& s)
{
    return s.toStdString();
}

void tst_nameorder::initTestCase()
{
    CConfig::getInstance()->LoadPinyinTable();
}

void tst_nameorder::readings()
{
    CConfig* config = CConfig::getInstance();
    // The expected letter carries no tone mark: ān and ài both give a plain "a", which is why
    // these two characters tie in the order rows below.
    QCOMPARE(config->GetPinYinFirstLetter(QStringLiteral("安")), QStringLiteral("a")); // ān
    QCOMPARE(config->GetPinYinFirstLetter(QStringLiteral("爱")), QStringLiteral("a")); // ài
    QCOMPARE(config->GetPinYinFirstLetter(QStringLiteral("北")), QStringLiteral("b")); // běi
    QCOMPARE(config->GetPinYinFirstLetter(QStringLiteral("鹅")), QStringLiteral("e")); // é
    QCOMPARE(config->GetPinYinFirstLetter(QStringLiteral("欧")), QStringLiteral("o")); // ōu
    // U+5159 has no reading: the character stands for itself.
    QCOMPARE(config->GetPinYinFirstLetter(QString(QChar(0x5159))), QString(QChar(0x5159)));
}

void tst_nameorder::order_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected"); // -1: a first, 1: b first, 0: equivalent

    // U+5159 lies inside the 4E00 to 9FA5 block, so it ranks with Chinese, yet it has no letter to
    // sort under. The rows below place it after z and before the other characters.
    const QString noReading(QChar(0x5159));
    QTest::newRow("digit before letter") << "9x" << "ax" << -1;
    QTest::newRow("letter before other") << "A" << "_" << -1;
    QTest::newRow("digit before Chinese") << "1" << "中" << -1;
    QTest::newRow("Chinese before other") << "中" << "-" << -1;
    // Digits compare one character at a time, not as numbers: '2' is greater than '1', so "10"
    // comes first.
    QTest::newRow("digits by code") << "2" << "10" << 1;
    QTest::newRow("full-width digit is a digit") << "１" << "a" << -1;
    QTest::newRow("full-width after ASCII digit") << "2" << "１" << -1;
    QTest::newRow("case-insensitive equal") << "abc" << "ABC" << 0;
    QTest::newRow("case-insensitive order") << "a" << "B" << -1;
    QTest::newRow("prefix first") << "ab" << "abc" << -1;
    QTest::newRow("empty first") << "" << "a" << -1;
    QTest::newRow("identical") << "同名" << "同名" << 0;
    QTest::newRow("Latin first on a tie") << "b" << "北" << -1;
    QTest::newRow("Chinese by reading") << "北" << "c" << -1;
    QTest::newRow("an among a") << "安" << "b" << -1;
    QTest::newRow("ai among a") << "爱" << "b" << -1;
    QTest::newRow("a before an") << "a" << "安" << -1;
    QTest::newRow("same letter Chinese equivalent") << "安" << "爱" << 0;
    QTest::newRow("Chinese names by letters") << "中文" << "zw" << 1;
    QTest::newRow("Chinese against mixed") << "北京" << "bj" << 1;
    QTest::newRow("no reading after z") << "z" << noReading << -1;
    QTest::newRow("no reading before other") << noReading << "_" << -1;
    QTest::newRow("others by code") << "-" << "_" << -1;
    QTest::newRow("accented letter is other") << "z" << "é" << -1;
    QTest::newRow("differs late") << "Room 2" << "room 10" << 1;
}

// The comparator is a strict "comes before" test, so equivalent names (expected 0) must give false
// both ways round. Checking both directions tells a tie from a reversed order, which one call
// could not.
void tst_nameorder::order()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    const bool ab = CompareByname(u8(a), u8(b));
    const bool ba = CompareByname(u8(b), u8(a));
    QCOMPARE(ab, expected < 0);
    QCOMPARE(ba, expected > 0);
    // Names already read as text sort the same.
    QCOMPARE(CompareNamesAsText(a, b), ab);
    QCOMPARE(CompareNamesAsText(b, a), ba);
}

void tst_nameorder::sortsWholeList()
{
    std::vector<std::string> names = {"_x", "爱", "b", "Zed", "安", "10", "北", "１", "a", "c",
                                      u8(QString(QChar(0x5159))), "ab", "2"};
    // 爱 and 安 are equivalent, so only a stable sort guarantees that they keep their input order, 爱
    // first. With std::sort the expected list would not be certain.
    std::stable_sort(names.begin(), names.end(), CompareByname);
    // "ab" precedes "爱" because the tie on the letter a is settled at that character, Latin first,
    // before length counts. Were it left to the end, 爱 would read as "a" and come first as a
    // prefix.
    const std::vector<std::string> expected = {"10", "2", "１", "a", "ab", "爱", "安", "b", "北", "c", "Zed",
                                               u8(QString(QChar(0x5159))), "_x"};
    QCOMPARE(names, expected);
}

void tst_nameorder::charClass_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("level");
    QTest::newRow("0") << int('0') << int(E_NUMBER);
    QTest::newRow("full-width 9") << 0xFF19 << int(E_NUMBER);
    QTest::newRow("Z") << int('Z') << int(E_ENGLISH);
    QTest::newRow("a") << int('a') << int(E_ENGLISH);
    QTest::newRow("first Chinese") << 0x4E00 << int(E_CHINESE);
    QTest::newRow("last Chinese") << 0x9FA5 << int(E_CHINESE);
    QTest::newRow("after block") << 0x9FA6 << int(E_NON_NORMAL);
    QTest::newRow("blank") << int(' ') << int(E_NON_NORMAL);
    QTest::newRow("accented") << 0x00E9 << int(E_NON_NORMAL);
    // QChar holds one UTF-16 unit, so a character beyond U+FFFF arrives as two surrogates, and a
    // lone one such as 0xD840 ranks with the others.
    QTest::newRow("surrogate") << 0xD840 << int(E_NON_NORMAL);
}

void tst_nameorder::charClass()
{
    QFETCH(int, code);
    QFETCH(int, level);
    QCOMPARE(int(SetCharLevel(QChar(code))), level);
}

void tst_nameorder::localBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("cut");

    QTest::newRow("Latin fits") << "abc" << 16 << 3 << "abc";
    QTest::newRow("mixed") << "中文abc" << 16 << 7 << "中文abc";
    // Expected lengths count two bytes per Chinese character: nine take 18, and eight fill the
    // limit of 16 exactly. An encoding with three bytes each, such as UTF-8, would not match these
    // rows.
    QTest::newRow("nine Chinese into 16") << "一二三四五六七八九" << 16 << 18 << "一二三四五六七八";
    // One Latin byte plus eight pairs make 17. Seven pairs end at byte 15, and the one byte left
    // cannot hold half a character, so the cut stays below the limit.
    QTest::newRow("never mid-character") << "a一二三四五六七八" << 16 << 17 << "a一二三四五六七";
    QTest::newRow("exact fit") << "一二三四五六七八" << 16 << 16 << "一二三四五六七八";
    QTest::newRow("zero limit") << "abc" << 0 << 3 << "";
    QTest::newRow("empty") << "" << 16 << 0 << "";
}

void tst_nameorder::localBytes()
{
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(int, length);
    QFETCH(QString, cut);
    QCOMPARE(localByteLength(text), length);
    QCOMPARE(cutToLocalBytes(text, maxBytes), cut);
    // The bound is checked apart from the exact text, and std::max makes a negative limit count as
    // zero, should a row ever use one.
    QVERIFY(localByteLength(cutToLocalBytes(text, maxBytes)) <= std::max(0, maxBytes));
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_nameorder)
#include "tst_nameorder.moc"
