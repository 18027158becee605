#pragma once
// Column header of the user table: the select-all box with the count of
// marked rows, and the column titles lined up with the row painter.

#include <QWidget>

#include "ui/columnfit.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;

class RightHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit RightHeaderView(QWidget* parent = nullptr);

    void UpdateSelectCount(int count);
    void SetShowScrollBar(bool isShow);
    QCheckBox* selectAllBox() const { return _allSelect; }

signals:
    void SigStateChanged(bool state);

public slots:
    void AllSelectStateChange(bool state);
    // Lines the titles up with rows of this width (the table's viewport).
    void setRowWidth(int widthPx);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCheckBox* _allSelect = nullptr;
    QLabel* _user = nullptr;
    QLabel* _role = nullptr;
    QLabel* _phone = nullptr;
    QLabel* _email = nullptr;
    QLabel* _create = nullptr;
    QLabel* _state = nullptr;
    QLabel* _operate = nullptr;
    QHBoxLayout* _layout = nullptr;
    ColumnFit m_fit;
    int _marginR = 24;
    const int MARGIN_L = 24;
    const int SPACE = 10;
};
