// Shared helpers: IPv4 and mask checks, model names, signal icons, pictures
// and rectangles.

#include <QtTest>

#include <QBuffer>
#include <QPainter>

#include "core/appevent.h"
#include "globaldef.h"
#include "utils.h"

// Checks small free functions, mostly through Qt Test's paired slots: a slot ending in _data fills
// a table, and the slot of the same name without the suffix runs once per row. Columns are fetched
// by name, so the names and types in a pair must match exactly. No state is kept in the class, so
// slots can run alone or in another order. The icon and picture checks read from the Qt resource
// tree and build pixmaps, which need the GUI application object that QTEST_MAIN creates.
class tst_utils : public QObject
{
    Q_OBJECT
private slots:
    void validIp_data();
    void validIp();
    void ipToInt_data();
    void ipToInt();
    void subnetMask_data();
    void subnetMask();
    void nodeModelName_data();
    void nodeModelName();
    void signalIcons();
    void pictures();
    void rectangles();
    void firstDigit_data();
    void firstDigit();
    void eventRelay();
};

void tst_utils::validIp_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "192.168.1.10" << true;
    QTest::newRow("zeros") << "0.0.0.0" << true;
    QTest::newRow("top") << "255.255.255.255" << true;
    // Leading zeros are fine as long as a part has no more than three digits.
    QTest::newRow("leading zeros") << "010.001.000.099" << true;
    QTest::newRow("256") << "192.168.1.256" << false;
    QTest::newRow("three parts") << "192.168.1" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    // The length of a part counts as well as its value: 0004 equals 4 and is still refused.
    QTest::newRow("four digits") << "1.2.3.0004" << false;
    // Blanks at either end are not trimmed before the check.
    QTest::newRow("blank") << "1.2.3.4 " << false;
    QTest::newRow("leading blank") << " 1.2.3.4" << false;
    QTest::newRow("empty part") << "1..3.4" << false;
    QTest::newRow("letters") << "a.b.c.d" << false;
    // Number conversion alone would let this through, as QString::toInt reads "+1" as 1.
    QTest::newRow("sign") << "+1.2.3.4" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_utils::validIp()
{
    QFETCH(QString, ip);
    QFETCH(bool, valid);
    QCOMPARE(IsValidIP(ip), valid);
}

void tst_utils::ipToInt_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<uint>("value");
    // The first part lands in the highest byte: 127 is 0x7F, and the final 1 is the lowest byte.
    QTest::newRow("loopback") << "127.0.0.1" << 0x7F000001u;
    QTest::newRow("top") << "255.255.255.255" << 0xFFFFFFFFu;
    // Parts are decimal even with a leading zero. Read as octal, 010 would be 8 and the result
    // 0x0A080001.
    QTest::newRow("decimal 010") << "10.010.0.1" << 0x0A0A0001u;
    QTest::newRow("zero") << "0.0.0.0" << 0u;
}

void tst_utils::ipToInt()
{
    QFETCH(QString, ip);
    QFETCH(uint, value);
    QCOMPARE(IpToInt(ip.toStdString()), uint32_t(value));
}

void tst_utils::subnetMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("valid");
    QTest::newRow("/24") << "255.255.255.0" << true;
    QTest::newRow("/31") << "255.255.255.254" << true;
    QTest::newRow("/1") << "128.0.0.0" << true;
    // 240 is 11110000 in binary, so the ones run 8 + 8 + 4 = 20 bits.
    QTest::newRow("/20") << "255.255.240.0" << true;
    // All ones and all zeros have no gap, yet both are refused: a mask needs at least one network
    // bit and one host bit, so /1 and /31 are accepted.
    QTest::newRow("all ones") << "255.255.255.255" << false;
    QTest::newRow("all zeros") << "0.0.0.0" << false;
    QTest::newRow("hole") << "255.0.255.0" << false;
    QTest::newRow("low bit") << "0.0.0.1" << false;
    // 23 ones, 8 zeros and then a single one: the ones do not form one unbroken run from the top.
    QTest::newRow("one stray bit") << "255.255.254.1" << false;
    QTest::newRow("not a mask text") << "255.255.0" << false;
}

void tst_utils::subnetMask()
{
    QFETCH(QString, mask);
    QFETCH(bool, valid);
    QCOMPARE(CheckSubnetMask(mask.toStdString()), valid);
}

void tst_utils::nodeModelName_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("name");
    QTest::newRow("10") << 10 << "(KorvN1)";
    QTest::newRow("11") << 11 << "(KorvN2)";
    QTest::newRow("12") << 12 << "(KorvN3)";
    QTest::newRow("21") << 21 << "(KorvN1M)";
    QTest::newRow("41") << 41 << "(KorvN3M)";
    QTest::newRow("62") << 62 << "(KorvR4)";
    QTest::newRow("83") << 83 << "(KorvT2)";
    // Numbers outside the known set share one placeholder text, even when they sit right next to a
    // known model.
    QTest::newRow("13 unknown") << 13 << "(--)";
    QTest::newRow("negative") << -1 << "(--)";
}

void tst_utils::nodeModelName()
{
    QFETCH(int, model);
    QFETCH(QString, name);
    QCOMPARE(GetNodeModelName(model), name);
}

