#pragma once
// The editor of the open input group: its member tiles in a scroll area over
// a bar of four buttons (back, clear, remove checked, save). Clear and remove
// change only the page's working copy; save asks the page to send it.

#include <QFrame>

class CGroupPaintWidget;
class CSignalGroupWidgetData;
class QPushButton;
class QScrollArea;

class CCurGroupWidget : public QFrame
{
    Q_OBJECT
public:
    CCurGroupWidget(CSignalGroupWidgetData* data, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    void updateCurGroup();

    CGroupPaintWidget* paintWidget() const { return m_pGroupPaintWidget; }
    QScrollArea* scrollArea() const { return m_pScrollArea; }
    QPushButton* returnButton() const { return m_pReturnButton; }
    QPushButton* clearButton() const { return m_pClearButton; }
    QPushButton* removeButton() const { return m_pRemoveButton; }
    QPushButton* saveButton() const { return m_pSaveButton; }

signals:
    void sigSaveGroup();
    void sigReturnGroupList();

public slots:
    void dragIsEnter(bool isEnter);

private:
    QScrollArea* m_pScrollArea = nullptr;
    CGroupPaintWidget* m_pGroupPaintWidget = nullptr;
    QPushButton* m_pReturnButton = nullptr;
    QPushButton* m_pClearButton = nullptr;
    QPushButton* m_pRemoveButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    CSignalGroupWidgetData* m_pData;
};
