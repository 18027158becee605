// The bitmap codec: files it writes read back the same and show the right
// colours to an independent reader (QImage); files from disk are checked
// against their own length and sane bounds before any pixel is touched.
#include "core/cbmpread.h"
#include "core/cbmpwrite.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// A BMP file made by hand: headers as given, then `pixels`.
QByteArray bmpFile(qint32 width, qint32 height, quint16 bitCount, const QByteArray& pixels,
                   quint32 offBits = 54, quint32 infoSize = 40)
{
    // 14 bytes of file header and 40 of info header. Fields not set below stay 0, among them
    // compression, where 0 means plain pixels.
    QByteArray bytes(54, '\0');
    // Both helpers write at a byte offset in little-endian order, as the format demands, whatever
    // the byte order of the host.
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, reinterpret_cast<uchar*>(bytes.data()) + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, reinterpret_cast<uchar*>(bytes.data()) + at); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The sizes follow the pixels really passed in, so a caller that overrides offBits or infoSize
    // spoils only that one field.
    put32(2, quint32(54 + pixels.size()));
    put32(10, offBits);
    put32(14, infoSize);
    // The cast keeps the bit pattern, so a height of -2 is stored as 0xFFFFFFFE and read back as
    // negative, the format's mark for a top-down picture.
    put32(18, quint32(width));
    put32(22, quint32(height));
    put16(26, 1);
    put16(28, bitCount);
    put32(34, quint32(pixels.size()));
    return bytes + pixels;
}

QByteArray bytesOf(std::initializer_list<int> values)
{
    // Taking ints lets callers write values above 127, such as 0xA1, in braces without a narrowing
    // error; the cast to char keeps the low 8 bits.
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

class tst_bmp : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row, so a missing temporary
    // folder is reported here and not as a puzzling read failure later.
    void init() { QVERIFY(m_dir.isValid()); }

    void readsBottomUp24BitRowsAsRgbTopFirst();
    void readsTopDownFileWithoutReversingRows();
    void refusesWhatIsNotAWholeBitmap_data();
    void refusesWhatIsNotAWholeBitmap();
    void otherDepthsAreAcceptedWithoutPixels();
    void failedReadDropsThePreviousPicture();
    void roundTrip_data();
    void roundTrip();
    void writingTwiceGivesTheSameFile();
    void qImageBufferKeepsColoursInPlace();
    void writeReportsAFileThatCannotBeCreated();
    void writerRefusesBuffersShorterThanTheirRows();
    void damagedHeadersNeverReadOutsideTheFile();

private:
    // Writes the bytes to a file in the test folder and returns its path. Opening with WriteOnly
    // empties an existing file, so a name can be reused for each data row. The QFile is destroyed
    // on return, which flushes the data before a reader opens the path. The empty path returned on
    // failure is one that BmpReader::Read refuses.
    QString save(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // Deletes the folder and its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Pixels are stored B, G, R with the bottom row first, and must come out R, G, B with the top row
// first: the file's 1, 2, 3 becomes 3, 2, 1 at the start of the second row.
void tst_bmp::readsBottomUp24BitRowsAsRgbTopFirst()
{
    // 3 x 2, 24 bits: rows of 9 pixel bytes and 3 padding bytes, bottom row first.
    const QByteArray bottom = bytesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 0xA1, 0xA2, 0xA3});
    // The padding bytes are non-zero and differ per row, so the expected buffer shows that padding
    // moves with its row and is not swapped like a pixel.
    const QByteArray top = bytesOf({11, 12, 13, 14, 15, 16, 17, 18, 19, 0xB1, 0xB2, 0xB3});
    const QString path = save("a.bmp", bmpFile(3, 2, 24, bottom + top));

    BmpReader reader;
    QVERIFY(reader.Read(path));
    tagImage image;
    QVERIFY(reader.CloneImage(image));
    QCOMPARE(image.format, int(IMAGE_RGB));
    QCOMPARE(image.width, 3);
    QCOMPARE(image.height, 2);
    // 3 pixels take 9 bytes, rounded up to a multiple of 4 gives 12, times 2 rows.
    QCOMPARE(image.iBufSize, 24u);
    QCOMPARE(image.pBuffer, bytesOf({13, 12, 11, 16, 15, 14, 19, 18, 17, 0xB1, 0xB2, 0xB3,
                                     3, 2, 1, 6, 5, 4, 9, 8, 7, 0xA1, 0xA2, 0xA3}));

    ImageReader imageReader;
    tagImage viaFacade;
    QVERIFY(imageReader.ReadImageFile(path, FILE_TYPE_BMP, viaFacade));
    QCOMPARE(viaFacade.pBuffer, image.pBuffer);
    // The type argument decides: the file that was just read as BMP is refused when asked for as
    // PNG.
    QVERIFY(!imageReader.ReadImageFile(path, FILE_TYPE_PNG, viaFacade));
}

