#pragma once
// Outlined button with an icon and a text in the colour of its mouse state
// (add, import, export and delete actions of the settings pages). The icon
// is prefix + "normal.svg", "hover.svg", "down.svg" or "disable.svg".
// Texts differ in length between the languages: a button given a least
// width widens to what its icon and text need.

#include <QColor>
#include <QRectF>
#include <QSizeF>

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
    // Fixed width of at least leastWidth, wider when the icon, the gap and
    // the text need more; kept when the text, icon, margin or font change.
    void setLeastWidth(int leastWidth);
    // Width that shows the icon and the whole text between the two margins.
    int fitWidth() const;
    // Where the text is drawn (the whole button without an icon).
    QRectF textRect() const;
    QString btnText() const { return m_Text; }

    EToolState state() const { return pressState(); }
    // The colour and icon the current state paints with.
    QColor currentColor() const;
    QString currentIconPath() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF iconSize() const;
    void refit();

    QString m_picPath;
    QColor m_normal = Qt::transparent;
    QColor m_hover{51, 55, 64};
    QColor m_down{71, 77, 89};
    QString m_Text;
    int _margin = 14;
    const int SPACE = 4;
    int m_leastWidth = -1; // -1: the width is the caller's
};
