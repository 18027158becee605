#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QScrollArea;
class CListView;
class CNodeMode;
class CToolTips;

// Two fold-out sections of device nodes in one scroll area: the nodes in use
// and the free ones. The header boxes only fold the sections; one node is
// highlighted across both lists.
class CBinaryTreeView : public QWidget
{
    Q_OBJECT
public:
    // Needs a parent: its tooltip belongs to the parent's parent.
    CBinaryTreeView(const QString& usedName, const QString& unusedName, bool usedViewTop, QWidget* parent);

    void updateUsedData(CNodeMode* model);
    void updateUnusedData(CNodeMode* model);
    void expandUsedTree();
    void expandUnusedTree();
    void setCurSelectItem(qint64 id);
    void researchItem(const QString& name);
    void SetShowTipInLeft(bool left);
    void setMouseRightEnable(bool enable);
    void setDragEnable(bool enable);

    QCheckBox* usedBox() const { return m_pUsedBox; }
    QCheckBox* unusedBox() const { return m_pUnusedBox; }
    CListView* usedList() const { return m_pUsedList; }
    CListView* unusedList() const { return m_pUnusedList; }

signals:
    void sigCurrentItemChanged(int64_t id);
    void sigRightBtnclicked(int64_t id);

public slots:
    void unusedCheckBoxClicked(bool checked);
    void usedCheckBoxClicked(bool checked);
    void currentUsedChanged(int64_t id);
    void currentUnusedChanged(int64_t id);

private:
    QCheckBox* createHeader(const QString& title, QWidget* parent);
    CListView* createList(QWidget* parent);
    static void fitHeight(CListView* list, CNodeMode* model);

    QScrollArea* m_pScrollArea;
    QCheckBox* m_pUsedBox;
    QCheckBox* m_pUnusedBox;
    CListView* m_pUsedList;
    CListView* m_pUnusedList;
    CToolTips* m_pTips = nullptr;
    CNodeMode* m_pUsedModel = nullptr;
    CNodeMode* m_pUnusedModel = nullptr;
};
