/*
 * Writes and reads the data of a drag as bytes inside QMimeData, with one format name for each
 * kind of drag. The set functions encode a value and store it under its format; the read functions
 * check for that format, then decode, and return false when it is missing or the bytes do not fit.
 * Signal ids have two encodings, decimal text and a binary record, under the same format name, so
 * a drop handler must use the reader that matches the setter.
 */
#include "dragpayload.h"

#include <QMimeData>
#include <QtEndian>

#include <limits>

namespace DragPayload {

const QString kSignalDrag = QStringLiteral("signalDrag");
const QString kSizeDrag = QStringLiteral("sizeDrag");
const QString kNodeDrag = QStringLiteral("nodeDrag");
const QString kAudioBind = QStringLiteral("audioBind");

namespace {

// A 64-bit id has at most 20 characters with its sign; longer text is refused
// before it is converted.
constexpr int kMaxNumberTextBytes = 20;

// value is written only on success, so it keeps its earlier content when the text is empty, too
// long, not a number or outside the 64-bit range.
bool parseDecimal(const QByteArray& bytes, qint64& value)
{
    if (bytes.isEmpty() || bytes.size() > kMaxNumberTextBytes)
        return false;
    bool ok = false;
    const qint64 parsed = bytes.toLongLong(&ok, 10);
    if (!ok)
        return false;
    value = parsed;
    return true;
}

} // namespace

QByteArray signalText(qint64 id)
{
    return QByteArray::number(id);
}

QByteArray signalRecord(qint64 id)
{
    QByteArray bytes(kSignalRecordSizeBytes, '\0');
    // Fixed byte order, whatever the machine uses: id 258 starts with the bytes 02 01.
    qToLittleEndian<qint64>(id, reinterpret_cast<uchar*>(bytes.data()));
    return bytes;
}

QByteArray sizeText(int widthPx)
{
    return QByteArray::number(widthPx);
}

sDragInfo nodeInfo(const sListInfo& row)
{
    sDragInfo info;
    info.itemId = row.itemId;
    const QList<QByteArray> parts = QByteArray::fromStdString(row.itemIP).split('.');
    int* const fields[] = {&info.itemIP1, &info.itemIP2, &info.itemIP3, &info.itemIP4};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = parts[i].toInt(nullptr, 10); // 0 when not a number
    return info;
}

bool parseSignalText(const QByteArray& bytes, qint64& id)
{
    return parseDecimal(bytes, id);
}

bool parseSignalRecord(const QByteArray& bytes, qint64& id)
{
    if (bytes.size() != kSignalRecordSizeBytes)
        return false;
    id = qFromLittleEndian<qint64>(reinterpret_cast<const uchar*>(bytes.constData()));
    return true;
}

// The text is read as 64 bits so that the range check comes before the narrowing: 2147483648 is
// refused instead of being cut down to a wrong int.
bool parseSizeText(const QByteArray& bytes, int& widthPx)
{
    qint64 value = 0;
    if (!parseDecimal(bytes, value) || value < 0 || value > std::numeric_limits<int>::max())
        return false;
    widthPx = int(value);
    return true;
}

bool parseNodeInfo(const QByteArray& bytes, sDragInfo& info)
{
    return sDragInfo::fromBytes(bytes, info);
}

void setSignalText(QMimeData& mime, qint64 id)
{
    mime.setData(kSignalDrag, signalText(id));
}

void setSignalRecord(QMimeData& mime, qint64 id)
{
    mime.setData(kSignalDrag, signalRecord(id));
}

void setSize(QMimeData& mime, int widthPx)
{
    mime.setData(kSizeDrag, sizeText(widthPx));
}

void setNodeInfo(QMimeData& mime, const sDragInfo& info)
{
    mime.setData(kNodeDrag, info.toBytes());
}

void setAudioBind(QMimeData& mime, qint64 audioEncoderID)
{
    mime.setData(kAudioBind, QByteArray::number(audioEncoderID));
}

bool readSignalText(const QMimeData& mime, qint64& id)
{
    return mime.hasFormat(kSignalDrag) && parseSignalText(mime.data(kSignalDrag), id);
}

bool readSignalRecord(const QMimeData& mime, qint64& id)
{
    return mime.hasFormat(kSignalDrag) && parseSignalRecord(mime.data(kSignalDrag), id);
}

bool readSize(const QMimeData& mime, int& widthPx)
{
    return mime.hasFormat(kSizeDrag) && parseSizeText(mime.data(kSizeDrag), widthPx);
}

bool readNodeInfo(const QMimeData& mime, sDragInfo& info)
{
    return mime.hasFormat(kNodeDrag) && parseNodeInfo(mime.data(kNodeDrag), info);
}

// Reads just the leading eight bytes and accepts longer data, so the id is available without
// decoding the whole sDragInfo. This relies on sDragInfo::toBytes putting the id first, in little
// endian.
bool readNodeId(const QMimeData& mime, qint64& id)
{
    if (!mime.hasFormat(kNodeDrag))
        return false;
    const QByteArray bytes = mime.data(kNodeDrag);
    if (bytes.size() < int(sizeof(qint64)))
        return false;
    id = qFromLittleEndian<qint64>(reinterpret_cast<const uchar*>(bytes.constData()));
    return true;
}

bool readAudioBind(const QMimeData& mime, qint64& audioEncoderID)
{
    return mime.hasFormat(kAudioBind) && parseDecimal(mime.data(kAudioBind), audioEncoderID);
}

} // namespace DragPayload
