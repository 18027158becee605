#pragma once
// One row of the loops list: the loop's name and a button that starts or
// stops it (play while stopped, stop while running). While the loop may
// not be started or stopped the button is disabled, and a press on it still
// emits loopStateChanged, so that the list can say why.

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _isStart = false;
    QLabel* m_pName = nullptr;
    CToolButton* _imageBtn = nullptr;
};
