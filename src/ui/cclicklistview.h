#pragma once
// A list view that remembers where, and after which button, the click that
// is being handled happened: item clicks are judged on the event's position
// (the pointer may have moved on since), and a click that follows a right-
// button press is not reported until the next left-button press.

#include <QListView>
#include <QPoint>

class CClickListView : public QListView
{
    Q_OBJECT
public:
    explicit CClickListView(QWidget* parent = nullptr);

protected:
    bool isLeftMouse() const { return _isLeftMouse; }
    // Viewport coordinates of the last press, release or double click.
    QPoint clickPos() const { return _clickPos; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool _isLeftMouse = true;
    QPoint _clickPos;
};
