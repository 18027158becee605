#pragma once
// Icon tool button of the dark theme: a rounded background whose colour
// follows the mouse state, an SVG icon and an optional text.

#include <QColor>

#include "ui/cpressstatebutton.h"

class QPainter;

class CToolButton : public CPressStateButton
{
    Q_OBJECT
public:
    // A disabled button is drawn at this opacity.
    static constexpr qreal kDisabledOpacity = 0.3;

    explicit CToolButton(QWidget* parent = nullptr);

    void setIconPath(QString path);
    QString GetIconPath() const { return m_picPath; }
    void SetBkgColor(QColor normal, QColor hover, QColor down);
    CToolButton* setBtnRadius(int radius);
    // For a button inside a line edit: arrow over the button, I-beam outside.
    void setCursorStyleChange(bool change) { _isCursorStyleChange = change; }
    void setBtnAutoTextPath(QString text, QString path);

    void setGrayStyle();
    void setCloseStyle();
    // A dialog frame's title-bar button (its close button): clicked only.
    // Inside a dialog a push button is an auto-default candidate, and the
    // first to take the focus when a dialog opens with its other controls
    // off: Enter would then close the dialog. It takes no focus and is
    // never the default.
    void setFrameButton();
    void setImageStyle();
    void setDeleteStyle();

    EToolState state() const { return pressState(); }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Background, icon and text on the given background colour.
    void paintFace(QPainter& painter, const QColor& background);

    QColor m_normal = Qt::transparent;
    QColor m_hover = Qt::transparent;
    QColor m_down = Qt::transparent;
    QColor _textColor = Qt::white;
    QString m_picPath;
    QString m_Text;
    const int m_Space = 10;
    int _radius = 2;
    bool _isCursorStyleChange = false;
};
