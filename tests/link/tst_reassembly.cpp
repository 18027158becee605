// Frame reassembly as a table: byte segments in, frames (or a bad stream) out.
#include "net/cframereassembler.h"
#include "cprotocolDefine.h"

#include <QtTest>

namespace {

// Builds a whole frame whose letters start at a place set by the code: frame(13001, 3) has 13001 %
// 26 = 1 and so the body "bcd". Shifted bytes or mixed-up frames then show in a comparison.
QByteArray frame(int code, int bodyBytes)
{
    QByteArray body(bodyBytes, 'x');
    for (int i = 0; i < bodyBytes; ++i)
        body[i] = char('a' + (i + code) % 26);
    return FrameHeader::build(code, 0, body);
}

// A header that announces `frameBytes` whatever follows.
QByteArray rawHeader(int code, qint32 frameBytes)
{
    QByteArray header = FrameHeader::build(code, 0, QByteArray());
    // Overwrites the little-endian length at offset 4. It counts the 18 header bytes as well, so
    // 60 announces a body of 42.
    qToLittleEndian<qint32>(frameBytes, header.data() + 4);
    return header;
}

struct Outcome
{
    QList<QByteArray> frames;
    QList<int> framesAfterSegment; // frames delivered after each segment
    // Stays true once any segment has turned the stream bad.
    bool bad = false;
};

// `asked`: the replies the client asked for before the segments came.
Outcome feed(const QList<QByteArray>& segments, const QList<int>& asked = {})
{
    // A new reassembler for each call, so no row inherits bytes or expected replies from another.
    CFrameReassembler reassembler;
    // One call for each entry, so a code listed twice stands for two outstanding requests.
    for (int code : asked)
        reassembler.expectReply(code);
    Outcome outcome;
    for (const QByteArray& segment : segments) {
        reassembler.append(segment);
        QByteArray out;
        // One segment can complete several frames, so frames are taken until the reassembler
        // reports an incomplete or a bad one.
        for (;;) {
            const CFrameReassembler::EResult r = reassembler.takeFrame(out);
            if (r == CFrameReassembler::e_frame_complete) {
                outcome.frames << out;
                continue;
            }
            if (r == CFrameReassembler::e_frame_bad)
                outcome.bad = true;
            // Ends this segment only. Later segments are still appended after a bad header, which
            // is how a row shows that the stream stays bad.
            break;
        }
        // A running total, not the count for this segment: a frame and a half followed by the rest
        // gives 1, 2.
        outcome.framesAfterSegment << outcome.frames.size();
    }
    return outcome;
}

} // namespace

class TestReassembly : public QObject
{
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void growsOnceToAnnouncedLength();
    void readsNeverAskPastTheFrame();
    void resetForgetsPartialFrame();
    void codeIsUnsigned();
};

