#pragma once
// Editable font-size chooser: preset sizes and a numeric editor (8 to 256).
// A size changed through the editor emits currentIndexChanged(-1).

#include <QComboBox>

class CLineEdit;

class CFontSizeCombox : public QComboBox
{
public:
    explicit CFontSizeCombox(QWidget* parent = nullptr);

    void setCurSize(int size);
    int getCurSize() const;
    CLineEdit* editor() const { return _editCombo; }

    void showPopup() override;

private:
    CLineEdit* _editCombo = nullptr;
    int m_minVal = 8;
    int m_maxVal = 256;
    int m_defaultVal = 128;
};