void tst_bmp::readsTopDownFileWithoutReversingRows()
{
    const QByteArray first = bytesOf({1, 2, 3, 4, 5, 6, 7, 8});
    const QByteArray second = bytesOf({9, 10, 11, 12, 13, 14, 15, 16});
    BmpReader reader;
    // Height -2 says the top row is stored first. At 32 bits a row is 2 x 4 = 8 bytes, so there is
    // no padding, and the fourth byte of a pixel keeps its place while the first and third change
    // over.
    QVERIFY(reader.Read(save("down.bmp", bmpFile(2, -2, 32, first + second))));
    tagImage image;
    QVERIFY(reader.CloneImage(image));
    // The sign is used up while reading; the image reports a positive height.
    QCOMPARE(image.height, 2);
    QCOMPARE(image.pBuffer, bytesOf({3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));
}

void tst_bmp::refusesWhatIsNotAWholeBitmap_data()
{
    QTest::addColumn<QByteArray>("file");
    // Exactly the two 12-byte rows that a 3 x 2 picture at 24 bits needs, so cases that keep this
    // size fail only through the one thing they change.
    const QByteArray rows(12 * 2, '\x7f');
    QByteArray notBm = bmpFile(3, 2, 24, rows);
    notBm[0] = 'P';
    QTest::newRow("not BM") << notBm;
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("shorter than its headers") << bmpFile(3, 2, 24, rows).left(40);
    // 20 of the 24 pixel bytes are left.
    QTest::newRow("pixels cut short") << bmpFile(3, 2, 24, rows).left(54 + 20);
    QTest::newRow("width 0") << bmpFile(0, 2, 24, rows);
    QTest::newRow("height 0") << bmpFile(3, 0, 24, rows);
    QTest::newRow("negative width") << bmpFile(-3, 2, 24, rows);
    QTest::newRow("width beyond 16384") << bmpFile(16385, 1, 24, rows);
    QTest::newRow("height beyond 16384") << bmpFile(1, -16385, 32, rows);
    // -2147483648 has no positive counterpart in 32 bits, so its sign cannot simply be dropped
    // before the height is checked.
    QTest::newRow("most negative height") << bmpFile(1, std::numeric_limits<qint32>::min(), 32, rows);
    QTest::newRow("sides whose product overflows 32 bits") << bmpFile(16384, 16384, 32, rows);
    QTest::newRow("pixels inside the headers") << bmpFile(3, 2, 24, rows, 10);
    // In 32 bits 0xFFFFFFF0 + 24 wraps round to 8, which would look like a position inside the
    // file; the end of the pixels has to be worked out in a wider type.
    QTest::newRow("pixels beyond the end") << bmpFile(3, 2, 24, rows, 0xFFFFFFF0u);
    QTest::newRow("info header cut") << bmpFile(3, 2, 24, rows, 54, 12);
}

void tst_bmp::refusesWhatIsNotAWholeBitmap()
{
    QFETCH(QByteArray, file);
    BmpReader reader;
    QVERIFY(!reader.Read(save("bad.bmp", file)));
    tagImage image;
    // A refusal must also leave the reader without an image to hand out.
    QVERIFY(!reader.CloneImage(image));
}

void tst_bmp::otherDepthsAreAcceptedWithoutPixels()
{
    BmpReader reader;
    // Two 16-bit pixels make a 4-byte row, so 8 bytes are a whole picture and Read succeeds.
    // CloneImage still fails, which means callers have to check both results.
    QVERIFY(reader.Read(save("16.bmp", bmpFile(2, 2, 16, QByteArray(8, '\0')))));
    tagImage image;
    QVERIFY(!reader.CloneImage(image));
    QVERIFY(!reader.Read(QString()));
    QVERIFY(!reader.Read(m_dir.filePath("missing.bmp")));
}

void tst_bmp::failedReadDropsThePreviousPicture()
{
    BmpReader reader;
    QVERIFY(reader.Read(save("ok.bmp", bmpFile(1, 1, 32, QByteArray(4, '\1')))));
    // The header asks for 4 x 4 x 4 = 64 bytes and 4 are there. The 1 x 1 picture read just before
    // must not survive this failure.
    QVERIFY(!reader.Read(save("cut.bmp", bmpFile(4, 4, 32, QByteArray(4, '\1')))));
    tagImage image;
    QVERIFY(!reader.CloneImage(image));
}

void tst_bmp::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    // 5 pixels take 15 bytes, so each row gets 1 byte of padding.
    QTest::newRow("24 bits, rows padded") << int(IMAGE_RGB) << 5;
    QTest::newRow("32 bits") << int(IMAGE_RGBA) << 3;
    QTest::newRow("24 bits, B first in memory") << int(IMAGE_BGR) << 2;
}

