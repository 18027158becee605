#pragma once
// A lock-guarded list of decoder devices. Every operation takes the lock for
// its own duration; readers get copies.

#include "cprotocoldata.h"

#include <QMutex>
#include <QString>

#include <vector>

class CDecoderDeviceData
{
public:
    void addDeviceInfo(const sDecoderInfo& device);
    void deleteAllDeviceInfo();
    void deleteDeviceInfo(qint64 id);
    // A copy of the list (never a pointer another thread may change).
    std::vector<sDecoderInfo> getDeviceInfoList() const;
    sDecoderInfo getDefDeviceInfol(qint64 id) const;
    bool deviceInfoIsExist(qint64 id) const;
    QString getDeviceName(qint64 id) const;

private:
    mutable QMutex m_mtx;
    std::vector<sDecoderInfo> m_vDeviceInfo;
};
