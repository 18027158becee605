#pragma once
// Spin box of the colour editor: 0 to 255; a value set by the program
// emits no valueChanged.

#include <QSpinBox>

class CColSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CColSpinBox(QWidget* parent = nullptr);
    void setValue(int value);
};
