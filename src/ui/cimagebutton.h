/*
 * Adds content, colours and a content-based width to a button whose mouse state lives in the base
 * class. The setters fill the fields below, and paintEvent() reads them together with state().
 */
#pragma once
// Text followed by an icon, with per-state background and text colours.

#include <QColor>
#include <QFont>

#include "ui/cpressstatebutton.h"

class CImageButton : public CPressStateButton
{
    Q_OBJECT
public:
    // The shared mouse state under this class's own names.
    enum EBtnState { e_BtnNormal = e_toolNormal, e_BtnHover = e_toolHover, e_BtnDown = e_toolDown,
                     e_BtnDisable = e_toolDisable };

    explicit CImageButton(QWidget* parent = nullptr);

    void setPathAndText(QString iconPath, QString text);
    void setBtnText(QString text);
    // Neither resizes nor repaints; the font is measured at the next setPathAndText() or
    // setBtnText().
    void SetFont(QFont font) { _font = font; }
    CImageButton* setSpace(int space);
    CImageButton* setMargin(int margin);
    void SetBlueStyle();
    void SetPreNextStyle();
    void SetTextStyle();
    // The cast holds because each enumerator is defined by its base-class counterpart.
    EBtnState state() const { return EBtnState(pressState()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Transparent until a style setter runs, so an unstyled button shows just its text and icon.
    QColor _bkgNormal = Qt::transparent;
    QColor _bkgHover = Qt::transparent;
    QColor _bkgDown = Qt::transparent;
    QColor _textNormal = Qt::white;
    QColor _textHover = Qt::white;
    QColor _textDown = Qt::white;
    QString m_picPath;
    QString m_Text;
    int m_Space = 0;
    int m_margin = 0;
    QFont _font;
};
