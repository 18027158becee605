#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CSpliceSettingsWidgetData;

// Fills the screen-group page's data object from replies 11532 (all screen-
// group layouts) and 13019 (used and free output nodes; whichever page asked
// for them). Runs on the socket thread; the page's slots run queued.
class CSpliceSettingsObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CSpliceSettingsObserver(CSpliceSettingsWidgetData* pSpliceData, QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void layoutDataBack();
    void spliceNodeDataBack();

private:
    CSpliceSettingsWidgetData* m_pSpliceData;
};
