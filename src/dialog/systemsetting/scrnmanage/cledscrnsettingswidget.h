#pragma once
// Settings column of an LED wall: name, total resolution, the rows and
// columns of the generated channel grid, frame rate, background colour, the
// geometry of one channel, output marking and test, and clearing bindings.
// Edits the editor's working copy of the wall in place; only marking and
// test reach the manager from here.

#include "cprotocoldata.h"

#include <QWidget>

class CBanWheelComboBox;
class CColorButton;
class CLineEdit;
class CSpliceSettingsWidgetData;
class LineEdit;
class QPushButton;
class QVBoxLayout;

class CLEDScrnSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    CLEDScrnSettingsWidget(sScrnLayoutInfo* scrnData, CSpliceSettingsWidgetData* pData, QWidget* parent = nullptr);

    void initLedSettingsData() { updateLedSettingsData(); }
    void ClearOutputOperation();
    void setEnableCtl(bool enable);

signals:
    void sigUpdateLedScrnPaint();
    void sigUpdateDecoderList();
    void sigCurChannelEdit(int index);

public slots:
    void updateLedSettingsData();
    void updateCurChannel(int channel);
    void scrnNameChanged(QString text);
    void scrnRatioChanged(QString text);
    void rowAndColumnChanged(QString text);
    void frameRateChanged(QString frameRate);
    void channelChanged(QString index);
    void positionXChanged(bool isFinished = false);
    void positionYChanged(bool isFinished = false);
    void positionWHChanged(QString text);
    void outputMarkHandle(bool check);
    void outputTestHandle(bool check);
    void clearChannelbind();

private:
    void updateChannelInfo();
    void rebuildChannels();
    // Channel number n is the channel at position n - 1; null when none.
    sChannelInfo* channelAt(int number);
    void positionChanged(bool horizontal, bool isFinished);

    CSpliceSettingsWidgetData* m_pData = nullptr;
    sScrnLayoutInfo* m_scrnData = nullptr;
    bool m_editIsUpdate = false;
    QVBoxLayout* pScrnBoxLayout = nullptr;
    LineEdit* m_pScrnNameEdit = nullptr;
    CLineEdit* m_pRatioWEdit = nullptr;
    CLineEdit* m_pRatioHEdit = nullptr;
    CLineEdit* m_pRowEdit = nullptr;
    CLineEdit* m_pColumnEdit = nullptr;
    CColorButton* m_pBackClrBtn = nullptr;
    CBanWheelComboBox* m_pFrameRateBox = nullptr;
    QVBoxLayout* pChanBoxLayout = nullptr;
    CLineEdit* m_pChannelEdit = nullptr;
    CLineEdit* m_pPosiXEdit = nullptr;
    CLineEdit* m_pPosiYEdit = nullptr;
    CLineEdit* m_pWidthEdit = nullptr;
    CLineEdit* m_pHeightEdit = nullptr;
    QPushButton* m_pOutputMark = nullptr;
    QPushButton* m_pOutputTest = nullptr;
    QPushButton* _pClearButton = nullptr;
};
