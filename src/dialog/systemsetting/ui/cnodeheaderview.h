#pragma once
// Header row of the device-node table; its type and mode columns are filter
// combo boxes. Column widths follow the table's delegate.

#include <QStringList>
#include <QWidget>

#include "commonDefine.h"

class QComboBox;
class QHBoxLayout;
class QLabel;

class CNodeHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit CNodeHeaderView(QWidget* parent = nullptr);

    void setTypeList(QStringList types);
    void setModelList(QStringList modes);
    void setCurCombox(ENodeType type, int mode);
    // 1: mode filter back to its first entry; 2: type filter.
    void initCombox(int which);
    void showRightSpace(bool scrollBarShown);

    QComboBox* typeCombo() const { return _nodeType; }
    QComboBox* modeCombo() const { return _nodeModel; }
    QLabel* nameTitle() const { return _name; }
    QLabel* ipTitle() const { return _ipAddr; }

signals:
    void sigTypeIndexChanged(int index);
    void sigModelIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void resizeWidget();
    static void SetComboBoxAutoWidth(QComboBox* combo);

    QComboBox* _nodeType = nullptr;
    QComboBox* _nodeModel = nullptr;
    QLabel* _allSelect = nullptr;
    QLabel* _name = nullptr;
    QLabel* _state = nullptr;
    QLabel* _ipAddr = nullptr;
    QLabel* _nodeTypeSpace = nullptr;
    QLabel* _nodeModelSpace = nullptr;
    QHBoxLayout* m_layout = nullptr;
    const int MARGIN_L = 36;
    const int LONG_130 = 130;
    const int SPACE = 10;
    int _marginR = 0;
};
