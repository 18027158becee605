#pragma once
// List widget whose mouse release is handled as by a plain widget: rows
// become current on the press, and a release emits no clicked.

#include <QListWidget>

class ListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit ListWidget(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
