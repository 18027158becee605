#pragma once
// Editor of one screen group (wall), for an existing wall and for a new one.
// It keeps a working copy of the wall that the LED form and canvas and the
// LCD form and canvas edit in place; the walls held by the data object are
// never touched here. Saving checks the copy and hands it to the page, which
// sends it; output marking and test are sent by the forms at once.

#include "cprotocoldata.h"

#include <QString>
#include <QWidget>

#include <vector>

class CLCDScrnSettingsWidget;
class CLEDScrnSettingsWidget;
class CLcdPaintWidget;
class CLedPaintWidget;
class CSpliceSettingsWidgetData;
class QPushButton;
class QScrollArea;
class QStackedWidget;

class CSingleScrnSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSingleScrnSetWidget(CSpliceSettingsWidgetData* pData, QWidget* parent = nullptr);

    void openAndSetScrn(qint64 scrnID);
    void openAndCtreateScrn(int scrnType);
    void openWidgetAndUpdate(int scrnType);
    void updateLedData();
    void updateLcdData();
    void updateSetScrn();
    void setEnableCtl(bool enable);
    void ClearOutputOperation();

    // The working copy (for the page and tests).
    const sScrnLayoutInfo& currentScrn() const { return m_curScrnInfo; }
    bool isSaveWidget() const { return m_pIsSaveWidget; }

    // The first failing save check of `scrn` against the walls `others`, or
    // an empty text when the wall may be saved; `kind` is the message kind.
    static QString saveCheckFailure(const sScrnLayoutInfo& scrn, const std::vector<sScrnLayoutInfo>& others,
                                    EDialogType* kind = nullptr);

    static const int CHANNEL_MIN_WIDTH = 480;
    static const int CHANNEL_MIN_HEIGHT = 270;
    static const int CHANNEL_MAX_WIDTH = 8192;
    static const int CHANNEL_MAX_HEIGHT = 8192;
    static const int LOAD_MAX_W = 4096;
    static const int LOAD_MAX_H = 2160;

signals:
    void sigSwitch2ScrnGroup();
    void sigSaveSingleScrnData(sScrnLayoutInfo scrnInfo, bool isSave);
    void sigUpdateDecoderList();

public slots:
    void saveSingleScrnData();
    void OnSwitch2ScrnGroup();
    void OnSetBlackoutParam(qint64 devID);

private:
    // Lays out one page: the canvas, then the form's scroll area over the
    // return and save buttons.
    void buildPage(QWidget* page, QWidget* canvas, QScrollArea* scrollArea, QWidget* form, const QString& barName,
                   QPushButton*& saveBtn, QPushButton*& returnBtn);

    bool m_pIsSaveWidget = true;
    QStackedWidget* m_pStackedWidget = nullptr;
    CLcdPaintWidget* m_pLcdPaintWidget = nullptr;
    QScrollArea* m_pLcdScrollArea = nullptr;
    CLCDScrnSettingsWidget* m_pLCDSettingsWidget = nullptr;
    QPushButton* m_pLCDSaveBtn = nullptr;
    QPushButton* m_pLCDReturnBtn = nullptr;
    CLedPaintWidget* m_pLedPaintWidget = nullptr;
    QScrollArea* m_pLedScrollArea = nullptr;
    CLEDScrnSettingsWidget* m_pLEDSettingsWidget = nullptr;
    QPushButton* m_pLEDSaveBtn = nullptr;
    QPushButton* m_pLEDReturnBtn = nullptr;
    sScrnLayoutInfo m_curScrnInfo;
    CSpliceSettingsWidgetData* m_pData = nullptr;
};
