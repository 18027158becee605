#pragma once
// The custom rows-by-columns editor of the layout pickers: a dark panel the
// size of a tile less its margin, laid over the picker's last tile (bottom
// right), holding two count edits ("4" at first, 1 ... max, max again when
// left empty, arrow-key stepping) around an "X". It installs the picker's
// layout and starts disabled.

#include <QSize>

class CLineEdit;
class QWidget;

struct LayoutCountPanel
{
    QWidget* panel = nullptr;
    CLineEdit* rows = nullptr;
    CLineEdit* columns = nullptr;
};

LayoutCountPanel buildLayoutCountPanel(QWidget* picker, QSize panelSize, int maxRows, int maxColumns, int charLen);
