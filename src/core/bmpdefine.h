#pragma once
// Records of the small bitmap codec (cbmpread, cbmpwrite): the in-memory
// image and the BMP file records. The file records are read and written
// field by field in little-endian order, never by copying memory, so the
// structs only document the layout.

#include <QByteArray>
#include <QtGlobal>

// Byte order of a pixel in memory: R first for 24 and 32, B first for 25 and 33.
enum ImageFormat {
    IMAGE_BINARY = 1,
    IMAGE_GREY = 8,
    IMAGE_RGB = 24,
    IMAGE_BGR = 25,
    IMAGE_RGBA = 32,
    IMAGE_BGRA = 33,
};

enum ImageFileType {
    FILE_TYPE_BMP = 0,
    FILE_TYPE_PNG = 1,
    FILE_TYPE_JPG = 2,
    FILE_TYPE_JPEG = 3,
    FILE_TYPE_TIF = 4,
};

// An image in memory: rows top first, each padded to a multiple of 4 bytes.
// The pixels are held by value, so copies never share or leak a buffer.
struct tagImage
{
    int format = 0; // ImageFormat
    int width = 0;
    int height = 0;
    quint32 iBufSize = 0; // bytes of pixel rows: height * row size
    QByteArray pBuffer;   // empty in a fresh record
};

// The 14-byte file header without its two type bytes "BM".
struct tagBmpFileHeader
{
    quint32 bfSize = 0;
    quint16 bfReserved1 = 0;
    quint16 bfReserved2 = 0;
    quint32 bfOffBits = 0;
};

struct tagBmpInfoHeader
{
    quint32 biSize = 0;
    qint32 biWidth = 0;
    qint32 biHeight = 0; // positive: rows stored bottom-up
    quint16 biPlane = 0;
    quint16 biBitCount = 0;
    quint32 biCompression = 0;
    quint32 biSizeImage = 0;
    qint32 biXPelsPerMeter = 0;
    qint32 biYPelsPerMeter = 0;
    quint32 biClrUsed = 0;
    quint32 biClrImport = 0;
};

struct tagRGBQUAD
{
    quint8 rgbBlue = 0;
    quint8 rgbGreen = 0;
    quint8 rgbRed = 0;
    quint8 rgbReserved = 0;
};

struct tagBITMAPINFO
{
    tagBmpInfoHeader bmiHeader;
    tagRGBQUAD bmiColors[1];
};

namespace bmp {

constexpr int kTypeBytes = 2;
constexpr int kFileHeaderBytes = 12;
constexpr int kInfoHeaderBytes = 40;
constexpr int kColourEntryBytes = 4;
// Type, file header and info header: where the pixels may start at the earliest.
constexpr int kHeadersBytes = kTypeBytes + kFileHeaderBytes + kInfoHeaderBytes;
// What the writer puts before the pixels: the headers and one empty colour entry.
constexpr int kWrittenHeadersBytes = kHeadersBytes + kColourEntryBytes;
// Sane bounds of a picture side; anything larger is refused, not allocated.
constexpr int kMaxSidePixels = 16384;

// Bytes per pixel of a format, 0 for formats the codec does not hold pixels of.
inline int bytesPerPixel(int format)
{
    switch (format) {
    case IMAGE_RGB:
    case IMAGE_BGR:
        return 3;
    case IMAGE_RGBA:
    case IMAGE_BGRA:
        return 4;
    default:
        return 0;
    }
}

// Row size in bytes, padded to a multiple of 4; 64-bit so no side can overflow it.
inline qint64 rowBytes(qint64 width, int pixelBytes)
{
    return (width * pixelBytes + 3) / 4 * 4;
}

} // namespace bmp
