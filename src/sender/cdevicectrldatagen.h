#pragma once

#include "protocol/cdatagenbase.h"

// Request bodies of the device lists; all three are empty objects.
class CDeviceCtrlDataGen : public CDataGenBase
{
public:
    void getDecoderDataGen(QByteArray& data) const;
    void getEncoderDataGen(QByteArray& data) const;
    void getDeviceNodeDataGen(QByteArray& data) const;
};
