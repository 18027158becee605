#pragma once
// Keeps the OSD in use on the workspace's screens in the workspace model:
// the OSD with its background picture (11521) and which OSD is on (11542).
// Socket thread in, queued signals out (doc/threading.md).

#include "observer/iobserver.h"

#include <QObject>

class CScrnWidgetData;

class CScrnOsdObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    CScrnOsdObserver(CScrnWidgetData* pData, QObject* parent = nullptr);
    void responseData(int cmd, void* pData, int res) override;

signals:
    void scrnOsdDataBack();
    void scrnCurOsdUsedDataBack();

private:
    CScrnWidgetData* m_pScrnData; // not owned
};
