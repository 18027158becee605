#pragma once

#include <QWidget>

#include <cstdint>

class CBinaryTreeView;
class CNodeMode;
class CResearchEdit;

// Titled panel with a search edit over the two node sections (free nodes
// first, then used ones), from which nodes are dragged onto the page.
class CCommonSigSrcListWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CCommonSigSrcListWidget(const QString& listName, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    void updateUsedNodeMode(CNodeMode* model);
    void updateUnusedNodeMode(CNodeMode* model);
    void setSelectNode(int64_t nodeId);
    // Only a text that differs from the current one is put in.
    void updateResearchText(const QString& text);
    void setTipsSHowLeft(bool left);

    CBinaryTreeView* treeView() const { return m_pTreeView; }
    CResearchEdit* researchEdit() const { return m_pResearchEdit; }

signals:
    void researchSigSrc(QString name);

private:
    CResearchEdit* m_pResearchEdit;
    CBinaryTreeView* m_pTreeView;
    CNodeMode* m_pUsedModel = nullptr;
    CNodeMode* m_pUnusedModel = nullptr;
};
