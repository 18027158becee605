// Picture files and pictures from the manager are checked before they are
// trusted: byte size before reading, format by content, header size before
// decoding; thumbnails are decoded straight at their bound.

#include "core/genmd5.h"
#include "core/picturefile.h"
#include "utils.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Draws a plain picture of the given size and returns it as file bytes in the given format, so the
// tests need no picture files of their own.
QByteArray encoded(const QSize& size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; filling it makes the encoded bytes repeatable.
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class tst_PictureFile : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void loadChecksSizeFirst();
    void managerPicturesChecked();
};

void tst_PictureFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QSize>("thumbnail"); // within 160 x 90
    // 1920 x 1080 has the shape of the 160 x 90 bound, so both sides reach it.
    QTest::newRow("png") << encoded(QSize(1920, 1080), "PNG") << int(PictureFile::e_ok) << QSize(160, 90);
    // Width sets the scale: 400 to 160 is 0.4, so 100 becomes 40.
    QTest::newRow("jpeg") << encoded(QSize(400, 100), "JPG") << int(PictureFile::e_ok) << QSize(160, 40);
    // A picture already inside the bound is not enlarged.
    QTest::newRow("bmp, small stays") << encoded(QSize(64, 48), "BMP") << int(PictureFile::e_ok) << QSize(64, 48);
    // 8192 is the last allowed side. Scaling to 160 would leave a height of about 0.02, which is
    // held at 1 so that the thumbnail isn't empty.
    QTest::newRow("8192 wide") << encoded(QSize(8192, 1), "PNG") << int(PictureFile::e_ok) << QSize(160, 1);
    QTest::newRow("8193 wide") << encoded(QSize(8193, 1), "PNG") << int(PictureFile::e_too_wide) << QSize(0, 0);
    QTest::newRow("8193 high") << encoded(QSize(1, 8193), "PNG") << int(PictureFile::e_too_wide) << QSize(0, 0);
    // Qt itself can read PPM, so this row shows that the accepted formats are a narrower list than
    // Qt's.
    QTest::newRow("other format") << encoded(QSize(10, 10), "PPM") << int(PictureFile::e_unreadable) << QSize(0, 0);
    QTest::newRow("text") << QByteArray("not a picture") << int(PictureFile::e_unreadable) << QSize(0, 0);
    // The first 33 bytes of a PNG are its signature and header, so the size can still be read and
    // it is the pixel data that fails.
    QTest::newRow("truncated png") << encoded(QSize(300, 300), "PNG").left(60) << int(PictureFile::e_unreadable)
                                   << QSize(0, 0);
}

void tst_PictureFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QSize, thumbnail);
    PictureFile::Status got = PictureFile::e_ok;
    const QImage image = PictureFile::decode(bytes, QSize(160, 90), &got);
    QCOMPARE(int(got), status);
    // A null QImage has size 0 x 0, which is what the refused rows expect.
    QCOMPARE(image.size(), thumbnail);
}

void tst_PictureFile::loadChecksSizeFirst()
{
    QTemporaryDir dir;
    // Two dots show that only the last suffix is removed from the name.
    const QString path = dir.filePath("x.y.png");
    const QByteArray bytes = encoded(QSize(320, 180), "PNG");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk; load() opens the file by its path.
    file.close();
    // The limit is inclusive: a file of exactly that many bytes is taken, and one byte less in the
    // later call refuses it.
    const PictureFile taken = PictureFile::load(path, bytes.size(), QSize(160, 90));
    QVERIFY(taken.ok());
    QCOMPARE(taken.name, std::string("x.y"));
    // size is that of the full picture, not of the thumbnail.
    QCOMPARE(taken.size, QSize(320, 180));
    QCOMPARE(taken.md5, genMD5(bytes));
    QCOMPARE(taken.base64, bytes.toBase64());
    QCOMPARE(taken.thumbnail.size(), QSize(160, 90));
    const PictureFile refused = PictureFile::load(path, bytes.size() - 1);
    QCOMPARE(int(refused.status), int(PictureFile::e_too_big));
    QVERIFY(refused.bytes.isEmpty());
    QCOMPARE(int(PictureFile::load(dir.filePath("missing.png"), 100).status), int(PictureFile::e_unreadable));
}

// What the manager sends goes through the same checks.
void tst_PictureFile::managerPicturesChecked()
{
    // The width is one over the limit, so the side check applies here as well as in decode().
    QVERIFY(base64ToImage(encoded(QSize(8193, 2), "PNG").toBase64().toStdString()).isNull());
    QCOMPARE(base64ToImage(encoded(QSize(30, 20), "PNG").toBase64().toStdString()).size(), QSize(30, 20));
    QVERIFY(base64ToImage("%%%").isNull());
}

QTEST_MAIN(tst_PictureFile)
#include "tst_picturefile.moc"
