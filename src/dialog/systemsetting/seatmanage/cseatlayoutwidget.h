#pragma once
// Middle panel of the seat page: the current seat's name and the drag hint,
// the seat grid, and the layout, clear and save buttons.

#include "cprotocoldata.h"

#include <QWidget>

class CSeatGridPaintWidget;
class CSeatSettingWidgetData;
class QLabel;
class QPushButton;

class CSeatLayoutWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CSeatLayoutWidget(CSeatSettingWidgetData* data, QWidget* parent = nullptr);

    // The three buttons together.
    void setEnableCtl(bool enable);
    // Read-only grid: presses and drops are ignored.
    void setGridEnableCtl(bool enable);
    void curGroupChanged();
    void clearCurGroupDecoderAndUpdate();
    sSeatAllInfo* getSeatInfo();

    CSeatGridPaintWidget* gridWidget() const { return m_pGridPaintWidget; }
    QLabel* nameLabel() const { return m_pCurGroupName; }
    QLabel* tipsLabel() const { return m_pTips; }
    QPushButton* mouldButton() const { return m_pMouldButton; }
    QPushButton* clearButton() const { return m_pClearButton; }
    QPushButton* saveButton() const { return m_pSaveButton; }

public slots:
    void saveNodeData();

signals:
    void sigClearNode();
    void sigLayoutChange();
    void sigSaveNodeData(bool status);
    void sigNodeStateChanged();
    void sigSeatNameChanged();

private:
    QLabel* m_pCurGroupName = nullptr;
    QLabel* m_pTips = nullptr;
    CSeatGridPaintWidget* m_pGridPaintWidget = nullptr;
    QPushButton* m_pMouldButton = nullptr;
    QPushButton* m_pClearButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    CSeatSettingWidgetData* m_pData = nullptr;
};
