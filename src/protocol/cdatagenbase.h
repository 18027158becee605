#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <string>

// Frame writer: header + body. The body builders of every domain derive from it.
class CDataGenBase
{
public:
    // JSON object body, written indented (the form every request uses).
    void generateProtocolData(int flag, int subFlag, const QJsonObject& dataObject, QByteArray& outputData) const;
    // JSON array body.
    void generateProtocolData(int flag, int subFlag, const QJsonArray& dataArray, QByteArray& outputData) const;
    // Raw bytes, frame type 1.
    void generateProtocolData(int flag, int subFlag, const QByteArray& bufData, QByteArray& outputData) const;

    // Body values shared by the builders.
    // A 64-bit id or integer, written as a JSON integer with its exact value.
    // Qt 5 keeps every JSON number as a double, which rounds integers beyond
    // 2^53; such values travel as a placeholder object that the frame writer
    // replaces by the exact digits.
    static QJsonValue idValue(qint64 value);
    // An unsigned 32-bit colour (0xAARRGGBB), never written negative.
    static QJsonValue colourValue(quint32 argb);
    // 8-bit text holding UTF-8.
    static QJsonValue textValue(const std::string& utf8);
    static QJsonValue textValue(const QByteArray& utf8);
    static QJsonValue textValue(const QString& text);

    // Replaces the placeholders of idValue() in serialised JSON text by their digits.
    static QByteArray expandExactIntegers(const QByteArray& json);
};
