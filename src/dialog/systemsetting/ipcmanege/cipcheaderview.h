#pragma once
// Column titles of the camera table, with the select-all box that also
// shows how many rows of the current page are marked.

#include <QWidget>

#include "ui/columnfit.h"

class QHBoxLayout;

class QCheckBox;
class QLabel;

class CIpcHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit CIpcHeaderView(QWidget* parent = nullptr);

    void UpdateSelectCount(int count);
    QCheckBox* allSelectBox() const { return _allSelect; }

signals:
    void sigStateChanged(bool state);
    void SigHasIpcSelect(bool isSelect);

public slots:
    // Lines the titles up with rows of this width (the table's viewport).
    void setRowWidth(int widthPx);
    void AllSelectStateChange(bool state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCheckBox* _allSelect = nullptr;
    QLabel* _name = nullptr;
    QLabel* _ipAddr = nullptr;
    QLabel* _protoType = nullptr;
    QLabel* _manufactor = nullptr;
    QLabel* _model = nullptr;
    QLabel* _operate = nullptr;
    ColumnFit m_fit;
    QHBoxLayout* m_layout = nullptr;
    int _marginR = 24;
    const int MARGIN_L = 24;
    const int SPACE = 10;
};