void TestReassembly::table_data()
{
    // Each row has to stream all five values in this order.
    QTest::addColumn<QList<QByteArray>>("segments");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::addColumn<QList<int>>("framesAfterSegment");
    QTest::addColumn<bool>("bad");
    QTest::addColumn<QList<int>>("asked");

    // With their headers the four frames measure 58, 25, 18 and 100018 bytes.
    const QByteArray a = frame(13001, 40);
    const QByteArray b = frame(21000, 7);
    const QByteArray empty = frame(10201, 0);
    const QByteArray big = frame(11501, 100000);

    // The length field sits in bytes 4 to 7, so the first 10 bytes already hold it while the
    // header is still incomplete.
    QTest::newRow("header split 10+8, then body")
        << QList<QByteArray>{a.left(10), a.mid(10, 8), a.mid(18)}
        << QList<QByteArray>{a} << QList<int>{0, 0, 1} << false << QList<int>{};
    QTest::newRow("two frames in one segment")
        << QList<QByteArray>{a + b} << QList<QByteArray>{a, b} << QList<int>{2} << false << QList<int>{};
    // The first cut falls inside the length field, after one of its four bytes; the second falls
    // 12 bytes into the body.
    QTest::newRow("one frame over three segments")
        << QList<QByteArray>{a.left(5), a.mid(5, 25), a.mid(30)}
        << QList<QByteArray>{a} << QList<int>{0, 0, 1} << false << QList<int>{};
    QTest::newRow("18-byte frame, empty body")
        << QList<QByteArray>{empty} << QList<QByteArray>{empty} << QList<int>{1} << false << QList<int>{};
    QTest::newRow("100018-byte frame")
        << QList<QByteArray>{big.left(4000), big.mid(4000, 60000), big.mid(64000)}
        << QList<QByteArray>{big} << QList<int>{0, 0, 1} << false << QList<int>{};
    // b.left(20) is the header and 2 of the 7 body bytes, which must be kept until the other 5
    // arrive.
    QTest::newRow("frame and a half, then the rest")
        << QList<QByteArray>{a + b.left(20), b.mid(20)}
        << QList<QByteArray>{a, b} << QList<int>{1, 2} << false << QList<int>{};
    // 48 of the 60 announced bytes are there, so the frame stays incomplete without being bad.
    QTest::newRow("length announces more than arrives: nothing delivered")
        << QList<QByteArray>{rawHeader(13001, 60) + QByteArray(30, 'x')}
        << QList<QByteArray>{} << QList<int>{0} << false << QList<int>{};
    // Length 20 takes "ab" as the whole body. The 18 zero bytes left over are then read as a
    // header of length 0, which is below 18 and so bad.
    QTest::newRow("length announces less than sent: the rest is read as a header")
        << QList<QByteArray>{rawHeader(13001, 20) + "ab" + QByteArray(18, '\0')}
        << QList<QByteArray>{rawHeader(13001, 20) + "ab"} << QList<int>{1} << true << QList<int>{};
    // A frame is at least its 18-byte header. The complete frame b behind the bad header must not
    // come out either.
    QTest::newRow("length 17 is bad")
        << QList<QByteArray>{rawHeader(13001, 17) + b} << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{};
    QTest::newRow("length 0 is bad")
        << QList<QByteArray>{rawHeader(13001, 0)} << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{};
    QTest::newRow("negative length is bad")
        << QList<QByteArray>{rawHeader(13001, -5)} << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{};
    // No body is supplied: the header alone must be enough to refuse the frame.
    QTest::newRow("length above the 16 MiB cap is bad")
        << QList<QByteArray>{rawHeader(13001, 16 * 1024 * 1024 + 1)} << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{};
    // Picture replies carry whole pictures: their own, larger cap, while
    // the client waits for one.
    QTest::newRow("picture reply above 16 MiB waits for its body")
        << QList<QByteArray>{rawHeader(11544, 16 * 1024 * 1024 + 1)} << QList<QByteArray>{} << QList<int>{0} << false
        << QList<int>{11544};
    // That is 279,621,280 bytes in all, far above 16 MiB and accepted because 11538 was asked for.
    QTest::newRow("ten 20 MiB pictures in one reply fit")
        << QList<QByteArray>{rawHeader(11538, 10 * 27962028 + 1000)} << QList<QByteArray>{} << QList<int>{0} << false
        << QList<int>{11538};
    QTest::newRow("OSD reply of 320 MiB waits for its body")
        << QList<QByteArray>{rawHeader(11521, 320 * 1024 * 1024)} << QList<QByteArray>{} << QList<int>{0} << false
        << QList<int>{11521};
    // The reply was asked for, so it is the cap that makes it bad and not a missing request.
    QTest::newRow("picture reply above its cap is bad")
        << QList<QByteArray>{rawHeader(13012, qint32(CFrameReassembler::kMaxPictureFrameBytes + 1))}
        << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{13012};
    // 300,000,000 is below the 335,544,320 bytes accepted in the OSD row, so what fails here is
    // the missing request, not the size.
    QTest::newRow("picture reply above 16 MiB that nobody asked for is bad")
        << QList<QByteArray>{rawHeader(11544, 300000000)} << QList<QByteArray>{} << QList<int>{0} << true
        << QList<int>{};
    // The allowance belongs to the code that was asked for, not to picture replies as a whole.
    QTest::newRow("another picture asked for opens no allowance for this one")
        << QList<QByteArray>{rawHeader(11544, 300000000)} << QList<QByteArray>{} << QList<int>{0} << true
        << QList<int>{11538};
    // The small reply uses up the single request, just as a large one would, and the second header
    // is back under the ordinary cap.
    QTest::newRow("the answered picture request allows no second large reply")
        << QList<QByteArray>{frame(11544, 10), rawHeader(11544, 300000000)} << QList<QByteArray>{frame(11544, 10)}
        << QList<int>{1, 1} << true << QList<int>{11544};
    // Same bytes as in the row above, but two requests were made, so one is still open for the
    // second header.
    QTest::newRow("two picture requests allow two large replies")
        << QList<QByteArray>{frame(11544, 10), rawHeader(11544, 300000000)} << QList<QByteArray>{frame(11544, 10)}
        << QList<int>{1, 1} << false << QList<int>{11544, 11544};
    QTest::newRow("other requests open no allowance")
        << QList<QByteArray>{rawHeader(11501, 16 * 1024 * 1024 + 1)} << QList<QByteArray>{} << QList<int>{0} << true
        << QList<int>{11501};
    // What the manager sends unasked carries little: a header announcing
    // more would take whatever follows as its body.
    QTest::newRow("sync push announcing 16,000,000 bytes is bad")
        << QList<QByteArray>{rawHeader(21000, 16000000) + QByteArray(64, ' ')} << QList<QByteArray>{} << QList<int>{0}
        << true << QList<int>{};
    QTest::newRow("sync push above its cap is bad, even when asked for")
        << QList<QByteArray>{rawHeader(21000, qint32(CFrameReassembler::kMaxPushFrameBytes + 1))}
        << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{21000};
    QTest::newRow("loop push above its cap is bad")
        << QList<QByteArray>{rawHeader(11547, qint32(CFrameReassembler::kMaxPushFrameBytes + 1))}
        << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{};
    QTest::newRow("picture acknowledgement above its cap is bad")
        << QList<QByteArray>{rawHeader(10201, 1000000)} << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{};
    QTest::newRow("re-send request above its cap is bad")
        << QList<QByteArray>{rawHeader(202, qint32(CFrameReassembler::kMaxResendRequestBytes + 1))}
        << QList<QByteArray>{} << QList<int>{0} << true << QList<int>{};
    // The caps count the whole frame, so the body is 18 bytes shorter to land exactly on the
    // limit.
    const QByteArray fullPush = frame(21000, int(CFrameReassembler::kMaxPushFrameBytes) - 18);
    QTest::newRow("sync push at its cap is delivered")
        << QList<QByteArray>{fullPush} << QList<QByteArray>{fullPush} << QList<int>{1} << false << QList<int>{};
    const QByteArray fullResend = frame(202, int(CFrameReassembler::kMaxResendRequestBytes) - 18);
    QTest::newRow("re-send request at its cap is delivered")
        << QList<QByteArray>{fullResend} << QList<QByteArray>{fullResend} << QList<int>{1} << false << QList<int>{};
    // The same length is bad for the 21000 push above. A list reply falls under the general cap of
    // 16,777,216 bytes, even when nobody asked for it.
    QTest::newRow("list reply announcing 16,000,000 bytes waits for its body")
        << QList<QByteArray>{rawHeader(13002, 16000000) + QByteArray(64, ' ')} << QList<QByteArray>{} << QList<int>{0}
        << false << QList<int>{};
    QTest::newRow("good frame, then a bad header: first delivered, then bad")
        << QList<QByteArray>{a + rawHeader(1, 3)} << QList<QByteArray>{a} << QList<int>{1} << true << QList<int>{};
    // b is whole and comes in a segment of its own, yet it is not delivered: there is no way to
    // find the next frame border after a bad length.
    QTest::newRow("bytes after a bad header never make a frame")
        << QList<QByteArray>{rawHeader(1, 3), b} << QList<QByteArray>{} << QList<int>{0, 0} << true << QList<int>{};
}

