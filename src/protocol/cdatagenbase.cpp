/*
 * Turns JSON or raw bytes into framed protocol messages, with helpers that make the JSON values.
 * Large integers take two steps: idValue wraps their digits in a placeholder object, and
 * expandExactIntegers replaces it with bare digits once the JSON is text.
 */
#include "cdatagenbase.h"

#include "cprotocolDefine.h"

#include <QJsonDocument>

namespace {

// Key of the placeholder object idValue() uses for integers a double cannot
// hold. Keys of request bodies are always the builders' own constants, never
// outside text, so this key cannot come from data.
constexpr char kExactIntegerKey[] = "$exactInteger";
// A double has 53 significant bits, so beyond 2^53 neighbouring integers merge: 9007199254740993
// would become 9007199254740992.
constexpr qint64 kLargestExactDouble = qint64(1) << 53;

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Accepts "-12" and "7"; rejects an empty text, a lone "-", "+5" and "1.5".
bool isIntegerText(const QByteArray& digits)
{
    if (digits.isEmpty())
        return false;
    int i = digits.startsWith('-') ? 1 : 0;
    if (i == digits.size())
        return false;
    for (; i < digits.size(); ++i) {
        if (digits.at(i) < '0' || digits.at(i) > '9')
            return false;
    }
    return true;
}

} // namespace

void CDataGenBase::generateProtocolData(int flag, int subFlag, const QJsonObject& dataObject, QByteArray& outputData) const
{
    // The indented format matters: it writes the space after the colon that expandExactIntegers
    // searches for. Expansion comes before framing, so the header is built from the final body.
    const QByteArray body = expandExactIntegers(QJsonDocument(dataObject).toJson(QJsonDocument::Indented));
    outputData = FrameHeader::build(flag, subFlag, body, e_frame_json);
}

void CDataGenBase::generateProtocolData(int flag, int subFlag, const QJsonArray& dataArray, QByteArray& outputData) const
{
    const QByteArray body = expandExactIntegers(QJsonDocument(dataArray).toJson(QJsonDocument::Indented));
    outputData = FrameHeader::build(flag, subFlag, body, e_frame_json);
}

void CDataGenBase::generateProtocolData(int flag, int subFlag, const QByteArray& bufData, QByteArray& outputData) const
{
    outputData = FrameHeader::build(flag, subFlag, bufData, e_frame_binary);
}

QJsonValue CDataGenBase::idValue(qint64 value)
{
    if (value >= -kLargestExactDouble && value <= kLargestExactDouble)
        return QJsonValue(double(value)); // exact, written without fraction
    QJsonObject placeholder;
    placeholder.insert(QLatin1String(kExactIntegerKey), QString::number(value));
    return placeholder;
}

QJsonValue CDataGenBase::colourValue(quint32 argb)
{
    // Every 32-bit unsigned value fits a double exactly; 0xFF000000 is written as 4278190080, not
    // as a negative number.
    return QJsonValue(double(argb));
}

QJsonValue CDataGenBase::textValue(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), int(utf8.size()));
}

QJsonValue CDataGenBase::textValue(const QByteArray& utf8)
{
    return QString::fromUtf8(utf8);
}

QJsonValue CDataGenBase::textValue(const QString& text)
{
    return text;
}

// Copies the text while replacing each placeholder, braces included, with its digits. Anything
// that doesn't match the full pattern stays unchanged.
QByteArray CDataGenBase::expandExactIntegers(const QByteArray& json)
{
    const QByteArray keyText = QByteArray("\"") + kExactIntegerKey + "\": \"";
    if (!json.contains(keyText))
        return json;

    // Inside a JSON string every quotation mark is escaped, so an unescaped
    // '{', blanks and the quoted key can only be the placeholder object itself.
    QByteArray out;
    out.reserve(json.size());
    int from = 0;
    for (int keyAt = json.indexOf(keyText); keyAt >= 0; keyAt = json.indexOf(keyText, keyAt + 1)) {
        int open = keyAt - 1;
        // The scan back stops at from, so it never reaches text already written out.
        while (open >= from && isBlank(json.at(open)))
            --open;
        // Skipping leaves from where it is, so this stretch is copied later with the text around
        // it.
        if (open < from || json.at(open) != '{')
            continue;
        const int digitsAt = keyAt + keyText.size();
        const int digitsEnd = json.indexOf('"', digitsAt);
        if (digitsEnd < 0)
            break;
        int close = digitsEnd + 1;
        while (close < json.size() && isBlank(json.at(close)))
            ++close;
        if (close >= json.size() || json.at(close) != '}')
            continue;
        const QByteArray digits = json.mid(digitsAt, digitsEnd - digitsAt);
        if (!isIntegerText(digits))
            continue;
        // For {"id": {"$exactInteger": "9007199254740993"}} this copies {"id": and the space, then
        // the digits; from then points at the last brace.
        out.append(json.constData() + from, open - from);
        out.append(digits);
        from = close + 1;
        // The loop's keyAt + 1 resumes the search just after the closing brace.
        keyAt = close;
    }
    out.append(json.constData() + from, json.size() - from);
    return out;
}
