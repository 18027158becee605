#pragma once
// Drawing area of an LCD splice: rows x columns of 16:9 screens with the
// bound node's IP and the screen size; output nodes dropped on a screen are
// bound to it; a delete hot spot unbinds; Ctrl + right-click asks for the
// node's blank-out value. Edits the editor's working copy of the wall in place.

#include "cprotocoldata.h"

#include <QWidget>

class CSpliceSettingsWidgetData;

class CLcdPaintWidget : public QWidget
{
    Q_OBJECT
public:
    CLcdPaintWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent = nullptr);

    void setEnableCtl(bool enable) { m_bHandleRight = enable; }

signals:
    void sigReturn();
    void sigUpdateDecoderList();
    void SigSetBlackoutParam(qint64 devID);

public slots:
    void updateLcdPaint();

private:
    sScrnLayoutInfo& m_scrnData;
    CSpliceSettingsWidgetData* m_pData = nullptr;
    bool m_bHandleRight = true;
};
