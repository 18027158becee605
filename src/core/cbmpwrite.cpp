/*
 * Turns a tagImage or a QImage into the bytes of a BMP file and can save them. SetImageData checks
 * and stores the picture, WriteToBuffer converts a copy of it and puts the headers in front, and
 * Write saves that result, so a picture must be set first. qImg2BmpBuffer sets and converts in one
 * call, and so replaces the picture the writer held.
 */
#include "core/cbmpwrite.h"

#include "core/cfilesaver.h"

#include <QtEndian>

#include <cstring>
#include <utility>

namespace {

// The caller must make sure that offset + sizeof(T) lies within the bytes; nothing is grown here.
template<class T>
void writeLe(QByteArray& bytes, int offset, T value)
{
    qToLittleEndian<T>(value, reinterpret_cast<uchar*>(bytes.data()) + offset);
}

} // namespace

bool writer::SetImageData(const tagImage& image)
{
    if (image.width < 1 || image.height < 1 || image.pBuffer.isEmpty())
        return false;
    if (image.width > bmp::kMaxSidePixels || image.height > bmp::kMaxSidePixels)
        return false;
    // Formats without pixel bytes are kept as given; ConvertBmpFormat refuses them.
    const int pixelBytes = bmp::bytesPerPixel(image.format);
    // An IMAGE_RGB picture 5 wide and 2 high needs 16 * 2 = 32 bytes. For a format without pixel
    // bytes the stated iBufSize is taken as the need.
    const qint64 needed = pixelBytes > 0 ? bmp::rowBytes(image.width, pixelBytes) * image.height
                                         : qint64(image.iBufSize);
    if (qint64(image.iBufSize) < needed || qint64(image.pBuffer.size()) < needed)
        return false;
    m_Image = image;
    // Surplus bytes are cut off, so that iBufSize and the buffer's length agree.
    m_Image.iBufSize = quint32(needed);
    m_Image.pBuffer = image.pBuffer.left(int(needed));
    return true;
}

// Works in place and leaves `format` unchanged, although R and B have changed places afterwards. A
// second call on the same image would undo the first.
bool BmpWriter::ConvertBmpFormat(tagImage& image)
{
    const int pixelBytes = bmp::bytesPerPixel(image.format);
    if (image.pBuffer.isEmpty() || image.width < 1 || image.height < 1 || pixelBytes == 0)
        return false;
    const qint64 rowSize = bmp::rowBytes(image.width, pixelBytes);
    if (qint64(image.pBuffer.size()) < rowSize * image.height)
        return false;
    uchar* pixels = reinterpret_cast<uchar*>(image.pBuffer.data());
    // IMAGE_BGR and IMAGE_BGRA already have the file's byte order and need only the flip below.
    if (image.format == IMAGE_RGB || image.format == IMAGE_RGBA) {
        for (qint64 row = 0; row < image.height; ++row) {
            uchar* line = pixels + row * rowSize;
            for (qint64 x = 0; x < image.width; ++x)
                std::swap(line[x * pixelBytes], line[x * pixelBytes + 2]);
        }
    }
    // Done for every format: WriteToBuffer writes a positive biHeight, which tells readers that
    // the bottom row comes first.
    QByteArray line(int(rowSize), Qt::Uninitialized);
    for (qint64 top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        uchar* a = pixels + top * rowSize;
        uchar* b = pixels + bottom * rowSize;
        memcpy(line.data(), a, size_t(rowSize));
        memcpy(a, b, size_t(rowSize));
        memcpy(b, line.constData(), size_t(rowSize));
    }
    return true;
}

QByteArray BmpWriter::WriteToBuffer(quint32& length)
{
    // Converted on a copy: the writer's own image stays as given.
    tagImage image = m_Image;
    if (!ConvertBmpFormat(image))
        return QByteArray();
    const int pixelBytes = bmp::bytesPerPixel(image.format);
    const quint32 pixelSize = quint32(bmp::rowBytes(image.width, pixelBytes) * image.height);
    // An IMAGE_RGB picture of 2 by 2 has rows of 6 bytes padded to 8, so 16 bytes of pixels, and
    // 58 + 16 = 74 in total.
    const quint32 total = quint32(bmp::kWrittenHeadersBytes) + pixelSize;

    // Zero-filled, so the fields not written below hold 0; for biCompression that means
    // uncompressed.
    QByteArray bytes(int(bmp::kWrittenHeadersBytes), '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    writeLe<quint32>(bytes, 2, total);                            // bfSize
    writeLe<quint32>(bytes, 10, quint32(bmp::kWrittenHeadersBytes)); // bfOffBits
    writeLe<quint32>(bytes, 14, quint32(bmp::kInfoHeaderBytes));   // biSize
    writeLe<qint32>(bytes, 18, image.width);
    writeLe<qint32>(bytes, 22, image.height);
    writeLe<quint16>(bytes, 26, 1);                                // biPlane
    writeLe<quint16>(bytes, 28, quint16(pixelBytes * 8));          // biBitCount
    writeLe<quint32>(bytes, 34, pixelSize);                        // biSizeImage
    bytes.append(image.pBuffer.constData(), int(pixelSize));
    // Set only on success; an empty result leaves the caller's `length` as it was.
    length = total;
    return bytes;
}

bool BmpWriter::Write(const QString& path)
{
    if (path.isEmpty())
        return false;
    quint32 length = 0;
    const QByteArray bytes = WriteToBuffer(length);
    // Empty when no picture was set or when its format has no pixel bytes.
    if (bytes.isEmpty())
        return false;
    // Written whole or not at all: a failed write leaves the old file as it was.
    return CFileSaver::save(path, bytes);
}

QByteArray BmpWriter::qImg2BmpBuffer(const QImage& image, quint32& length)
{
    if (image.isNull())
        return QByteArray();
    // RGBA8888 holds R, G, B, A in this byte order on every machine, which is
    // what IMAGE_RGBA means; the 32-bit ARGB formats hold B first in memory.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    tagImage data;
    data.format = IMAGE_RGBA;
    data.width = rgba.width();
    data.height = rgba.height();
    // Four bytes per pixel always make a multiple of 4, so a row has no padding: width 5 gives 20
    // bytes.
    const int rowSize = int(bmp::rowBytes(rgba.width(), 4));
    data.pBuffer.reserve(rowSize * rgba.height());
    for (int y = 0; y < rgba.height(); ++y)
        data.pBuffer.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rowSize);
    data.iBufSize = quint32(data.pBuffer.size());
    if (!SetImageData(data))
        return QByteArray();
    return WriteToBuffer(length);
}
