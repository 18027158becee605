#pragma once
// Stores the camera list reply (11003) in the camera store when it differs,
// announces it and keeps the camera previews in step.
// Runs on the socket thread; process-wide, registered by the module switcher.

#include <QObject>
#include <QString>

#include <string>

#include "observer/iobserver.h"

class CIpcSignalSrcObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    static CIpcSignalSrcObserver* getInstanceObject();

    void responseData(int cmd, void* pData, int res) override;

    // The first dotted address in url when it does not start the text;
    // empty otherwise.
    static std::string extractIpFromUrl(const std::string& url);

signals:
    void ipcSignalDataBack();

private:
    CIpcSignalSrcObserver() = default;
    void checkPlayer();
};
