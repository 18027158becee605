#pragma once
// Settings column of an LCD splice: name, resolution of one screen, rows and
// columns, frame rate, background colour, output marking and test, and
// clearing bindings. Edits the editor's working copy of the wall in place;
// only marking and test reach the manager from here. Every change of
// resolution, rows or columns rebuilds the screens unbound.

#include "cprotocoldata.h"

#include <QWidget>

class CBanWheelComboBox;
class CColorButton;
class CLineEdit;
class CSpliceSettingsWidgetData;
class LineEdit;
class QLabel;
class QPushButton;

class CLCDScrnSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    CLCDScrnSettingsWidget(sScrnLayoutInfo& scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent = nullptr);

    void initLcdSettingsData() { updateLcdSettingsData(); }
    void ClearOutputOperation();
    void setEnableCtl(bool enable);

    // The resolution presets of one screen, "width*height".
    static QStringList resolutionPresets();

signals:
    void sigUpdateLcdScrnPaint();
    void sigUpdateDecoderList();

public slots:
    void updateLcdSettingsData();
    void scrnNameChanged(QString text);
    void scrnDataFinished();
    void scrnRatioChanged(int index);
    void rowAndColumnChanged(QString text);
    void scrnOtherDataChanged(QString text);
    void frameRateChanged(QString frameRate);
    void outputMarkHandle(bool check);
    void outputTestHandle(bool check);
    void ClearChannelbind();

private:
    void setSpaceRanges(int screenWidth, int screenHeight);

    CSpliceSettingsWidgetData* m_pData = nullptr;
    sScrnLayoutInfo& m_scrnData;
    bool m_editIsUpdate = false;
    LineEdit* m_pScrnNameEdit = nullptr;
    CLineEdit* m_pRowEdit = nullptr;
    CLineEdit* m_pColumnEdit = nullptr;
    CLineEdit* m_pHoriSpaceEdit = nullptr;
    CLineEdit* m_pVertSpaceEdit = nullptr;
    CBanWheelComboBox* m_pScrnRatioComBox = nullptr;
    CBanWheelComboBox* m_pFrameRateBox = nullptr;
    CColorButton* m_pBackClrBtn = nullptr;
    QPushButton* m_pOutputMark = nullptr;
    QPushButton* m_pOutputTest = nullptr;
    QPushButton* _pClearButton = nullptr;
};
