#pragma once
// Text followed by an icon, with per-state background and text colours.

#include <QColor>
#include <QFont>
#include <QPushButton>

class CImageButton : public QPushButton
{
    Q_OBJECT
public:
    enum EBtnState { e_BtnNormal = 0, e_BtnHover = 1, e_BtnDown = 2, e_BtnDisable = 3 };

    explicit CImageButton(QWidget* parent = nullptr);

    void setPathAndText(QString iconPath, QString text);
    void setBtnText(QString text);
    void SetFont(QFont font) { _font = font; }
    CImageButton* setSpace(int space);
    CImageButton* setMargin(int margin);
    void SetBlueStyle();
    void SetPreNextStyle();
    void SetTextStyle();
    EBtnState state() const { return _mouseState; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setState(EBtnState state);

    EBtnState _mouseState = e_BtnNormal;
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
    bool _isPressed = false;
};
