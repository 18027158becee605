#pragma once
// Module button of the title bar: icon and text centred, a normal and a
// checked icon, a coloured bar along the bottom edge.

#include <QPushButton>

#include "commonDefine.h"

class CMainButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CMainButton(QWidget* parent = nullptr);

    void setBtnText(QString text);
    void setIconPath(QString normalPath, QString checkedPath);
    EToolState state() const { return m_state; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EToolState m_state = e_toolNormal;
    QString m_normal_Path;
    QString m_check_Path;
    QString m_Text;
    const int s_picTextspace = 8;
    bool _isPressed = false;
};
