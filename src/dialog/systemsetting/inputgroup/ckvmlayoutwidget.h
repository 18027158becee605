#pragma once
// Middle panel of the KVM-binding page: the selected KVM signal source's
// name, the drop hint, its grid and the template, clear and save buttons,
// which it only forwards to the page.

#include <QWidget>

class CGridPaintWidget;
class CKvmBindWidgetData;
class QLabel;
class QPushButton;

class CKvmLayoutWidget : public QWidget
{
    Q_OBJECT
public:
    CKvmLayoutWidget(CKvmBindWidgetData* pData, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    // The page selected another KVM signal source (or none).
    void curGroupChanged();

    CGridPaintWidget* gridWidget() const { return m_pGridPaintWidget; }
    QLabel* nameLabel() const { return m_pCurGroupName; }
    QPushButton* mouldButton() const { return m_pMouldButton; }
    QPushButton* clearButton() const { return m_pClearButton; }
    QPushButton* saveButton() const { return m_pSaveButton; }

signals:
    void sigClearNode();
    void sigLayoutChange();
    void sigSaveNodeData();

private:
    QLabel* m_pCurGroupName = nullptr;
    QLabel* m_pTips = nullptr;
    CGridPaintWidget* m_pGridPaintWidget = nullptr;
    QPushButton* m_pMouldButton = nullptr;
    QPushButton* m_pClearButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    CKvmBindWidgetData* m_pData;
};
