#pragma once
// Streams one picture to the manager as UDP packets of code 201, each a
// slice of the picture's base64 text, and re-sends the packets the manager
// asks for again (202).
//
// The job lives on a worker thread of its owner (a picture observer), so
// neither a 20 MiB upload nor a re-send ever holds the GUI or the socket
// thread. Its operations may be called from any thread: they queue the work
// to the job's thread, except StopSendJob, which takes effect at once, before
// the next packet. Packets leave at least INTERVAL_MS apart, measured on a
// monotonic clock. A picture file is read, digested and encoded once per
// upload; re-sends slice the text held from that read.

#include "cprotocoldata.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <string>

class PicSendJob : public QObject
{
    Q_OBJECT
public:
    static constexpr int INTERVAL_MS = 2;       // between two packets
    static constexpr int PACK_LEN_MAX = 30000;  // base64 characters per packet

    explicit PicSendJob(QObject* parent = nullptr);

    // Packets of a base64 text of this length (0 for an empty text).
    static int packCount(qint64 base64Length);
    // The slice of packet `index`: PACK_LEN_MAX characters, the last one the rest.
    static QByteArray packSlice(const QByteArray& base64, int index);
    // The indices a re-send request names that exist, each once, in the
    // request's order.
    static std::vector<int> validRepackIndices(const std::vector<int>& requested, int packCount);

    // Reads the file once, digests and encodes it, and streams it.
    void SendPicData(qint64 id, int picFunc, const QString& path);
    // Re-sends from the picture held for `path` by the last SendPicData.
    void AppendPicData(const PicRepackInfo& picRepackInfo, const QString& path);
    // Streams an already encoded picture (picPackInfo.base64Buf).
    void BasicSendPicData(const PicPackInfo& picPackInfo);
    // Re-sends packets of the given base64 text.
    void BasicAppendPicData(const PicRepackInfo& picRepackInfo, const QByteArray& byteArray);
    // true: every upload and re-send stops before its next packet and new
    // re-send requests are ignored; false: ready for the next upload.
    void StopSendJob(bool isStop);

    // Hands one packet to the picture channel.
    void NowSendData(const PicPackInfo& picPackInfo);
    void SetRetransmisState(bool isRetransmis) { _isRetransmis = isRetransmis; }
    bool isRetransmis() const { return _isRetransmis; }

signals:
    // After an upload or a re-send ended (also when it was stopped); tests
    // and owners that want to know when the channel is quiet listen here.
    void sendFinished(qint64 id, int picFunc);
    void appendFinished(qint64 id, int picFunc);

private:
    struct HeldPicture
    {
        QString path;
        qint64 id = 0;
        int picFunc = 0;
        std::string md5;
        QByteArray base64;
    };

    void runSend(PicPackInfo info, quint64 generation);
    void runSendFile(qint64 id, int picFunc, QString path, quint64 generation);
    void runAppend(PicRepackInfo request, QByteArray base64, quint64 generation);
    void runAppendFile(PicRepackInfo request, QString path, quint64 generation);
    bool stopped(quint64 generation) const { return _isStop || m_generation != generation; }
    // Claims the single re-send slot; false when stopped or one is running.
    bool beginRetransmis();
    void waitForInterval();

    std::atomic<bool> _isStop{false};
    std::atomic<bool> _isRetransmis{false};
    // Grows with every stop, so work queued before a stop never resumes after it.
    std::atomic<quint64> m_generation{0};
    QElapsedTimer m_lastPacket; // job thread only
    QMutex m_heldMutex;
    HeldPicture m_held;
};
