#pragma once
// The left column of the video-wall page: two tabs, input signals and IP
// cameras, each a search field over a tree whose rows can be dragged onto
// the wall. The signal tree's context menu creates, edits and deletes crop
// signals, renames a signal, edits its logo overlay and opens its
// properties. Every request goes through the jobs; the trees come from the
// list data objects and follow the observers' change notices while the
// panel is visible.

#include <QFrame>
#include <QSet>
#include <QVector>

#include <memory>

class CIPCListWidgetData;
class CResearchEdit;
class CScrnWidgetData;
class CSignalListWidgetData;
class CSignalListWidgetJob;
class CTabButton;
class CTreeView;
class QLabel;
class QMenu;
class QTimer;
class StackedWidget;

class CSignalListWidget : public QFrame
{
    Q_OBJECT
public:
    // What a menu entry does; carried as the action's data.
    enum EMenuAction { e_menu_clip = 1, e_menu_delete, e_menu_add_clip, e_menu_rename, e_menu_osd, e_menu_property };

    CSignalListWidget(CScrnWidgetData* scrnData, QWidget* parent = nullptr);
    ~CSignalListWidget() override;

    void setEnableCtl(bool enable);
    void InitSignalData();
    void InitIPCData();

    // The menu for the row at pos of the signal tree, not yet shown; null
    // where no menu opens.
    QMenu* buildSignalMenu(const QPoint& pos);
    void runMenuAction(int action, qint64 signalID, const QString& name, bool editable);

    CTreeView* signalTree() const { return m_pSignalTreeView; }
    CTreeView* ipcTree() const { return m_pIPCTreeView; }
    CResearchEdit* signalSearch() const { return m_pSrcResearch; }
    CResearchEdit* ipcSearch() const { return m_pIpcResearch; }
    QLabel* signalNoMatchHint() const { return m_pSrcNoMatch; }
    CTabButton* signalTabButton() const { return m_pSignalBtn; }
    CTabButton* ipcTabButton() const { return m_pIpcBtn; }
    int currentTab() const { return m_tabFlag; }

signals:
    void sigUpdateSignalGroup();

public slots:
    void OnDeleteClipSignal(qint64 signalID);
    void signalGroupSync();

private slots:
    void updateSignalData();
    void updateIPCData();
    void onSignalDataBack();
    void onIpcSignalDataBack();
    void onIpcSignalGroupBack();
    void switch2Ipc();
    void switch2SignalSrc();
    void srcResearchFinish(const QString& text);
    void ipcResearchFinish(const QString& text);
    void signalTreeMenu(const QPoint& pos);

private:
    // Shows the tree the data object brought up to date (see updateSignalData).
    void showUpdatedTree();
    // One slice of a tree build under way; the timer calls it on each turn of the event loop.
    void continueTreeBuild();
    bool tabChanged(int flag);
    void setCurTabSel();
    QWidget* buildPage(CResearchEdit*& search, CTreeView*& tree, QLabel*& noMatch);
    void openClipDlg(bool isClip, qint64 signalID);
    void renameSignal(qint64 signalID, const QString& name);
    void openLogoDlg(qint64 signalID);
    void openPropertyDlg(qint64 signalID, bool editable);
    void refreshGroupsLater(const char* failureLog);

    StackedWidget* m_pStackWidget = nullptr;
    CTreeView* m_pSignalTreeView = nullptr;
    CTreeView* m_pIPCTreeView = nullptr;
    QWidget* m_pSignalWidget = nullptr;
    QWidget* m_pIpcWidget = nullptr;
    CTabButton* m_pSignalBtn = nullptr;
    CTabButton* m_pIpcBtn = nullptr;
    CResearchEdit* m_pSrcResearch = nullptr;
    CResearchEdit* m_pIpcResearch = nullptr;
    QLabel* m_pSrcNoMatch = nullptr; // "no match" hint of the signal search
    QLabel* m_pIpcNoMatch = nullptr; // and of the camera search
    std::unique_ptr<CSignalListWidgetData> m_pSignalData;
    std::unique_ptr<CIPCListWidgetData> m_pIPCData;
    std::unique_ptr<CSignalListWidgetJob> m_pSignalListJob;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    QTimer* m_pBuildTimer = nullptr; // drives a tree build under way, a slice per turn
    int m_tabFlag = 0;
    QSet<QVector<qint64>> m_closedRows; // id paths of the tree rows the operator closed
    // Editing allowed; false until the page grants it.
    bool _hasHandleRight = false;
};
