#pragma once
// Writes a tagImage or a QImage as an uncompressed BMP file or byte buffer:
// "BM", the file header, the info header, one empty colour entry (58 bytes)
// and the pixel rows bottom-up in B, G, R [, A] order. The writer keeps its
// own copy of the image and converts a further copy for each write, so
// writing twice gives the same bytes.

#include "core/bmpdefine.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class writer
{
public:
    virtual ~writer() = default;
    virtual bool Write(const QString& path) = 0;

    // Copies the image; false (the copy unchanged) when a side is below 1
    // or above the codec's bound, or the buffer is shorter than its rows.
    bool SetImageData(const tagImage& image);

protected:
    tagImage m_Image;
};

class BmpWriter : public writer
{
public:
    // False when there is no image, it cannot be converted, or the file
    // could not be created or written whole.
    bool Write(const QString& path) override;
    // The file's bytes; empty (length untouched) when there is no image or it
    // cannot be converted.
    QByteArray WriteToBuffer(quint32& length);
    // The picture as a 32-bit BMP; the picture itself is not changed.
    QByteArray qImg2BmpBuffer(const QImage& image, quint32& length);
    // Puts `image` into file order in place: B before R, rows bottom-up for a
    // positive height. False for a format other than 24, 25, 32 and 33.
    bool ConvertBmpFormat(tagImage& image);
};
