#pragma once
// Green bubble with a downward pointer reading "Replace", shown by the wall
// canvas above the cursor while a dragged signal would replace a window's.

#include <QWidget>

class QLabel;

class CReplaceSignalTips : public QWidget
{
    Q_OBJECT
public:
    // The argument is not used: the bubble attaches to the main window.
    explicit CReplaceSignalTips(QWidget* parent = nullptr);
    void showTip(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_pTipText = nullptr;
};
