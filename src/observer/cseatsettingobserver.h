#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CSeatSettingWidgetData;

// Fills the seat page's data object from replies 12006 (all seats) and 13019
// (used and free output nodes; whichever page asked for them). Runs on the
// socket thread; the page's slots run queued.
class CSeatSettingObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CSeatSettingObserver(CSeatSettingWidgetData* pSeatData, QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void seatAllDataBack();
    void seatNodeDataBack();

private:
    CSeatSettingWidgetData* m_pSeatData;
};
