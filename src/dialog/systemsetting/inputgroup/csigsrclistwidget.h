#pragma once
// The source lists of the input-group page: a signal tab and a camera tab,
// each a search field over a list whose rows are dragged onto the groups.

#include <QString>
#include <QWidget>

class CListView;
class CResearchEdit;
class CSignalGroupWidgetData;
class CTabButton;
class QStackedWidget;

class CSigSrcListWidget : public QWidget
{
    Q_OBJECT
public:
    CSigSrcListWidget(CSignalGroupWidgetData* data, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    // False when flag is already the current tab; else switches the checked button.
    bool tabChanged(int flag);
    void setCurTabSel();

    int currentTab() const { return m_tabFlag; }
    CListView* signalListView() const { return m_pSignalListView; }
    CListView* ipcListView() const { return m_pIpcListView; }
    CResearchEdit* signalSearch() const { return m_pSrcResearch; }
    CResearchEdit* ipcSearch() const { return m_pIpcResearch; }
    CTabButton* signalButton() const { return m_pSignalBtn; }
    CTabButton* ipcButton() const { return m_pIpcBtn; }

public slots:
    void switch2Ipc();
    void switch2SignalSrc();
    void updateSigSrcData(QString researchName = QString());
    void updateIpcSigSrcData(QString researchName = QString());

private:
    QStackedWidget* m_pStackWidget = nullptr;
    QWidget* m_pSignalWidget = nullptr;
    QWidget* m_pIpcWidget = nullptr;
    CTabButton* m_pSignalBtn = nullptr;
    CTabButton* m_pIpcBtn = nullptr;
    CListView* m_pSignalListView = nullptr;
    CListView* m_pIpcListView = nullptr;
    CResearchEdit* m_pSrcResearch = nullptr;
    CResearchEdit* m_pIpcResearch = nullptr;
    CSignalGroupWidgetData* m_pData;
    int m_tabFlag = 0;
};
