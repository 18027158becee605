#include "cparsebase.h"

#include "cjsonparsehelper.h"
#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "logger/clogger.h"
#include "observer/cobservercontainer.h"

#include <QHash>

#include <atomic>
#include <limits>
#include <string>

thread_local bool CParseBase::s_replyUnreadable = false;
thread_local quint64 CParseBase::s_notificationSerial = 0;
thread_local quint64 CParseBase::s_frameDigest = 0;

namespace {
std::atomic<quint64> g_lastNotification{0};
} // namespace

void CParseBase::responseData(int cmd, void* pVoid, int res)
{
    s_notificationSerial = ++g_lastNotification;
    CObserverContainer::getInstance().fanOut(cmd, pVoid, res);
    s_replyUnreadable = false;
}

quint64 CParseBase::notificationSerial()
{
    return s_notificationSerial;
}

bool CParseBase::replyUnreadable()
{
    return s_replyUnreadable;
}

void CParseBase::beginFrame(const sCmdPack& pack)
{
    s_replyUnreadable = false;
    s_frameDigest = 0;
    if (pack.pBuf) {
        // Code and body; never 0, which stands for none known.
        const quint64 body = qHashBits(pack.pBuf, pack.bufLen, uint(pack.cmdType));
        s_frameDigest = (quint64(uint(pack.cmdType)) << 32 | body) | 1;
    }
}

quint64 CParseBase::frameDigest()
{
    return s_frameDigest;
}

int CParseBase::readResult(const QJsonValue& value)
{
    if (!value.isDouble())
        return -1;
    const double number = value.toDouble();
    if (number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max())
        || number != double(qint64(number)))
        return -1;
    return int(number);
}

bool CParseBase::readEnvelope(const sCmdPack& pack, QJsonValue& data, int& res)
{
    res = -1;
    QJsonObject envelope;
    std::string fault;
    if (!getJsonObject(pack, envelope, &fault)) {
        // No observer gets a record of it; the log is told (once per fault).
        CJsonReader::noteFault(subjectOf(pack.cmdType), fault + "; it is handed on as a reply that cannot be read");
        notifyNoEnvelope(pack.cmdType);
        return false;
    }
    const QJsonValue resValue = envelope.value(QStringLiteral("res"));
    if (resValue.isUndefined() || resValue.isNull()) {
        notifyNoEnvelope(pack.cmdType);
        return false;
    }
    res = readResult(resValue);
    // The payload is read only on success.
    if (res == 0)
        data = envelope.value(QStringLiteral("data"));
    return true;
}

bool CParseBase::getObject(const sCmdPack& pack, QJsonObject& object, int& res)
{
    QJsonValue data;
    if (!readEnvelope(pack, data, res))
        return false;
    if (data.isObject())
        object = data.toObject();
    return true;
}

bool CParseBase::getArray(const sCmdPack& pack, QJsonArray& array, int& res)
{
    QJsonValue data;
    if (!readEnvelope(pack, data, res))
        return false;
    if (data.isArray())
        array = data.toArray();
    return true;
}

void CParseBase::notifyNoEnvelope(int cmd)
{
    // Still an answer, one that cannot be read: a caller waiting for it
    // fails at once instead of at its time-out, and a read of a page is
    // read again as after a refusal, not taken for one the manager dropped.
    s_replyUnreadable = true;
    if (isResultOnly(cmd)) {
        // Its observers see a failure of their own code, so that an answer
        // paired with a request is never left for the next one.
        sResultOnly placeholder;
        responseData(cmd, &placeholder, KORV_FAILED);
        return;
    }
    notifyFailure(cmd, KORV_FAILED);
}

void CParseBase::notifyResult(int cmd, int res)
{
    if (!isResultOnly(cmd)) {
        reportTypeMismatch(cmd);
        return;
    }
    sResultOnly placeholder;
    responseData(cmd, &placeholder, res);
}

int CParseBase::handleResultOnly(const sCmdPack& pack)
{
    QJsonObject unused;
    int res = -1;
    if (!getObject(pack, unused, res))
        return -1;
    noteReadable(pack.cmdType);
    notifyResult(pack.cmdType, res);
    return 1;
}

void CParseBase::reportTypeMismatch(int cmd)
{
    Q_ASSERT_X(false, "CParseBase", "record type differs from the reply table");
    LOG_OUTPUT(4, "reply %d: record type differs from the reply table, not handed on", cmd);
}

bool CParseBase::payloadOf(const QJsonValue& data, QJsonObject& object)
{
    if (!data.isObject())
        return false;
    object = data.toObject();
    return true;
}

bool CParseBase::payloadOf(const QJsonValue& data, QJsonArray& array)
{
    // "data" is itself the reply's list: null or absent, it is empty.
    return CJsonReader::readList("data", data, array);
}

std::string CParseBase::subjectOf(int cmd)
{
    return "reply " + std::to_string(cmd);
}

void CParseBase::noteUnreadable(int cmd)
{
    CJsonReader::noteFault(subjectOf(cmd),
                           "\"data\" is missing, of the wrong type or without readable entries; "
                           "the last good data is kept");
}

void CParseBase::noteReadable(int cmd)
{
    CJsonReader::noteFault(subjectOf(cmd), std::string());
}

void CParseBase::beginDecode()
{
    CJsonReader::beginReply();
}

bool CParseBase::finishDecode(int cmd, bool decoded)
{
    const std::string misshapen = CJsonReader::misshapenList();
    if (!misshapen.empty()) {
        CJsonReader::noteFault(subjectOf(cmd), misshapen + "; the last good data is kept");
        s_replyUnreadable = true;
        return false;
    }
    if (!decoded) {
        noteUnreadable(cmd);
        s_replyUnreadable = true;
        return false;
    }
    noteReadable(cmd);
    return true;
}
