#pragma once

#include "sender/coutcome.h"
// The right-hand panel of the workspace page: the preset tree of the current
// screen group with its preset groups (apply, overwrite, rename, delete,
// group), and the loops tab. It answers the manager's pushes about presets
// and loops of the current screen group while it is visible.

#include <QFrame>
#include <QModelIndex>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CScrnLoopWidget;
class CScrnWidgetData;
class CScrnWidgetJob;
class CSceneMode;
class CTabButton;
class CTreeView;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class StackedWidget;

class CScrnSceneWidget : public QFrame
{
    Q_OBJECT
public:
    // What a context-menu entry does (the entry's data).
    enum ESceneAction {
        e_newGroup = 0,
        e_renameGroup,
        e_deleteGroup,
        e_applyScene,
        e_replaceScene,
        e_removeFromGroup,
        e_addToGroup,
        e_renameScene,
        e_deleteScene,
    };

    CScrnSceneWidget(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);
    ~CScrnSceneWidget() override;

    void setEnableCtl(bool enable);
    // The current wall's description is awaited: a preset recalled, its menu
    // asked for or a loop started or stopped says so instead of the rights tip.
    void setAwaited(bool awaited);
    void onSaveScene();
    void updateSceneList();
    void updateLoopList();
    void onStopLoop();
    // The manager's answer to a loop start or stop (CScrnWidgetObserver).
    void loopRequestAnswered(qint64 scrnID, qint64 loopID, bool open, int res);
    void loopRequestUnsettled(qint64 scrnID, qint64 loopID, bool open);
    // A read of the wall's preset (1503) or loop list (1504) got no usable
    // answer: refused or unreadable (`refused`), or left unanswered. The
    // shown tab says so until a list comes (the loop tab over a list read
    // before: that it is the one read before). A refused loop list ends the
    // wait of loops still to be sent back after a preset delete.
    void listReadFailed(int requestCode, qint64 scrnID, bool refused);
    // The screen list came: loops still to be sent back for a wall no longer
    // listed never will be.
    void wallsListed();
    void switchToScene();
    void switchToLoop();
    void applyScene(qint64 sceneID);
    void replaceSaveScene(qint64 sceneID);

    // The context menu of a tree row (none for no row or without the right);
    // the caller owns it. The chosen entry is carried out by runSceneAction.
    QMenu* buildSceneMenu(const QModelIndex& index);
    void runSceneAction(QAction* action);

