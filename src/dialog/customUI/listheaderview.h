#pragma once

#include <QWidget>

#include <vector>

#include "cprotocoldata.h"

class QCheckBox;
class QHBoxLayout;

// Header row of the command list: a select-all box titled with the first
// column, then the other column titles.
class ListHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit ListHeaderView(QWidget* parent = nullptr);

    void SetHeaderLayout(const std::vector<StrIntInfo>& columns);
    // "No. (count)" on the select-all box; reports whether any row is checked.
    void UpdateSelectCount(int count);
    void SetHeaderBkGColor(const QColor& color);
    QCheckBox* selectAllBox() const { return _allSelect; }

signals:
    void SigAllSelectOrCancel(bool state);
    void SigHasItemSelect(bool isSelect);

public slots:
    void AllSelectStateChange(bool state);
    void ReSizeWidget();
    // Lines the titles up with rows of this width (the list's viewport).
    void setRowWidth(int widthPx);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int _labelCount = 1;
    QCheckBox* _allSelect = nullptr;
    QHBoxLayout* _mainLayout = nullptr;
    int _marginR = 24;
    static const int MARGIN_L = 24;
    static const int SPACE = 10;
    std::vector<int> _contentLen;
    int m_rowWidth = -1; // -1: the header's own width
};
