/*
 * Turns picture files and base64 text into images, refusing the wrong format or too many bytes or
 * pixels before any decoding. load checks the byte size, reads the file and hands the bytes to
 * decode, which asks the header for format and size and only then reads the pixels; decodeBase64
 * enters at decode. The digest and the base64 text are made last, for a picture that decoded.
 */
#include "picturefile.h"

#include "core/genmd5.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

bool isTakenFormat(const QByteArray& format)
{
    return format == "png" || format == "jpeg" || format == "jpg" || format == "bmp";
}

} // namespace

QImage PictureFile::decode(const QByteArray& bytes, const QSize& bound, Status* status, QSize* headerSize)
{
    Status result = e_unreadable;
    QImage image;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // Handed out before the checks, so a caller learns the size of a refused picture too.
    if (headerSize)
        *headerSize = size;
    if (!bytes.isEmpty() && isTakenFormat(reader.format()) && size.isValid() && !size.isEmpty()) {
        if (size.width() > kMaxSidePx || size.height() > kMaxSidePx) {
            result = e_too_wide;
        } else {
            // Only shrinks. 8000x10 within 100x100 scales to 100x0, which expandedTo lifts to
            // 100x1 so that a row is left to decode.
            if (bound.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
                reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
            if (reader.read(&image) && !image.isNull())
                result = e_ok;
            else
                image = QImage();
        }
    }
    if (status)
        *status = result;
    return image;
}

QImage PictureFile::decodeBase64(const std::string& base64, const QSize& bound)
{
    // The text ends at its first zero byte, as a C string would.
    return decode(QByteArray::fromBase64(QByteArray(base64.c_str())), bound);
}

PictureFile PictureFile::load(const QString& path, qint64 maxBytes, const QSize& thumbnailBound)
{
    PictureFile picture;
    picture.path = path;
    const QFileInfo info(path);
    picture.name = info.completeBaseName().toStdString();
    if (!info.isFile()) {
        picture.status = e_unreadable;
        return picture;
    }
    // Before anything is read.
    if (info.size() > maxBytes) {
        picture.status = e_too_big;
        return picture;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        picture.status = e_unreadable;
        return picture;
    }
    // One byte past the limit is enough to notice growth: with a limit of 1000, a file now 5000
    // long yields 1001 bytes and is refused.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) { // grew since it was looked at
        picture.status = e_too_big;
        return picture;
    }
    Status status = e_unreadable;
    picture.thumbnail = decode(bytes, thumbnailBound, &status, &picture.size);
    picture.status = status;
    if (status != e_ok)
        return picture;
    picture.md5 = genMD5(bytes);
    picture.base64 = bytes.toBase64();
    picture.bytes = std::move(bytes);
    return picture;
}
