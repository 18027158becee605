#pragma once
// Wire vocabulary of the manager protocol: the 18-byte frame header, the
// record a received frame travels in, command codes and result codes.

#include <QByteArray>
#include <QtEndian>
#include <cstddef>
#include <cstring>

constexpr int kFrameHeaderSize = 18;
constexpr unsigned char kProtocolVersion = 0x11;

enum EFrameType {
    e_frame_json = 0,   // body is JSON text
    e_frame_binary = 1, // body is raw bytes
};

// The first 18 bytes of every frame, exactly as they travel (little-endian).
#pragma pack(push, 1)
struct SHeader
{
    unsigned char frameFlag[2];
    unsigned char subFrameFlag[2];
    unsigned char frameLen[4];
    unsigned char version[1];
    unsigned char frameType[1];
    unsigned char reserve[8];

    SHeader() { std::memset(this, 0, sizeof(SHeader)); }
};
#pragma pack(pop)
static_assert(sizeof(SHeader) == kFrameHeaderSize, "SHeader must be exactly the 18 wire bytes");

// One received frame, or the local link-lost event, as the reply parsers get it.
struct sCmdPack
{
    int cmdType = -1;
    const char* pBuf = nullptr; // first body byte; not owned
    size_t bufLen = 0;          // body length: frameLen - 18
    int res = 0;
};

namespace FrameHeader {

// Header for a frame of `bodySizeBytes` body bytes.
inline SHeader make(int code, int subCode, size_t bodySizeBytes, int frameType)
{
    SHeader header;
    qToLittleEndian<quint16>(quint16(code & 0xFFFF), header.frameFlag);
    qToLittleEndian<quint16>(quint16(subCode & 0xFFFF), header.subFrameFlag);
    qToLittleEndian<quint32>(quint32(bodySizeBytes + kFrameHeaderSize), header.frameLen);
    header.version[0] = kProtocolVersion;
    header.frameType[0] = static_cast<unsigned char>(frameType);
    return header;
}

// Header + body as one frame.
inline QByteArray build(int code, int subCode, const QByteArray& body, int frameType = e_frame_json)
{
    const SHeader header = make(code, subCode, size_t(body.size()), frameType);
    QByteArray frame;
    frame.reserve(kFrameHeaderSize + body.size());
    frame.append(reinterpret_cast<const char*>(&header), kFrameHeaderSize);
    frame.append(body);
    return frame;
}

// Command code of a header, read unsigned (0..65535). `bytes` holds at least 18 bytes.
inline int code(const char* bytes)
{
    return int(qFromLittleEndian<quint16>(bytes));
}

// Whole frame length of a header, including the 18 header bytes.
inline quint32 frameLength(const char* bytes)
{
    return qFromLittleEndian<quint32>(bytes + 4);
}

} // namespace FrameHeader
