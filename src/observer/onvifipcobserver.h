#pragma once

#include "observer/iobserver.h"

#include <QObject>

#include <atomic>

class OnvifIpcDlgData;
class OnvifIpcCtrlData;

// Writes the manager's ONVIF replies into the discovery dialog's data
// (12801 scan, 12802 login details) or the pan-tilt-zoom page's data (12801),
// and reports failed camera steps (12803, 12805). Runs on the socket thread;
// the pages' slots run queued.
class OnvifIpcObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit OnvifIpcObserver(OnvifIpcDlgData* onvifData, QObject* parent = nullptr);

    // Set by the page on the GUI thread; read by replies on the socket thread.
    void SetIpcCtrlData(OnvifIpcCtrlData* onvifCtrlData) { _onvifCtrlData = onvifCtrlData; }
    // The discovery dialog lets a scan reply in only while its own scan is
    // outstanding (one reply per scan) and no add runs; without a call every
    // reply counts.
    void SetScanOutstanding(bool outstanding)
    {
        _scanGated = true;
        _scanOutstanding = outstanding;
    }

    void responseData(int cmd, void* pData, int res) override;

signals:
    void SigOnvifIpcScanOver();
    void SigOnvifIpcCtrlOver();
    void SigLoginResult(int errroValue);
    void SigCtrlFailed(int errroValue);

private:
    OnvifIpcDlgData* _onvifData;
    std::atomic<OnvifIpcCtrlData*> _onvifCtrlData{nullptr};
    std::atomic<bool> _scanGated{false};
    std::atomic<bool> _scanOutstanding{false};
};
