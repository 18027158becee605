/*
 * Builds the three device list requests, which carry no parameters: the request code alone tells
 * which list is asked for.
 */
#include "cdevicectrldatagen.h"

#include "cprotocolDefine.h"

void CDeviceCtrlDataGen::getDecoderDataGen(QByteArray& data) const
{
    generateProtocolData(host_decoderInfo, 0, QJsonObject(), data);
}

void CDeviceCtrlDataGen::getEncoderDataGen(QByteArray& data) const
{
    generateProtocolData(host_encoderInfo, 0, QJsonObject(), data);
}

void CDeviceCtrlDataGen::getDeviceNodeDataGen(QByteArray& data) const
{
    generateProtocolData(host_deviceNode, 0, QJsonObject(), data);
}
