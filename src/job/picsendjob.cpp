/*
 * Cuts base64 text into numbered packets and hands them to CSender at a limited pace. The public
 * send and append methods note the current generation and queue a run function on the job's
 * thread. The file variants first obtain the encoded text, then join runSend() or runAppend(),
 * which the in-memory variants reach directly. Stopping works through _isStop and m_generation,
 * checked before each packet, and _isRetransmis admits one re-send at a time.
 */
#include "picsendjob.h"

#include "core/genmd5.h"
#include "logger/clogger.h"
#include "net/cframereassembler.h"
#include "sender/csender.h"

#include <QFile>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <set>

PicSendJob::PicSendJob(QObject* parent)
    : QObject(parent)
{
}

// The manager's re-send request (202) may list every packet of a picture;
// the link refuses a longer one. Eight characters per index ("12345, ") and
// a kilobyte for the other keys cover the largest picture.
static_assert(CFrameReassembler::kMaxResendRequestBytes
                  >= 1024 + 8 * ((4 * ((CFrameReassembler::kMaxPictureFileBytes + 2) / 3) + PicSendJob::PACK_LEN_MAX - 1)
                                 / PicSendJob::PACK_LEN_MAX),
              "a re-send request for every packet of the largest picture fits the link's cap");

int PicSendJob::packCount(qint64 base64Length)
{
    if (base64Length <= 0)
        return 0;
    // Rounds up: 60000 characters give 89999 / 30000 = 2 packets, 60001 give 90000 / 30000 = 3.
    return int((base64Length + PACK_LEN_MAX - 1) / PACK_LEN_MAX);
}

QByteArray PicSendJob::packSlice(const QByteArray& base64, int index)
{
    if (index < 0 || index >= packCount(base64.size()))
        return QByteArray();
    // mid() shortens the last slice by itself: for 60001 characters, index 2 starts at 60000 and
    // yields one character.
    return base64.mid(index * PACK_LEN_MAX, PACK_LEN_MAX);
}

std::vector<int> PicSendJob::validRepackIndices(const std::vector<int>& requested, int packCount)
{
    std::vector<int> indices;
    std::set<int> seen;
    for (const int index : requested) {
        // The range test comes first, so only existing indices enter `seen`. With 5 packets, a
        // request for 3, 1, 3, 9 gives 3, 1.
        if (index >= 0 && index < packCount && seen.insert(index).second)
            indices.push_back(index);
    }
    return indices;
}

void PicSendJob::SendPicData(qint64 id, int picFunc, const QString& path)
{
    // Taken on the caller's thread, before queueing. If it is 4 here and a stop raises it to 5,
    // this upload stays cancelled even after StopSendJob(false), because 4 no longer matches.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(this, [this, id, picFunc, path, generation] { runSendFile(id, picFunc, path, generation); },
                              Qt::QueuedConnection);
}

void PicSendJob::AppendPicData(const PicRepackInfo& picRepackInfo, const QString& path)
{
    // The slot is claimed before queueing, not when the work runs, so further requests are dropped
    // while this one is still waiting in the queue.
    if (!beginRetransmis())
        return;
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(this, [this, picRepackInfo, path, generation] { runAppendFile(picRepackInfo, path, generation); },
                              Qt::QueuedConnection);
}

void PicSendJob::BasicSendPicData(const PicPackInfo& picPackInfo)
{
    const quint64 generation = m_generation;
    // The lambda holds its own copy of the picture, so the caller's object may change or go away
    // before the job's thread gets to it.
    QMetaObject::invokeMethod(this, [this, picPackInfo, generation] { runSend(picPackInfo, generation); },
                              Qt::QueuedConnection);
}

void PicSendJob::BasicAppendPicData(const PicRepackInfo& picRepackInfo, const QByteArray& byteArray)
{
    if (!beginRetransmis())
        return;
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(this, [this, picRepackInfo, byteArray, generation] { runAppend(picRepackInfo, byteArray, generation); },
                              Qt::QueuedConnection);
}

void PicSendJob::StopSendJob(bool isStop)
{
    // Only a stop raises the generation; a call with false just reopens the job and leaves work
    // from before the stop outdated.
    if (isStop)
        ++m_generation;
    _isStop = isStop;
    // Frees the re-send slot on behalf of a stopped run, which does not clear it itself.
    _isRetransmis = false;
}

bool PicSendJob::beginRetransmis()
{
    if (_isStop)
        return false;
    bool idle = false;
    // Test and set are one atomic step, so of two threads arriving together only one gets the
    // slot.
    if (!_isRetransmis.compare_exchange_strong(idle, true))
        return false;
    return true;
}

void PicSendJob::NowSendData(const PicPackInfo& picPackInfo)
{
    CSender::getInstance().PicSned(picPackInfo);
}

void PicSendJob::waitForInterval()
{
    // The timer is invalid until the first packet, which therefore goes out without a wait.
    if (m_lastPacket.isValid()) {
        const qint64 intervalNs = qint64(INTERVAL_MS) * 1000 * 1000;
        // The remaining time is measured again after each sleep, so waking early cannot shorten
        // the interval. Adding 999 rounds up to whole microseconds: 1500 ns left becomes a sleep
        // of 2 µs, not 1.
        for (qint64 leftNs = intervalNs - m_lastPacket.nsecsElapsed(); leftNs > 0;
             leftNs = intervalNs - m_lastPacket.nsecsElapsed())
            QThread::usleep(quint64(leftNs + 999) / 1000);
    }
    // Restarted before the packet is handed over, so the time spent sending counts towards the
    // next interval.
    m_lastPacket.start();
}