void TestReassembly::table()
{
    QFETCH(QList<QByteArray>, segments);
    QFETCH(QList<QByteArray>, expected);
    QFETCH(QList<int>, framesAfterSegment);
    QFETCH(bool, bad);
    QFETCH(QList<int>, asked);

    const Outcome outcome = feed(segments, asked);
    QCOMPARE(outcome.frames, expected);
    QCOMPARE(outcome.framesAfterSegment, framesAfterSegment);
    QCOMPARE(outcome.bad, bad);
}

void TestReassembly::growsOnceToAnnouncedLength()
{
    CFrameReassembler reassembler;
    const QByteArray big = frame(11501, 100000);
    reassembler.append(big.left(18));
    QByteArray out;
    QCOMPARE(reassembler.takeFrame(out), CFrameReassembler::e_frame_incomplete);
    // Once the header is in, the missing count covers the rest of the announced frame: 100018 -
    // 18.
    QCOMPARE(reassembler.bytesMissing(), qint64(100000));
    reassembler.append(big.mid(18));
    QCOMPARE(reassembler.takeFrame(out), CFrameReassembler::e_frame_complete);
    QCOMPARE(out.size(), 100018);
    QCOMPARE(out, big);
    // Taking the frame leaves nothing of it in the buffer.
    QCOMPARE(reassembler.bufferedBytes(), qint64(0));
}

