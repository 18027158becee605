#pragma once
// Outlined button with an icon and a text in the colour of its mouse state
// (add, import, export and delete actions of the settings pages). The icon
// is prefix + "normal.svg", "hover.svg", "down.svg" or "disable.svg".

#include <QColor>

#include "ui/cpressstatebutton.h"

class CBorderButton : public CPressStateButton
{
    Q_OBJECT
public:
    explicit CBorderButton(QWidget* parent = nullptr);

    void setBtnText(QString text);
    void setIconPath(QString prefix);
    void SetMargin(int margin);
    void setRedStyle();
    void setBlueStyle();
    void setWhiteStyle();

    EToolState state() const { return pressState(); }
    // The colour and icon the current state paints with.
    QColor currentColor() const;
    QString currentIconPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_picPath;
    QColor m_normal = Qt::transparent;
    QColor m_hover{51, 55, 64};
    QColor m_down{71, 77, 89};
    QString m_Text;
    int _margin = 14;
    const int SPACE = 4;
};