void tst_utils::signalIcons()
{
    const QString dir = ":/res/res/image/signal/";
    QCOMPARE(getSignalImageURL(0, 2), dir + "hdmi_online.svg");
    QCOMPARE(getSignalImageURL(1, 1), dir + "dp_offline.svg");
    QCOMPARE(getSignalImageURL(2, 0), dir + "dvi_poweroff.svg");
    // A status outside 0 to 2 falls back to the poweroff icon.
    QCOMPARE(getSignalImageURL(0, 7), dir + "hdmi_poweroff.svg");
    QCOMPARE(getSignalImageURL(3, 2), dir + "ipc_online.svg");
    // Kind 3 has no poweroff icon, so status 0 gives the offline one.
    QCOMPARE(getSignalImageURL(3, 0), dir + "ipc_offline.svg");
    QCOMPARE(getSignalImageURL(4, 2), QString());

    sSignalInfo signal;
    signal.signalType = 1;
    signal.status = 2;
    QCOMPARE(getSignalImageURL(signal), dir + "dp_online.svg");
    signal.signalType = 3; // a camera record gives no icon through this form
    QCOMPARE(getSignalImageURL(signal), QString());

    sIPCInfo camera;
    camera.isOnline = false;
    QCOMPARE(getIPCSignalImageURL(camera), dir + "ipc_offline.svg");
    camera.isOnline = true;
    QCOMPARE(getIPCSignalImageURL(camera), dir + "ipc_online.svg");
    // The integer form takes a status code, not a flag: 1 is offline here, as it is for the other
    // kinds.
    QCOMPARE(getIPCSignalImageURL(1), dir + "ipc_offline.svg");

    // Every icon the helpers can name is in the resources.
    for (int kind = 0; kind <= 3; ++kind) {
        for (int status = 0; status <= 2; ++status) {
            const QString path = getSignalImageURL(kind, status);
            QVERIFY2(QFile::exists(path), qPrintable(path));
        }
    }
}

void tst_utils::pictures()
{
    const QPixmap svg = getSvgPixmap(":/res/res/image/dialog/suc_dlg.svg");
    QCOMPARE(svg.size(), QSize(24, 24));
    QVERIFY(svg.toImage().hasAlphaChannel());
    QVERIFY(getSvgPixmap(":/no/such.svg").isNull());

    // The sides differ, so a swap of width and height would show. PNG is lossless, which lets the
    // colour be compared exactly further down.
    QImage source(7, 5, QImage::Format_ARGB32);
    source.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(source.save(&buffer, "PNG"));

    std::string text = png.toBase64().toStdString();
    QCOMPARE(base64ToImage(text).size(), QSize(7, 5));
    QCOMPARE(base64ToImage(text).pixelColor(3, 2), QColor(10, 200, 30));
    QCOMPARE(base64ToPixmap(text).size(), QSize(7, 5));

    // The text ends at a zero byte; what follows is ignored.
    std::string withZero = text;
    // The zero byte is pushed by itself because appending the literal "\0" with += would stop at
    // once and add nothing.
    withZero.push_back('\0');
    withZero += "garbage";
    QCOMPARE(base64ToImage(withZero).size(), QSize(7, 5));
    QVERIFY(base64ToImage("not a picture").isNull());
    QVERIFY(base64ToImage("").isNull());
}

void tst_utils::rectangles()
{
    // Four different values, so two mixed-up fields cannot go unnoticed.
    const sPosition p = rect2Pos(QRect(3, 4, 50, 60));
    QCOMPARE(p.x, 3);
    QCOMPARE(p.y, 4);
    QCOMPARE(p.w, 50);
    QCOMPARE(p.h, 60);
    const sPosition f = rectF2Pos(QRectF(1.6, 2.4, 10.2, 9.7));
    // The expected numbers come from Qt's own rounding: x = 1.6 becomes 2, where plain truncation
    // would give 1.
    const QRect expected = QRectF(1.6, 2.4, 10.2, 9.7).toRect();
    QCOMPARE(f.x, expected.x());
    QCOMPARE(f.y, expected.y());
    QCOMPARE(f.w, expected.width());
    QCOMPARE(f.h, expected.height());
}

void tst_utils::firstDigit_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("digit");
    QTest::newRow("0") << 0 << 0;
    // Zero and negative numbers give 0, a value no positive number can yield.
    QTest::newRow("negative") << -45 << 0;
    QTest::newRow("7") << 7 << 7;
    QTest::newRow("45") << 45 << 4;
    QTest::newRow("1000") << 1000 << 1;
    QTest::newRow("max") << 2147483647 << 2;
}

void tst_utils::firstDigit()
{
    QFETCH(int, input);
    QFETCH(int, digit);
    QCOMPARE(GlobalSpace::GetFirstValueFromInt(input), digit);
}

void tst_utils::eventRelay()
{
    QCOMPARE(AppEvent::getInstance(), AppEvent::getInstance());
    // The spy must exist before the signal is emitted. It watches the object from one getInstance
    // call while the emit goes through another, so a count of 1 also shows that both are the same
    // object.
    QSignalSpy spy(AppEvent::getInstance(), &AppEvent::SigClearScrnWndPaint);
    emit AppEvent::getInstance()->SigClearScrnWndPaint();
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(tst_utils)
#include "tst_utils.moc"
