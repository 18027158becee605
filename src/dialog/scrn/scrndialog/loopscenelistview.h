#pragma once
// List of checkable preset rows of the loop editor. The view only reports
// a click in a row's check area with the row's preset id; the model and
// its check flags belong to the editor.

#include "ui/cclicklistview.h"

class LoopSceneDelegate;

class LoopSceneListView : public CClickListView
{
    Q_OBJECT
public:
    explicit LoopSceneListView(QWidget* parent = nullptr);
    ~LoopSceneListView() override;

    void SetRowHeight(int height);
    void SetCurGroupId(int64_t id);
    LoopSceneDelegate* sceneDelegate() const { return _sceneDelegate; }

signals:
    void SigItemClicked(int64_t id);

public slots:
    void OnClicked(const QModelIndex& index, const bool& isDoubleClick);
    QRectF GetClickedRect() const;

private:
    LoopSceneDelegate* _sceneDelegate = nullptr;
    const int SPACE_4PX = 4;
};
