#pragma once

#include <QByteArray>

#include <QHash>

// Cuts a TCP byte stream into whole frames by the length in their 18-byte
// header. Pure: it never touches a socket, so it can be tested as a table;
// the socket code only feeds it and drains complete frames.
class CFrameReassembler
{
public:
    enum EResult {
        e_frame_incomplete = 0, // more bytes are needed
        e_frame_complete,       // one frame taken out
        e_frame_bad,            // unusable length: the stream cannot be resynchronised
    };

    // A frame announcing more than this is refused (the whole frame would be buffered).
    static constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;
    // The messages the manager sends unasked carry little, so their header
    // may announce no more than that: otherwise a header announcing
    // megabytes would take whatever follows (the replies to the polls, the
    // pushes) as its body. A sync push (21000), a loop's next preset (11547)
    // and a picture acknowledgement (10201) are a few dozen bytes.
    static constexpr qint64 kMaxPushFrameBytes = 4 * 1024;
    // A re-send request (202) lists packet indexes of one picture: about a
    // thousand for the largest picture (checked where pictures are cut).
    static constexpr qint64 kMaxResendRequestBytes = 64 * 1024;
    // Replies that carry whole pictures as base64 text (background pictures
    // of a screen, the current one, a screen or signal OSD with its
    // background) may be larger: up to ten pictures of 20 MiB each, as the
    // picture dialogs allow, plus the ordinary allowance for the rest.
    static constexpr qint64 kMaxPictureFileBytes = 20 * 1024 * 1024;
    static constexpr qint64 kMaxPicturesPerReply = 10;
    // Ten such pictures in base64 take about 280 MiB; 320 MiB leaves room
    // for the rest of the reply.
    static constexpr qint64 kMaxPictureFrameBytes = 320 * 1024 * 1024;
    static_assert(kMaxPictureFrameBytes >= kMaxPicturesPerReply * (4 * ((kMaxPictureFileBytes + 2) / 3)) + kMaxFrameBytes,
                  "ten base64 pictures and the ordinary allowance fit");
    // The cap for a frame of this command code when the client asked for it
    // (the unasked messages have theirs whether asked for or not).
    static qint64 maxFrameBytes(int code);
    // The cap for a frame of this code now: the picture allowance holds only
    // while a request for that reply is unanswered; the unasked messages
    // keep their small caps; anything else, asked for or not, gets the
    // ordinary allowance.
    qint64 frameLimit(int code) const;

    // The client sent a request answered by `replyCode`; replies with a
    // picture allowance are counted until their frame has come.
    void expectReply(int replyCode);

    // Appends received bytes. Bytes after a bad header are ignored until reset().
    void append(const char* data, qint64 sizeBytes);
    void append(const QByteArray& data) { append(data.constData(), data.size()); }

    // Takes the next complete frame (header included) out of the buffer.
    EResult takeFrame(QByteArray& frame);

    // How many bytes the frame being assembled still lacks (its header first).
    // The socket reads no more than this, so at most one frame is ever buffered.
    qint64 bytesMissing() const;

    // Forgets everything, e.g. for a new connection (whose manager owes no
    // reply to the requests of the old one).
    void reset();

    qint64 bufferedBytes() const { return m_buffer.size(); }
    bool isBad() const { return m_bad; }
    // Code and announced length of the frame being assembled, or of the bad
    // header (0 while the header is incomplete).
    int pendingCode() const;
    qint64 pendingFrameBytes() const;
    bool headerComplete() const;

private:
    static bool hasPictureAllowance(int code) { return maxFrameBytes(code) > kMaxFrameBytes; }

    QByteArray m_buffer;
    bool m_bad = false;
    QHash<int, int> m_picturesAsked; // reply code -> unanswered requests
};
