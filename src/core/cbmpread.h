#pragma once
// Reads uncompressed 24- and 32-bit BMP files into a tagImage (pixels R, G, B
// [, A], top row first). Files are untrusted: every header field is checked
// against the file's length and sane bounds before any pixel is touched.

#include "core/bmpdefine.h"

#include <QByteArray>
#include <QString>

#include <memory>

class reader
{
public:
    virtual ~reader() = default;
    virtual bool Read(const QString& path) = 0;
    virtual bool CloneImage(tagImage& image) = 0;

    // The whole file; false for an empty path, a file that cannot be read or
    // one larger than any picture this codec accepts.
    bool GetImageStream(const QString& path, QByteArray& bytes);
    // The two headers; false unless the bytes start with "BM" and hold both headers.
    bool GetBmpHeader(const QByteArray& bytes, tagBmpFileHeader& fileHeader, tagBmpInfoHeader& infoHeader);

    // Largest file GetImageStream reads: the largest 32-bit picture, its
    // headers and room for a colour table.
    static constexpr qint64 kMaxFileBytes =
        qint64(bmp::kMaxSidePixels) * bmp::kMaxSidePixels * 4 + 64 * 1024;

protected:
    tagImage m_Image;
};

class BmpReader : public reader
{
public:
    // True when the file is a BMP; only 24- and 32-bit files yield pixels,
    // other bit counts are accepted without pixels. A 24- or 32-bit file whose
    // headers do not fit its length or bounds is refused.
    bool Read(const QString& path) override;
    // False when the last read gave no pixels.
    bool CloneImage(tagImage& image) override;

    bool ReadMutiColorBuffer(const QByteArray& bytes, const tagBmpFileHeader& fileHeader,
                             const tagBmpInfoHeader& infoHeader);
    bool ReadGreyBuffer(const QByteArray& bytes, const tagBmpFileHeader& fileHeader,
                        const tagBmpInfoHeader& infoHeader);
};

class ImageReader
{
public:
    // BMP only; other types read nothing and answer false. Keeps the reader of
    // the newest call.
    bool ReadImageFile(const QString& path, ImageFileType type, tagImage& image);

private:
    std::unique_ptr<reader> m_pReader;
};
