#include "cframereassembler.h"

#include "cprotocolDefine.h"

qint64 CFrameReassembler::maxFrameBytes(int code)
{
    switch (code) {
    case server_send2host_get_scrnbackpic:
    case server_send2host_get_curscrn_curbgpic:
    case server_send2host_get_screenosd:
    case server_send2host_signalosd:
        return kMaxPictureFrameBytes;
    case server_send2host_syncCommand:
    case server_send2host_update_loop_scene:
    case server_send2host_pic_send:
        return kMaxPushFrameBytes;
    case host_pic_send_append_packet:
        return kMaxResendRequestBytes;
    default:
        // 13014 and 13015, which the manager may also send unasked, are
        // never read, so nothing says how large they are: the ordinary cap.
        return kMaxFrameBytes;
    }
}

qint64 CFrameReassembler::frameLimit(int code) const
{
    if (hasPictureAllowance(code) && m_picturesAsked.value(code) <= 0)
        return kMaxFrameBytes;
    return maxFrameBytes(code);
}

void CFrameReassembler::expectReply(int replyCode)
{
    if (!hasPictureAllowance(replyCode))
        return;
    int& asked = m_picturesAsked[replyCode];
    // Counting stops far above any real backlog; it only has to stay positive.
    if (asked < (1 << 20))
        ++asked;
}

void CFrameReassembler::append(const char* data, qint64 sizeBytes)
{
    if (m_bad || !data || sizeBytes <= 0)
        return;
    m_buffer.append(data, int(sizeBytes));
}

CFrameReassembler::EResult CFrameReassembler::takeFrame(QByteArray& frame)
{
    if (m_bad)
        return e_frame_bad;
    if (m_buffer.size() < kFrameHeaderSize)
        return e_frame_incomplete;
    // Read signed: a length that would be negative is as bad as one below 18.
    const int code = FrameHeader::code(m_buffer.constData());
    const qint64 frameBytes = qint32(FrameHeader::frameLength(m_buffer.constData()));
    if (frameBytes < kFrameHeaderSize || frameBytes > frameLimit(code)) {
        m_bad = true;
        // Only the header is kept, so the fault can be named.
        m_buffer.truncate(kFrameHeaderSize);
        m_buffer.squeeze();
        return e_frame_bad;
    }
    if (m_buffer.size() < frameBytes) {
        // Grow once, to exactly the announced length.
        if (m_buffer.capacity() < frameBytes)
            m_buffer.reserve(int(frameBytes));
        return e_frame_incomplete;
    }
    auto asked = m_picturesAsked.find(code);
    if (asked != m_picturesAsked.end() && --asked.value() <= 0)
        m_picturesAsked.erase(asked);
    if (m_buffer.size() == frameBytes) {
        frame = m_buffer;
        m_buffer = QByteArray();
    } else {
        frame = m_buffer.left(int(frameBytes));
        m_buffer.remove(0, int(frameBytes));
    }
    return e_frame_complete;
}

qint64 CFrameReassembler::bytesMissing() const
{
    if (m_bad)
        return 0;
    if (m_buffer.size() < kFrameHeaderSize)
        return kFrameHeaderSize - m_buffer.size();
    const qint64 frameBytes = pendingFrameBytes();
    if (frameBytes < kFrameHeaderSize || frameBytes > frameLimit(pendingCode()))
        return 0;
    return qMax<qint64>(0, frameBytes - m_buffer.size());
}

bool CFrameReassembler::headerComplete() const
{
    return m_buffer.size() >= kFrameHeaderSize;
}

int CFrameReassembler::pendingCode() const
{
    return m_buffer.size() < kFrameHeaderSize ? 0 : FrameHeader::code(m_buffer.constData());
}

qint64 CFrameReassembler::pendingFrameBytes() const
{
    return m_buffer.size() < kFrameHeaderSize ? 0 : qint32(FrameHeader::frameLength(m_buffer.constData()));
}

void CFrameReassembler::reset()
{
    m_buffer = QByteArray();
    m_bad = false;
    m_picturesAsked.clear();
}
