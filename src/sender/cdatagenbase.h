#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>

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
};
