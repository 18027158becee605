#pragma once
// Keeps the background picture in use on the workspace's current screen in
// the workspace model: whether it is on (11543) and which picture (11544).
// The picture reply names no screen; it belongs to the screen of the last
// enable report, and is taken only while that screen is current.
// Socket thread in, queued signals out (doc/threading.md).

#include "observer/iobserver.h"

#include <QObject>

#include <atomic>

class CScrnWidgetData;

class CScrnBgpicObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    CScrnBgpicObserver(CScrnWidgetData* pData, QObject* parent = nullptr);
    void responseData(int cmd, void* pData, int res) override;

signals:
    void scrnCurbgpicDataBack();
    void scrnCurbgpicEnableBack();

private:
    CScrnWidgetData* m_pScrnData; // not owned
    std::atomic<qint64> m_pGetScrnID{0}; // screen of the last enable report
};
