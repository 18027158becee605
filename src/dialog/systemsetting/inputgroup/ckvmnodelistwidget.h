#pragma once
// Right-hand panel of the KVM-binding page: the input signals and cameras
// that can be bound, filtered by a search text, dragged onto the grid as
// "nodeDrag".

#include <QWidget>

class CKvmBindWidgetData;
class CListView;
class CResearchEdit;

class CKvmNodeListWidget : public QWidget
{
    Q_OBJECT
public:
    CKvmNodeListWidget(CKvmBindWidgetData* pData, QWidget* parent = nullptr);

    // Read-only: the rows stay visible and scrollable but cannot be dragged.
    void setEnableCtl(bool enable);

    CListView* listView() const { return m_pNodeListView; }
    CResearchEdit* researchEdit() const { return m_pNodeResearch; }

public slots:
    // Rebuilds the list for researchName and shows it in the search box.
    void updateNodeData(QString researchName);

private:
    QWidget* m_pNodeWidget = nullptr;
    CListView* m_pNodeListView = nullptr;
    CResearchEdit* m_pNodeResearch = nullptr;
    CKvmBindWidgetData* m_pData;
};
