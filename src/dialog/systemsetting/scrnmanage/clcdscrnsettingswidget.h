#pragma once
// Settings column of an LCD splice: name, resolution of one screen, rows and
// columns, frame rate, background colour, output marking and test, and
// clearing bindings. Edits the editor's working copy of the wall in place;
// only marking and test reach the manager from here.

#include "cprotocoldata.h"

#include <QWidget>

class CSpliceSettingsWidgetData;

class CLCDScrnSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    CLCDScrnSettingsWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent = nullptr);

    void initLcdSettingsData() { updateLcdSettingsData(); }
    void ClearOutputOperation();
    void setEnableCtl(bool enable);

signals:
    void sigUpdateLcdScrnPaint();
    void sigUpdateDecoderList();

public slots:
    void updateLcdSettingsData();

private:
    CSpliceSettingsWidgetData* m_pData = nullptr;
    sScrnLayoutInfo& m_scrnData;
};