    CTreeView* treeView() const { return m_pTreeView; }
    CSceneMode* sceneModel() const { return m_pSceneMode; }
    CScrnLoopWidget* loopWidget() const { return m_pLoopWidget; }
    CTabButton* sceneButton() const { return m_pSceneButton; }
    CTabButton* loopButton() const { return m_pLoopButton; }

signals:
    void sceneOpened(qint64 sceneID);
    void sigLoopStateChanged();

public slots:
    void onClicked();
    void sceneTreeMenu(QPoint pos);
    void onCurrentChanged(QModelIndex index);
    void OnScrnLoopSync(qint64 scrnID);
    void OnScrnSceneSync(qint64 scrnID, int cmd);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Edits act on the screen group the panel was last refreshed for: between
    // a switch and its reply the model already names the next one.
    bool mayEdit() const;
    bool loopRuns() const;
    void refreshTreeEnabled();
    // Until the current wall's preset or loop list has come, the shown tab
    // says so instead of showing an empty list.
    void refreshListNote();
    void rereadScenes();
    // Loops that use a deleted preset are sent back without it once the
    // wall's own loop list has come, read after the delete and after the
    // wall's last loop save this client sent was answered (never from a
    // waited read: the GUI thread goes on meanwhile). Called when a preset
    // or loop list came. The walls whose loop list is to be read again are
    // added to `reread`.
    void settleLoopCleanups(std::set<qint64>& reread);
    struct sLoopCleanup
    {
        qint64 scrnID = 0;
        qint64 sceneID = 0;
        // The manager carried the delete out: it answered 0, or the wall's
        // preset list no longer holds the preset.
        bool deleteDone = false;
        quint64 readSince = 0; // the next read serial when the delete was known done
        quint64 listSeen = 0;  // the wall's loopListSerial when its list was last looked at
        bool doubtTold = false;
        // The loops the delete question named: the only ones deleted.
        std::vector<qint64> namedLoops;
    };
    // The clean-ups that `which` names will not be sent: the operator is told
    // that the loops still hold the deleted preset (those whose delete was
    // known done and that named loops), or that they may (with
    // `tellUnsettled`, the others: the delete may have been carried out;
    // and those done that named none: a loop saved meanwhile may use it).
    void dropLoopCleanups(const std::function<bool(const sLoopCleanup&)>& which, bool tellUnsettled);
    void tellLoopsKept();
    // The loops may still hold a deleted preset: a clean-up given up
    // before its save, or one whose save has not been answered.
    void tellLoopsMayKeep();
    static QString loopsMayKeepText();
    static QString loopsUpdatedText();
    // COpenRequests::lateAnswered: a clean-up's save left unanswered
    // (m_unansweredCleanups) answered after all. What became of the loops
    // is told: updated, or still holding the preset.
    void cleanupAnsweredLate(int requestCode, qint64 scrnID, quint64 serial, int res, bool unreadable);
    // Loops that use a deleted preset but that its delete question did not
    // name are kept: the operator is told which.
    void tellLoopsNotNamed(const QStringList& names);
    // A loop save of this client was given up unanswered (the model's
    // takeGivenUpLoopSaves).
    void tellLoopSaveGivenUp();
    // This client's loop saves that went unanswered and were answered or
    // given up since (CScrnWidgetJob::settleLoopSaves): the wall shown has
    // its loops read again, read after them; one still unanswered is
    // looked at again when the sender gives it up.
    void settleLoopSaves();
    // Reads the loops of each wall again, but of a wall with a loop save
    // still unanswered: its settling reads them.
    void rereadLoops(const std::set<qint64>& walls);
    void warn(const QString& text);
    // The failure warning of the job's last request, or the tip that the
    // manager has not answered yet.
    void warnFailed(COutcome outcome, const QString& text);
    // A change of the preset groups: read again when done, else told.
    void settleGroupChange(COutcome outcome, const QString& failureText);
    void newGroup();
    void renameGroup(qint64 groupID);
    void deleteGroup(qint64 groupID);
    void addToGroup(qint64 sceneID, qint64 groupID);
    void removeFromGroup(qint64 sceneID, qint64 groupID);
    void renameScene(qint64 sceneID);
    void deleteScene(qint64 sceneID);

    StackedWidget* m_pStackWidget = nullptr;
    CSceneMode* m_pSceneMode = nullptr;
    CTreeView* m_pTreeView = nullptr;
    CScrnLoopWidget* m_pLoopWidget = nullptr;
    CTabButton* m_pSceneButton = nullptr;
    CTabButton* m_pLoopButton = nullptr;
    QLabel* m_pListNote = nullptr;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    std::unique_ptr<CScrnWidgetJob> m_pScrnWidgetJob;
    bool _handleRight = false;
    bool m_awaited = false;
    qint64 m_shownScrnID = 0;
    std::vector<sLoopCleanup> m_loopCleanups; // oldest first
    // The clean-ups' saves told as not confirmed, by their serial at
    // COpenRequests (the wall as value): their late answer is told too. Gone
    // when answered or given up with their connection.
    std::map<quint64, qint64> m_unansweredCleanups;
    QTimer* m_pLoopSaveTimer = nullptr;        // the next give-up of an unanswered loop save
    quint64 m_editorListSeen = 0;              // the shown wall's loopListSerial the waiting editor last looked at
};