void tst_bmp::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, width);
    const int height = 3;
    const int pixelBytes = bmp::bytesPerPixel(format);
    const int rowSize = int(bmp::rowBytes(width, pixelBytes));
    tagImage image;
    image.format = format;
    image.width = width;
    image.height = height;
    // 7 and 256 share no factor, so the pattern repeats only after 256 bytes. The largest case
    // here has 48, so each byte is unique and a misplaced one is caught.
    for (int i = 0; i < rowSize * height; ++i)
        image.pBuffer.append(char(i * 7 + 1));
    image.iBufSize = quint32(image.pBuffer.size());

    BmpWriter writer;
    QVERIFY(writer.SetImageData(image));
    const QString path = m_dir.filePath("round.bmp");
    QVERIFY(writer.Write(path));
    // The writer puts its pixels at offset 58, not at the 54 used by bmpFile above.
    QCOMPARE(QFileInfo(path).size(), qint64(58 + rowSize * height));

    BmpReader reader;
    QVERIFY(reader.Read(path));
    tagImage back;
    QVERIFY(reader.CloneImage(back));
    QCOMPARE(back.width, width);
    QCOMPARE(back.height, height);
    // The reader always yields R first; a B-first image comes back swapped.
    QByteArray expected = image.pBuffer;
    if (format == IMAGE_BGR || format == IMAGE_BGRA) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Rows are stepped by rowSize, padding included, and pixels by pixelBytes;
                // swapping the first and third byte turns B, G, R into R, G, B.
                char* pixel = expected.data() + y * rowSize + x * pixelBytes;
                std::swap(pixel[0], pixel[2]);
            }
    }
    // Padding is not part of the picture.
    for (int y = 0; y < height; ++y) {
        QCOMPARE(back.pBuffer.mid(y * rowSize, width * pixelBytes), expected.mid(y * rowSize, width * pixelBytes));
    }
}

