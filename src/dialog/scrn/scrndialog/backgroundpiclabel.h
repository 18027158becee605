#pragma once
// The OSD background editor's picture box: offers to add a picture while it
// holds none, and shows the picture with a delete hot spot in its top-right
// corner once it holds one (the picture must be deleted to pick another).

#include "commonDefine.h"

#include <QLabel>
#include <QPixmap>

class BackgroundPicLabel : public QLabel
{
    Q_OBJECT
public:
    explicit BackgroundPicLabel(QWidget* parent = nullptr);
    ~BackgroundPicLabel() override;

    void SetPixmap(const QPixmap& pixmap);
    void DeletePixmap();
    bool hasPicture() const { return !_backPic.isNull(); }
    // The 16 x 16 delete hot spot, one pixel below the top-right corner.
    QRect deleteRect() const;
    EToolState state() const { return _state; }
    eDeleteState deleteState() const { return _deleteState; }

signals:
    void SigClicked();
    void SigClickedDelete();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _backPic;
    EToolState _state = e_toolNormal;
    eDeleteState _deleteState = e_DeleteNormal;
};
