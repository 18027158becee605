#pragma once

#include "replyrecord.h"

#include <QJsonArray>
#include <QJsonObject>

#include <string>
#include <type_traits>
#include <utility>

struct sCmdPack;

// Common base of the reply parsers: envelope readers and the fan-out to the
// observers. Each parser adds a non-virtual parseData(const sCmdPack&).
class CParseBase
{
public:
    // Registered observers (only when pVoid is not null), then the sync observer.
    void responseData(int cmd, void* pVoid, int res);

    // True while the notification being handed out stands for a reply whose
    // body could not be read (its record, if any, is a placeholder), false
    // for a readable one and for a refusal, whose "res" alone says it. Read
    // by the observers on the socket thread during the fan-out.
    static bool replyUnreadable();
    // A new frame is about to be parsed: nothing of the last one is unreadable.
    // Its body's digest is kept for the notifications it brings.
    static void beginFrame(const sCmdPack& pack);
    // A digest of the body of the frame whose notifications are being handed
    // out on this thread (0: none known, as for the local link-lost event):
    // tells a copy of an answer from another answer.
    static quint64 frameDigest();
    // Tells apart the notifications handed out on this thread: a new number
    // for each, unique across threads, so that whoever decides something
    // once per reply can tell a new reply from the one being handed out.
    static quint64 notificationSerial();

    // The result under "res": a whole number in the 32-bit range is taken as
    // it is; any other value counts as failure (-1), never as success.
    static int readResult(const QJsonValue& value);

protected:
    // Envelope {"res": n, "data": {...}}. False when the body is not a JSON
    // object or has no usable "res"; then no observer gets a record but the
    // result-only placeholder, and every observer gets the reply as
    // unreadable (KORV_FAILED).
    bool getObject(const sCmdPack& pack, QJsonObject& object, int& res);
    // Envelope {"res": n, "data": [...]}.
    bool getArray(const sCmdPack& pack, QJsonArray& array, int& res);

    // Typed notification: every record a parser hands on goes through these,
    // so its type always matches the table in replyrecord.h.

    // Hands on `record` (result 0) as the record of the constant code Code.
    template<int Code, class T>
    void notifyRecord(T& record, int res = 0)
    {
        static_assert(isRecordOf<T>(Code), "record type differs from the reply table");
        responseData(Code, &record, res);
    }

    // The same for a code known only at run time (handlers serving several
    // codes); a mismatch is refused rather than handed to the observers.
    template<class T>
    void notifyRecord(int cmd, T& record, int res = 0)
    {
        if (!isRecordOf<T>(cmd)) {
            reportTypeMismatch(cmd);
            return;
        }
        responseData(cmd, &record, res);
    }

    // No record: only the sync observer hears of it.
    void notifyFailure(int cmd, int res) { responseData(cmd, nullptr, res); }

    // The placeholder of a result-only reply, so that every observer sees the result.
    void notifyResult(int cmd, int res);

    // A whole result-only handler: reads the envelope and notifies the
    // placeholder with its result, whatever it is. -1 when unreadable.
    int handleResultOnly(const sCmdPack& pack);

    // Handlers of replies whose "data" is an object (array): an unreadable
    // envelope notifies nobody, a non-zero result only the waiter; otherwise
    // decode(data, record) fills a fresh record of the table's type for Code,
    // which is handed on with result 0.
    // A reply that cannot be read never replaces good data. A decode that
    // returns bool (the lists a page shows, and records that must name their
    // screen group) says whether it could read the payload; then an object
    // "data" missing or of the other shape, or decode returning false, means
    // the observers get no record (they keep what they have), the waiter gets
    // KORV_FAILED, and the fault is logged once. A decode returning nothing
    // reads an object "data" of another shape as empty. Lists follow
    // CJsonReader::array, whatever the decode: null or absent is an empty
    // list (a list "data" too), while a list that holds another type (a list
    // "data", or any list the decode reads through CJsonReader, nested ones
    // included) makes the reply unreadable the same way. `unreadableResult`
    // is what the waiter gets for a body that cannot be read.
    template<int Code, class Decode>
    int handleObjectReply(const sCmdPack& pack, Decode&& decode, int unreadableResult = KORV_FAILED)
    {
        return handlePayloadReply<Code, QJsonObject>(pack, std::forward<Decode>(decode), unreadableResult);
    }

    template<int Code, class Decode>
    int handleArrayReply(const sCmdPack& pack, Decode&& decode)
    {
        return handlePayloadReply<Code, QJsonArray>(pack, std::forward<Decode>(decode));
    }

    // Logs once that reply `cmd` could not be read (until it is read again).
    static void noteUnreadable(int cmd);
    static void noteReadable(int cmd);

    // Bracket the decoding of one reply for handlers that do not go through
    // handleObjectReply/handleArrayReply. beginDecode() forgets the lists of
    // the wrong shape noted before; finishDecode() is true when `decoded`
    // and no list held another type, and notes the reply as readable, or
    // logs once why it is not (the handler then hands on no record).
    static void beginDecode();
    static bool finishDecode(int cmd, bool decoded);

private:
    // Set by finishDecode() when it refuses a body; cleared once the reply's
    // notification has been handed out, and at each new frame (a handler may
    // refuse a body and hand nothing out). Socket thread.
    static thread_local bool s_replyUnreadable;
    static thread_local quint64 s_notificationSerial;
    static thread_local quint64 s_frameDigest;

    // What the log calls reply `cmd`; its faults are noted under it.
    static std::string subjectOf(int cmd);
    static bool payloadOf(const QJsonValue& data, QJsonObject& object);
    static bool payloadOf(const QJsonValue& data, QJsonArray& array);

    template<int Code, class Payload, class Decode>
    int handlePayloadReply(const sCmdPack& pack, Decode&& decode, int unreadableResult = KORV_FAILED)
    {
        QJsonValue dataValue;
        int res = -1;
        if (!readEnvelope(pack, dataValue, res))
            return -1;
        if (res != 0) {
            notifyFailure(Code, res);
            return 1;
        }
        Payload data;
        ReplyRecordT<Code> record{};
        beginDecode();
        const bool shaped = payloadOf(dataValue, data);
        bool decoded = true;
        if constexpr (std::is_same<decltype(decode(data, record)), bool>::value)
            decoded = shaped && decode(data, record);
        else
            decode(data, record); // "data" absent or null, or an object one of another shape, reads as empty
        if (!finishDecode(Code, decoded)) {
            notifyFailure(Code, unreadableResult);
            return 1;
        }
        notifyRecord<Code>(record);
        return 1;
    }

    static void reportTypeMismatch(int cmd);
    // A reply without a usable envelope: the observers, the waiter and the
    // sync observer get it as unreadable (KORV_FAILED), with no record, or
    // with the result-only placeholder for a result-only code.
    void notifyNoEnvelope(int cmd);
    bool readEnvelope(const sCmdPack& pack, QJsonValue& data, int& res);
};
