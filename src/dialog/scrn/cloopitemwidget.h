#pragma once
// One row of the loops list: the loop's name and a button that starts or
// stops it (play while stopped, stop while running).

#include <QWidget>

class CToolButton;
class QLabel;

class CLoopItemWidget : public QWidget
{
    Q_OBJECT
public:
    CLoopItemWidget(const QString& name, QWidget* parent = nullptr);

    bool isStart() const { return _isStart; }
    void setStart(bool start);

    CToolButton* button() const { return _imageBtn; }
    QString name() const;

signals:
    void loopStateChanged();

private:
    bool _isStart = false;
    QLabel* m_pName = nullptr;
    CToolButton* _imageBtn = nullptr;
};
