#pragma once
// Shown instead of the workspace when the operator has no screen group that
// can be shown: says so and leads to screen-group management.

#include <QWidget>

class CImageButton;

class CScrnEmptyWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CScrnEmptyWidget(QWidget* parent = nullptr);

    void setBtnEnabled(bool enable);
    CImageButton* gotoButton() const { return m_pGotoSpliceBtn; }

signals:
    void sigGotoSpliceSet();

private:
    CImageButton* m_pGotoSpliceBtn = nullptr;
};
