#pragma once
// Dark rounded tooltip with a soft shadow, one or two centred lines; its
// owner moves, shows and hides it. It never takes the mouse.

#include <QWidget>

class QLabel;

class CToolTips : public QWidget
{
    Q_OBJECT
public:
    explicit CToolTips(QWidget* parent = nullptr);

    // An empty group gives one line (height 32), otherwise two (height 46).
    void setTipsText(QString text, QString group);
    void setAglinType(Qt::Alignment alignment);
    QString GetTipsText() const;
    // Visible height without the shadow band.
    int GetTipsShowHeight() const { return height() - 2; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pText = nullptr;
    const int SHADOW_WIDTH = 2;
};
