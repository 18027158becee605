#pragma once
// The list of cameras found by an ONVIF scan; row 0 is the header row. It
// reports clicks on a row's check area.

#include "ui/cclicklistview.h"

class OnvifListDelegate;

class OnvifIpcListView : public CClickListView
{
    Q_OBJECT
public:
    explicit OnvifIpcListView(QWidget* parent = nullptr);

    void SetCheckCount(int count);
    OnvifListDelegate* listDelegate() const { return _listDelegate; }
    // The check area of a row, in row coordinates.
    QRect checkArea(const QModelIndex& index) const;

signals:
    void SigItemCheck(int64_t ipcID);
    void SigAllCheckChanged(bool checked);

public slots:
    void OnClicked(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    OnvifListDelegate* _listDelegate = nullptr;
    const int IMG_WID_HEI = 16;
    const int MARGIN_L_R = 16;
    const int ICON_TEXT_SPACE = 8;
};
