#pragma once
// Module button of the title bar: icon and text centred, a normal and a
// checked icon, a coloured bar along the bottom edge.

#include "ui/clatchbutton.h"

#include "commonDefine.h"

class CMainButton : public CLatchButton
{
    Q_OBJECT
public:
    explicit CMainButton(QWidget* parent = nullptr);

    void setBtnText(QString text);
    void setIconPath(QString normalPath, QString checkedPath);
    EToolState state() const { return m_state; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void releasedOutside() override { m_state = e_toolNormal; }

private:
    EToolState m_state = e_toolNormal;
    QString m_normal_Path;
    QString m_check_Path;
    QString m_Text;
    const int s_picTextspace = 8;
};
