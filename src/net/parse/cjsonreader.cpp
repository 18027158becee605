#include "cjsonreader.h"

#include "logger/clogger.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace {
// 2^63: the first double above the signed 64-bit range.
constexpr double kTwoPow63 = 9223372036854775808.0;
}

int64_t CJsonReader::toId(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // Converting a double outside the range is undefined; such an id cannot
    // name anything, so it reads as "no id".
    if (!std::isfinite(number) || number >= kTwoPow63 || number < -kTwoPow63)
        return 0;
    return static_cast<int64_t>(number); // truncates toward zero
}

int CJsonReader::toInt(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number)
        || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(number);
}

uint32_t CJsonReader::toColour(const QJsonValue& value)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(toId(value)) & 0xFFFFFFFFu);
}

bool CJsonReader::toBool(const QJsonValue& value)
{
    return value.isBool() && value.toBool();
}

bool CJsonReader::toFlag(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    return false;
}

double CJsonReader::toReal(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0.0;
    const double number = value.toDouble();
    return std::isfinite(number) ? number : 0.0;
}

std::string CJsonReader::toText(const QJsonValue& value)
{
    return value.isString() ? value.toString().toStdString() : std::string();
}

QJsonObject CJsonReader::toObject(const QJsonValue& value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonArray CJsonReader::toArray(const QJsonValue& value)
{
    return value.isArray() ? value.toArray() : QJsonArray();
}

namespace {
// Frames are dispatched one at a time per thread (socket thread, GUI thread
// for the local event), so the budget is per thread.
thread_local int t_frameEntriesLeft = CJsonReader::kMaxFrameEntries;
} // namespace

void CJsonReader::resetFrameBudget()
{
    t_frameEntriesLeft = kMaxFrameEntries;
}

int CJsonReader::boundedSize(const QJsonArray& array)
{
    const int size = array.size();
    int taken = qMin(size, kMaxListEntries);
    if (taken > t_frameEntriesLeft)
        taken = t_frameEntriesLeft;
    t_frameEntriesLeft -= taken;
    if (taken < size)
        LOG_OUTPUT(3, "reply list of %d entries cut to %d", size, taken);
    return taken;
}

namespace {
// The first list key of the reply being decoded on this thread that held
// another type, with that type; empty while every list had its shape.
thread_local std::string t_misshapenList;

const char* typeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a boolean";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a string";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Array:
        return "a list";
    case QJsonValue::Undefined:
        break;
    }
    return "nothing";
}
} // namespace

void CJsonReader::beginReply()
{
    t_misshapenList.clear();
}

std::string CJsonReader::misshapenList()
{
    return t_misshapenList;
}

void CJsonReader::noteMisshapenList(const char* key, const QJsonValue& value)
{
    if (t_misshapenList.empty())
        t_misshapenList = std::string("\"") + key + "\" holds " + typeName(value) + " where a list is expected";
}

QJsonArray CJsonReader::array(const char* key) const
{
    QJsonArray list;
    arrayOf(key, list); // notes a list of another type; empty then
    return list;
}

bool CJsonReader::arrayOf(const char* key, QJsonArray& out) const
{
    return readList(key, value(key), out);
}

bool CJsonReader::readList(const char* key, const QJsonValue& value, QJsonArray& out)
{
    if (value.isArray()) {
        out = value.toArray();
        return true;
    }
    out = QJsonArray();
    if (isNothing(value))
        return true;
    noteMisshapenList(key, value);
    return false;
}

namespace {
std::mutex g_faultMutex;
std::atomic<int> g_faultsLogged{0};

// Subject -> the fault last logged for it. Subjects are a fixed set of
// reply codes and list names, so the map stays small.
std::unordered_map<std::string, std::string>& lastFaults()
{
    static auto* faults = new std::unordered_map<std::string, std::string>; // never destroyed
    return *faults;
}
} // namespace

bool CJsonReader::noteFault(const std::string& subject, const std::string& fault)
{
    {
        std::lock_guard<std::mutex> locker(g_faultMutex);
        auto& faults = lastFaults();
        if (fault.empty()) {
            faults.erase(subject);
            return false;
        }
        const auto found = faults.find(subject);
        if (found != faults.end() && found->second == fault)
            return false;
        faults[subject] = fault;
    }
    ++g_faultsLogged;
    LOG_OUTPUT(3, "%s: %s", subject.c_str(), fault.c_str());
    return true;
}

int CJsonReader::faultsLogged()
{
    return g_faultsLogged.load();
}

void CJsonReader::reportList(const char* listName, int elements, bool readable, const listids::Dropped& dropped,
                             const listids::Dropped& nested)
{
    std::string fault;
    if (!readable) {
        fault = "none of its " + std::to_string(elements) + " entries could be read; the last good list is kept";
    } else if (dropped.any() || nested.any()) {
        fault = "dropped " + std::to_string(dropped.notPositive) + " entries without a valid id and "
                + std::to_string(dropped.repeated) + " with a repeated id (the first is kept)";
        if (nested.any())
            fault += "; in their id lists " + std::to_string(nested.notPositive) + " invalid and "
                     + std::to_string(nested.repeated) + " repeated ids";
    }
    noteFault(std::string("reply list ") + listName, fault);
}
