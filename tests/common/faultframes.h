#pragma once
// Frames a faulty manager sends, for the link's tests and benchmark: a
// header that announces any length, a valid reply padded to a size, and
// the chunk sizes a slow writer sends them in.

#include "cprotocolDefine.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace faultframes {

// A header announcing `frameBytes`, whatever follows.
inline QByteArray header(int code, qint32 frameBytes)
{
    QByteArray bytes = FrameHeader::build(code, 0, QByteArray());
    qToLittleEndian<qint32>(frameBytes, bytes.data() + 4);
    return bytes;
}

// `count` times `value` (chunk sizes).
inline QList<int> repeated(int count, int value)
{
    QList<int> list;
    for (int i = 0; i < count; ++i)
        list << value;
    return list;
}

// A frame of `code` with a valid JSON body padded to `frameBytes` in all.
inline QByteArray paddedReply(int code, int frameBytes)
{
    QByteArray body = "{\"res\":0,\"data\":[]";
    body += QByteArray(frameBytes - kFrameHeaderSize - body.size() - 1, ' ');
    body += '}';
    return FrameHeader::build(code, 0, body);
}

} // namespace faultframes
