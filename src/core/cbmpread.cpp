/*
 * Loads a BMP file whole, decodes its headers field by field and turns the pixel rows into the
 * codec's in-memory order. Read goes through GetImageStream and GetBmpHeader and then picks a
 * decoder by bit depth; the decoded picture rests in m_Image until CloneImage hands it out.
 * ImageReader does all of this in one call with a fresh BmpReader.
 */
#include "core/cbmpread.h"

#include <QFile>
#include <QtEndian>

#include <cstdlib>
#include <utility>

namespace {

// Reads from any offset, aligned or not. It checks no bounds: the caller must know that offset +
// sizeof(T) lies within the bytes.
template<class T>
T readLe(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<T>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

} // namespace

bool reader::GetImageStream(const QString& path, QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Checked before readAll, so an oversized file is not loaded first.
    if (file.size() > kMaxFileBytes)
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool reader::GetBmpHeader(const QByteArray& bytes, tagBmpFileHeader& fileHeader, tagBmpInfoHeader& infoHeader)
{
    // This one length check covers all the fixed offsets below: the headers take 2 + 12 + 40 = 54
    // bytes, and the last field, biClrImport, ends exactly there (14 + 36 + 4).
    if (bytes.size() < bmp::kHeadersBytes || bytes.at(0) != 'B' || bytes.at(1) != 'M')
        return false;
    int at = bmp::kTypeBytes;
    fileHeader.bfSize = readLe<quint32>(bytes, at);
    fileHeader.bfReserved1 = readLe<quint16>(bytes, at + 4);
    fileHeader.bfReserved2 = readLe<quint16>(bytes, at + 6);
    fileHeader.bfOffBits = readLe<quint32>(bytes, at + 8);
    at += bmp::kFileHeaderBytes;
    infoHeader.biSize = readLe<quint32>(bytes, at);
    infoHeader.biWidth = readLe<qint32>(bytes, at + 4);
    infoHeader.biHeight = readLe<qint32>(bytes, at + 8);
    infoHeader.biPlane = readLe<quint16>(bytes, at + 12);
    infoHeader.biBitCount = readLe<quint16>(bytes, at + 14);
    infoHeader.biCompression = readLe<quint32>(bytes, at + 16);
    infoHeader.biSizeImage = readLe<quint32>(bytes, at + 20);
    infoHeader.biXPelsPerMeter = readLe<qint32>(bytes, at + 24);
    infoHeader.biYPelsPerMeter = readLe<qint32>(bytes, at + 28);
    infoHeader.biClrUsed = readLe<quint32>(bytes, at + 32);
    infoHeader.biClrImport = readLe<quint32>(bytes, at + 36);
    return true;
}

bool BmpReader::Read(const QString& path)
{
    // A failed read must not leave the previous picture behind as if it were this one.
    m_Image = tagImage();
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    tagBmpFileHeader fileHeader;
    tagBmpInfoHeader infoHeader;
    if (!GetImageStream(path, bytes) || !GetBmpHeader(bytes, fileHeader, infoHeader))
        return false;
    switch (infoHeader.biBitCount) {
    case 24:
    case 32:
        return ReadMutiColorBuffer(bytes, fileHeader, infoHeader);
    case 8:
        return ReadGreyBuffer(bytes, fileHeader, infoHeader);
    default:
        return true; // a bitmap, but of a depth this codec holds no pixels of
    }
}

bool BmpReader::ReadMutiColorBuffer(const QByteArray& bytes, const tagBmpFileHeader& fileHeader,
                                    const tagBmpInfoHeader& infoHeader)
{
    // Read passes only 24 and 32, but the method is public, so the depth is checked here as well.
    const int pixelBytes = infoHeader.biBitCount == 24 ? 3 : infoHeader.biBitCount == 32 ? 4 : 0;
    if (pixelBytes == 0)
        return false;
    // The info header must be whole and the pixels may not start inside the headers.
    if (infoHeader.biSize < quint32(bmp::kInfoHeaderBytes) || fileHeader.bfOffBits < quint32(bmp::kHeadersBytes))
        return false;
    const qint64 width = infoHeader.biWidth;
    // A negative height marks rows stored top first; its size is the absolute value.
    const qint64 height = std::llabs(qint64(infoHeader.biHeight));
    // The height was widened to 64 bits before its absolute value was taken, so even the smallest
    // 32-bit number has one, and it is refused here as too large.
    if (width < 1 || width > bmp::kMaxSidePixels || height < 1 || height > bmp::kMaxSidePixels)
        return false;
    const qint64 rowSize = bmp::rowBytes(width, pixelBytes);
    // At most 16384 * 4 * 16384 = 2^30 bytes, so the casts to quint32 and int below lose nothing.
    // A 24-bit picture 5 wide and 2 high has rows of 15 bytes padded to 16, hence 32 bytes.
    const qint64 pixelSize = rowSize * height;
    // Summed in 64 bits because bfOffBits may be near the 32-bit limit. Once this holds, the
    // offset lies within the array and fits an int too.
    if (qint64(fileHeader.bfOffBits) + pixelSize > qint64(bytes.size()))
        return false;

    tagImage image;
    image.format = pixelBytes == 3 ? IMAGE_RGB : IMAGE_RGBA;
    image.width = int(width);
    image.height = int(height);
    image.iBufSize = quint32(pixelSize);
    image.pBuffer = bytes.mid(int(fileHeader.bfOffBits), int(pixelSize));

    const bool bottomUp = infoHeader.biHeight > 0;
    uchar* pixels = reinterpret_cast<uchar*>(image.pBuffer.data());
    for (qint64 row = 0; row < height; ++row) {
        uchar* line = pixels + row * rowSize;
        // The file holds B, G, R [, A]; memory holds R, G, B [, A]. Padding stays.
        for (qint64 x = 0; x < width; ++x)
            std::swap(line[x * pixelBytes], line[x * pixelBytes + 2]);
    }
    if (bottomUp) {
        QByteArray line(int(rowSize), Qt::Uninitialized);
        // Swaps rows pairwise from the outside in. With 5 rows, 0 and 4 then 1 and 3 change
        // places, and row 2 stays.
        for (qint64 top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            uchar* a = pixels + top * rowSize;
            uchar* b = pixels + bottom * rowSize;
            memcpy(line.data(), a, size_t(rowSize));
            memcpy(a, b, size_t(rowSize));
            memcpy(b, line.constData(), size_t(rowSize));
        }
    }
    // Stored only after every check has passed, so a refusal above leaves m_Image as it was.
    m_Image = std::move(image);
    return true;
}

bool BmpReader::ReadGreyBuffer(const QByteArray& bytes, const tagBmpFileHeader& fileHeader,
                               const tagBmpInfoHeader& infoHeader)
{
    // Grey pictures are recognised but not decoded: nothing needs them.
    Q_UNUSED(bytes);
    Q_UNUSED(fileHeader);
    Q_UNUSED(infoHeader);
    return true;
}

bool BmpReader::CloneImage(tagImage& image)
{
    if (m_Image.width == 0 || m_Image.height == 0 || m_Image.pBuffer.isEmpty())
        return false;
    // The byte array is implicitly shared, so this copies no pixels until one side writes. On the
    // false return above `image` is untouched.
    image = m_Image;
    return true;
}

bool ImageReader::ReadImageFile(const QString& path, ImageFileType type, tagImage& image)
{
    if (type != FILE_TYPE_BMP)
        return false;
    m_pReader = std::make_unique<BmpReader>();
    // True means that the file was accepted, not that pixels came: an 8-bit file answers true and
    // leaves `image` as the caller passed it.
    const bool read = m_pReader->Read(path);
    m_pReader->CloneImage(image);
    return read;
}
