#pragma once
// Combo box that ignores the mouse wheel and opens a frameless popup without
// the opening animation, directly below the box or above it.

#include <QComboBox>

class CBanWheelComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CBanWheelComboBox(QWidget* parent = nullptr);

    void setComboboxObjectName(QString name);
    void SetShowDirectionUp(bool up) { _showDirectUp = up; }
    // Popups at least this tall open upwards (0: never).
    CBanWheelComboBox* setComboboxShowHeight(int height);

    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int m_pShowHeight = 0;
    bool _showDirectUp = false;
};
