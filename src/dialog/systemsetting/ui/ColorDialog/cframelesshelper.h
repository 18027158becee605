#pragma once

#include <QObject>

class QWidget;
class CFramelessHelperPrivate;

// Gives frameless top-level widgets what a window frame would: moving by a
// title band and resizing by the edges, live or through a rubber band. It is
// an event filter on each registered widget and consumes that widget's own
// mouse presses, releases, moves, leaves and hover moves.
class CFramelessHelper : public QObject
{
    Q_OBJECT
public:
    explicit CFramelessHelper(QObject* parent = nullptr);
    ~CFramelessHelper() override;

    // Registers a widget; a widget already registered is left as it is.
    void ActiveOn(QWidget* topLevelWidget);

    void SetMovable(bool movable);
    void SetResizable(bool resizable);
    void SetRubberBandOnMove(bool enable);
    void SetRubberBandOnResize(bool enable);
    // Class-wide; values of 0 or less are ignored.
    static void SetBorderWidth(int width);
    static void SetTitleHeight(int height);

    bool isMovable() const;
    bool isResizable() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CFramelessHelperPrivate* d_ptr;
};
