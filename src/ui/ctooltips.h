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
    // One line of text next to a row of a view (row in the view's viewport):
    // gap px right of it, or, with left, gap px left of it; vertically centred.
    void showBesideRow(QWidget* viewport, const QRect& row, const QString& text, bool left, int gap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pText = nullptr;
    const int SHADOW_WIDTH = 2;
};