void tst_bmp::writingTwiceGivesTheSameFile()
{
    tagImage image;
    image.format = IMAGE_RGB;
    image.width = 2;
    image.height = 2;
    // Each row is 6 pixel bytes and 2 of padding.
    image.pBuffer = bytesOf({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    image.iBufSize = 16;
    BmpWriter writer;
    QVERIFY(writer.SetImageData(image));
    quint32 first = 0;
    quint32 second = 0;
    // Writing must not alter the image the writer holds. If it swapped colours or rows in place,
    // the second result would differ from the first.
    const QByteArray a = writer.WriteToBuffer(first);
    const QByteArray b = writer.WriteToBuffer(second);
    // 58 bytes before the pixels plus 2 rows of 8.
    QCOMPARE(first, 74u);
    QCOMPARE(a, b);
    QVERIFY(writer.Write(m_dir.filePath("1.bmp")));
    QVERIFY(writer.Write(m_dir.filePath("2.bmp")));
    QFile f1(m_dir.filePath("1.bmp"));
    QFile f2(m_dir.filePath("2.bmp"));
    QVERIFY(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
    QCOMPARE(f1.readAll(), a);
    QCOMPARE(f2.readAll(), a);
}

void tst_bmp::qImageBufferKeepsColoursInPlace()
{
    // The corners have different colours, so a picture flipped either way, or with red and blue
    // exchanged, cannot pass.
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 0, 0, 255));   // red, top left
    picture.setPixel(1, 0, qRgba(0, 255, 0, 255));   // green
    picture.setPixel(0, 1, qRgba(0, 0, 255, 255));   // blue, bottom left
    picture.setPixel(1, 1, qRgba(10, 20, 30, 40));
    // copy() makes a separate buffer, whereas plain assignment would share the pixels. The
    // comparison below can then show whether the writer changed the caller's picture.
    const QImage before = picture.copy();

    BmpWriter writer;
    quint32 length = 0;
    const QByteArray bytes = writer.qImg2BmpBuffer(picture, length);
    QCOMPARE(length, 74u);
    QCOMPARE(bytes.size(), 74);
    const uchar* raw = reinterpret_cast<const uchar*>(bytes.constData());
    // Offsets 10, 28 and 34 hold the start of the pixels, the bits per pixel and the size of the
    // pixel data, here 2 x 2 x 4 = 16.
    QCOMPARE(qFromLittleEndian<quint32>(raw + 10), 58u);
    QCOMPARE(qFromLittleEndian<quint16>(raw + 28), quint16(32));
    QCOMPARE(qFromLittleEndian<quint32>(raw + 34), 16u);
    // Bottom row first, each pixel B, G, R, A.
    QCOMPARE(bytes.mid(58, 4), bytesOf({255, 0, 0, 255}));  // blue
    // 58 + 8 is the start of the second stored row, which is the top row of the picture.
    QCOMPARE(bytes.mid(66, 4), bytesOf({0, 0, 255, 255}));  // red
    QCOMPARE(picture, before);

    // An independent reader sees the same colours.
    QImage decoded;
    QVERIFY(decoded.loadFromData(bytes, "BMP"));
    QCOMPARE(QColor(decoded.pixel(0, 0)).red(), 255);
    QCOMPARE(QColor(decoded.pixel(0, 1)).blue(), 255);
    QCOMPARE(QColor(decoded.pixel(1, 0)).green(), 255);
}

void tst_bmp::writeReportsAFileThatCannotBeCreated()
{
    tagImage image;
    image.format = IMAGE_RGBA;
    image.width = 1;
    image.height = 1;
    image.pBuffer = QByteArray(4, '\1');
    image.iBufSize = 4;
    BmpWriter writer;
    // Without a successful SetImageData there is nothing to write, even to a valid path.
    QVERIFY(!writer.Write(m_dir.filePath("none.bmp"))); // no image yet
    QVERIFY(writer.SetImageData(image));
    // Missing parent folders are not created; the write fails instead.
    QVERIFY(!writer.Write(m_dir.filePath("no/such/folder/x.bmp")));
    QVERIFY(!writer.Write(QString()));
}

void tst_bmp::writerRefusesBuffersShorterThanTheirRows()
{
    tagImage image;
    image.format = IMAGE_RGB;
    image.width = 3; // rows of 12 bytes
    image.height = 2;
    // 18 bytes would do for two rows of 9 without padding, but 12 x 2 = 24 are needed.
    image.pBuffer = QByteArray(18, '\1');
    image.iBufSize = 18;
    BmpWriter writer;
    QVERIFY(!writer.SetImageData(image));
    image.width = 0;
    QVERIFY(!writer.SetImageData(image));
    quint32 length = 99;
    // The refused images left nothing to write. The result is empty, and the caller's length keeps
    // its old value of 99.
    QVERIFY(writer.WriteToBuffer(length).isEmpty());
    QCOMPARE(length, 99u);
    image.width = 1;
    image.format = IMAGE_GREY;
    image.pBuffer = QByteArray(8, '\1');
    image.iBufSize = 8;
    // A grey image is accepted by SetImageData yet yields no file, so an empty buffer has to be
    // handled even after a successful set.
    QVERIFY(writer.SetImageData(image));
    QVERIFY(writer.WriteToBuffer(length).isEmpty());
}

void tst_bmp::damagedHeadersNeverReadOutsideTheFile()
{
    // Random damage to the headers of a valid file: every read either
    // refuses or yields exactly the pixels its own header describes.
    const QByteArray good = bmpFile(5, 3, 24, QByteArray(16 * 3, '\x11'));
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    QRandomGenerator random(20261212);
    BmpReader reader;
    for (int i = 0; i < 400; ++i) {
        QByteArray damaged = good;
        const int changes = 1 + int(random.bounded(4));
        for (int c = 0; c < changes; ++c)
            damaged[int(random.bounded(54))] = char(random.bounded(256));
        // About one round in four also cuts the file at a random length, possibly down to nothing.
        if (random.bounded(4) == 0)
            damaged.truncate(int(random.bounded(quint32(damaged.size()))));
        if (!reader.Read(save("damaged.bmp", damaged)))
            continue;
        tagImage image;
        if (reader.CloneImage(image)) {
            const qint64 rowSize = bmp::rowBytes(image.width, bmp::bytesPerPixel(image.format));
            // The row size is a qint64, so the product with the height cannot overflow 32 bits,
            // whatever the damaged header claims.
            QCOMPARE(qint64(image.pBuffer.size()), rowSize * image.height);
            // Pixels are copied from the file and not expanded, so the buffer can never be larger
            // than the file it came from.
            QVERIFY(image.pBuffer.size() <= damaged.size());
        }
    }
}

QTEST_MAIN(tst_bmp)
#include "tst_bmp.moc"
