#pragma once
// Checkable tab button with three checked looks; its text is drawn by the
// style sheet ("tabButton", "tabButton14px").

#include "ui/clatchbutton.h"

class CTabButton : public CLatchButton
{
    Q_OBJECT
public:
    enum EBtnType { e_listTitle = 0, e_blackBack = 1, e_blueBorder = 2 };

    explicit CTabButton(QWidget* parent = nullptr);

    void setBtnType(EBtnType type);
    void setBtn14PxText(const QString& text);
    void setBtnText(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EBtnType m_type = e_listTitle;
    const int s_space = 10;
};
