#pragma once
// Asks which kind of screen group to create: an LED wall of free channel
// rectangles or an LCD splice of equal screens.

#include "dialog/customUI/ccustomdialog.h"

class QPushButton;

class CScrnTypeDlg : public CCustomDialog
{
    Q_OBJECT
public:
    explicit CScrnTypeDlg(QWidget* parent = nullptr);

    // 0 LED, 1 LCD, -1 when neither is checked.
    int getSelectType() const;

    void onOK() override {}
    void onCancel() override {}

public slots:
    void ledClicked();
    void lcdClicked();

private:
    QPushButton* m_pLedBtn = nullptr;
    QPushButton* m_pLcdBtn = nullptr;
};
