#pragma once
// Font-family chooser with a plain list popup below the box.

#include <QFontComboBox>

class CFontStyleCombox : public QFontComboBox
{
public:
    explicit CFontStyleCombox(QWidget* parent = nullptr);
    void showPopup() override;
};
