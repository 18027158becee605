/*
 * Turns a request body into a complete frame: the overloads pass both codes and the body bytes to
 * FrameHeader::build(), mark JSON as e_frame_json and raw bytes as e_frame_binary, and replace
 * whatever outputData held before.
 */
#include "cdatagenbase.h"

#include "cprotocolDefine.h"

#include <QJsonDocument>

void CDataGenBase::generateProtocolData(int flag, int subFlag, const QJsonObject& dataObject, QByteArray& outputData) const
{
    outputData = FrameHeader::build(flag, subFlag, QJsonDocument(dataObject).toJson(QJsonDocument::Indented), e_frame_json);
}

void CDataGenBase::generateProtocolData(int flag, int subFlag, const QJsonArray& dataArray, QByteArray& outputData) const
{
    outputData = FrameHeader::build(flag, subFlag, QJsonDocument(dataArray).toJson(QJsonDocument::Indented), e_frame_json);
}

void CDataGenBase::generateProtocolData(int flag, int subFlag, const QByteArray& bufData, QByteArray& outputData) const
{
    outputData = FrameHeader::build(flag, subFlag, bufData, e_frame_binary);
}
