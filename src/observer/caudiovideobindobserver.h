#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CAudioVideoBindWidgetData;

// Fills the audio/video-binding page's data object from reply 13022 (devices
// and bindings). Runs on the socket thread; the page's slot runs queued.
class CAudioVideoBindObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CAudioVideoBindObserver(CAudioVideoBindWidgetData* pBindData, QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void audioVideoBindDataBack();

private:
    CAudioVideoBindWidgetData* m_pBindData;
};
