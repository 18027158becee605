#pragma once
// A picture file the operator picks for upload, checked before it is
// trusted: its byte size before anything is read, then its header's pixel
// size before anything is decoded. Only PNG, JPEG and BMP are taken, told by
// content, not by the file's name. The same header check guards pictures
// that come from the manager as base64 text.
//
// Pure functions, callable on any thread (QImage, never QPixmap).

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QString>

#include <string>

class PictureFile
{
public:
    static constexpr int kMaxSidePx = 8192;

    enum Status
    {
        e_ok = 0,
        e_unreadable, // cannot be opened, not a PNG, JPEG or BMP, or does not decode
        e_too_big,    // more bytes than allowed
        e_too_wide,   // wider or higher than kMaxSidePx
    };

    Status status = e_unreadable;
    QString path;
    std::string name;    // complete base name, UTF-8
    QSize size;          // pixels, from the header
    QByteArray bytes;    // the file's bytes (empty unless e_ok)
    std::string md5;     // genMD5 over the bytes
    QByteArray base64;   // the bytes in base64
    QImage thumbnail;    // decoded within the thumbnail bound, aspect kept

    bool ok() const { return status == e_ok; }

    // Reads, checks, decodes (at the thumbnail bound when one is given, else
    // fully), digests and encodes a file of at most maxBytes bytes.
    static PictureFile load(const QString& path, qint64 maxBytes, const QSize& thumbnailBound = QSize());
    // Checks and decodes picture bytes; a null image when they are not a
    // PNG, JPEG or BMP within kMaxSidePx or do not decode. A valid bound
    // decodes straight to a picture that fits in it, aspect kept.
    static QImage decode(const QByteArray& bytes, const QSize& bound = QSize(), Status* status = nullptr,
                         QSize* headerSize = nullptr);
    static QImage decodeBase64(const std::string& base64, const QSize& bound = QSize());
};

Q_DECLARE_METATYPE(PictureFile)