// Feeding only bytesMissing() bytes at a time (as the socket does) never
// buffers more than one frame and still cuts every frame right.
void TestReassembly::readsNeverAskPastTheFrame()
{
    // The frames measure 21, 18, 518 and 19 bytes; the longest one sets the 518-byte bound checked
    // below.
    const QByteArray stream = frame(1, 3) + frame(2, 0) + frame(3, 500) + frame(65535, 1);
    CFrameReassembler reassembler;
    QList<QByteArray> frames;
    int pos = 0;
    while (pos < stream.size()) {
        const qint64 want = reassembler.bytesMissing();
        // A zero here would stop pos from advancing and the loop would never end.
        QVERIFY(want > 0);
        reassembler.append(stream.mid(pos, int(want)));
        pos += int(want);
        QVERIFY(reassembler.bufferedBytes() <= 518);
        QByteArray out;
        while (reassembler.takeFrame(out) == CFrameReassembler::e_frame_complete)
            frames << out;
    }
    QCOMPARE(frames.size(), 4);
    // The highest 16-bit code must read as 65535; taken as signed it would be -1.
    QCOMPARE(FrameHeader::code(frames.at(3).constData()), 65535);
}

void TestReassembly::resetForgetsPartialFrame()
{
    CFrameReassembler reassembler;
    // 30 of 58 bytes. If reset() kept them, the 23 bytes of the next frame would be taken as body
    // and takeFrame() would still report an incomplete frame.
    reassembler.append(frame(13001, 40).left(30)); // cut off by a lost connection
    reassembler.reset();
    const QByteArray next = frame(21000, 5);
    reassembler.append(next);
    QByteArray out;
    QCOMPARE(reassembler.takeFrame(out), CFrameReassembler::e_frame_complete);
    QCOMPARE(out, next);

    reassembler.append(rawHeader(1, 2));
    QCOMPARE(reassembler.takeFrame(out), CFrameReassembler::e_frame_bad);
    // Only the reset makes the reassembler usable again; without it the good frame below would not
    // come out.
    reassembler.reset();
    QVERIFY(!reassembler.isBad());
    reassembler.append(next);
    QCOMPARE(reassembler.takeFrame(out), CFrameReassembler::e_frame_complete);

    // A new connection owes no reply to the requests of the old one.
    reassembler.expectReply(11544);
    reassembler.reset();
    // This header would be accepted if the expectReply() above still counted, so being bad proves
    // that reset() dropped it.
    reassembler.append(rawHeader(11544, 300000000));
    QCOMPARE(reassembler.takeFrame(out), CFrameReassembler::e_frame_bad);
    // The refused header's code and length stay readable after the stream has turned bad.
    QCOMPARE(reassembler.pendingCode(), 11544);
    QCOMPARE(reassembler.pendingFrameBytes(), qint64(300000000));
}

void TestReassembly::codeIsUnsigned()
{
    const QByteArray f = frame(0xFFFF, 2);
    QCOMPARE(FrameHeader::code(f.constData()), 65535);
}

// Only byte arrays are handled here, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(TestReassembly)
#include "tst_reassembly.moc"