void PicSendJob::runSendFile(qint64 id, int picFunc, QString path, quint64 generation)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LOG_OUTPUT(3, "Picture Open File Failed : id = %lld; picFunc = %d", id, picFunc);
        return;
    }
    PicPackInfo info;
    info.id = id;
    info.picFunc = picFunc;
    {
        // The digest covers the raw file, not its base64 text. The inner block releases the raw
        // bytes before the long streaming phase begins.
        const QByteArray bytes = file.readAll();
        info.md5 = genMD5(bytes);
        info.base64Buf = bytes.toBase64();
    }
    {
        // Held before the first packet leaves, so re-send requests for this path can be served
        // without reading the file again.
        QMutexLocker lock(&m_heldMutex);
        m_held = HeldPicture{path, id, picFunc, info.md5, info.base64Buf};
    }
    if (!stopped(generation))
        runSend(std::move(info), generation);
}

void PicSendJob::runSend(PicPackInfo info, quint64 generation)
{
    // QByteArray shares its data, so this keeps the text alive without copying it while the field
    // in `info` is emptied.
    const QByteArray base64 = info.base64Buf;
    info.base64Buf.clear(); // the packets carry their slice only
    info.packCount = packCount(base64.size());
    // An empty text has a packCount of 0: the loop sends nothing, and sendFinished is still
    // emitted.
    for (int index = 0; index < info.packCount && !stopped(generation); ++index) {
        info.packIndex = index;
        info.data = packSlice(base64, index).toStdString();
        waitForInterval();
        NowSendData(info);
    }
    LOG_OUTPUT(2, "Send_Pic_Data is success: id = %lld, Func = %d", info.id, info.picFunc);
    emit sendFinished(info.id, info.picFunc);
}

void PicSendJob::runAppendFile(PicRepackInfo request, QString path, quint64 generation)
{
    if (path.isEmpty()) {
        // After a stop the slot may already belong to a newer request. Clearing it from this
        // outdated run would let a second re-send start beside that one, so every exit below tests
        // the generation first.
        if (!stopped(generation))
            _isRetransmis = false;
        LOG_OUTPUT(3, "AppendPicData PicPath is empty : id = %lld; picFunc = %d", request.id, request.picFunc);
        emit appendFinished(request.id, request.picFunc);
        return;
    }
    HeldPicture held;
    {
        // Only the copy is made under the lock; file reading and paced sending happen outside it.
        QMutexLocker lock(&m_heldMutex);
        held = m_held;
    }
    if (held.path != path) {
        // Not the picture of the last upload: read it now, once, and keep it.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (!stopped(generation))
                _isRetransmis = false;
            LOG_OUTPUT(3, "AppendPicData Picture Open File Failed : id = %lld; picFunc = %d", request.id,
                       request.picFunc);
            emit appendFinished(request.id, request.picFunc);
            return;
        }
        const QByteArray bytes = file.readAll();
        // The whole record is replaced, so the next request for this path finds the text in
        // memory. Only one picture is held at a time.
        held = HeldPicture{path, request.id, request.picFunc, genMD5(bytes), bytes.toBase64()};
        QMutexLocker lock(&m_heldMutex);
        m_held = held;
    }
    // The digest ties the request to exact content. On a mismatch nothing is sent, since slices of
    // a different picture would not fit the packets the manager already has.
    if (held.md5 != request.md5) {
        if (!stopped(generation))
            _isRetransmis = false;
        LOG_OUTPUT(3, "AppendPicData MD5 is error : id = %lld; picFunc = %d", request.id, request.picFunc);
        emit appendFinished(request.id, request.picFunc);
        return;
    }
    // The slot is not released here, because the stop has done so already.
    if (stopped(generation)) {
        emit appendFinished(request.id, request.picFunc);
        return;
    }
    runAppend(std::move(request), held.base64, generation);
}

void PicSendJob::runAppend(PicRepackInfo request, QByteArray base64, quint64 generation)
{
    LOG_OUTPUT(2, "Append_Pic_Data Start... id = %lld, Func = %d, PackCount = %d", request.id, request.picFunc,
               request.repackCount);
    PicPackInfo info;
    info.id = request.id;
    info.md5 = request.md5;
    info.picFunc = request.picFunc;
    // Counted from the text itself; the request's repackCount is only logged. Re-sent packets thus
    // carry the same total as the first upload of that text.
    info.packCount = packCount(base64.size());
    for (const int index : validRepackIndices(request.repackIndex, info.packCount)) {
        if (stopped(generation))
            break;
        info.packIndex = index;
        info.data = packSlice(base64, index).toStdString();
        waitForInterval();
        NowSendData(info);
    }
    // A stop in the meantime has already cleared the flag for the next upload.
    if (!stopped(generation))
        _isRetransmis = false;
    emit appendFinished(request.id, request.picFunc);
}
