#pragma once
// The loop tab of the presets panel: the current screen group's preset loops
// in name order, each with a button that starts or stops it, an empty state,
// and the button that opens the loop editor. The manager runs the loops; the
// panel only starts and stops them and shows which one runs (one per screen
// group, kept in the workspace model).

#include <QPointer>
#include <QWidget>

#include <memory>

class CLoopSetDlg;
class CScrnWidgetData;
class CScrnWidgetJob;
class ListWidget;
class QPushButton;
class StackedWidget;

class CScrnLoopWidget : public QWidget
{
    Q_OBJECT
public:
    // Role of a row's loop id (a plain role number, as stored by the rows).
    static constexpr int kLoopIdRole = 101;

    CScrnLoopWidget(CScrnWidgetData* pData, QWidget* parent = nullptr);
    ~CScrnLoopWidget() override;

    void SetHandleRight(bool enable);
    // The current wall's description is awaited: a loop started or stopped
    // says so instead of the rights tip.
    void setAwaited(bool awaited);
    void updateLoopList();
    void updateLoopState();
    // Stops the running loop from its row; true when the stop was sent.
    bool stopLoop();
    // Sends a start (`open`) or stop of a wall's loop and shows it as done;
    // false, with nothing shown, when it could not be sent. The manager's
    // answer comes to loopRequestAnswered.
    bool sendLoopRequest(qint64 scrnID, qint64 loopID, bool open);
    // A refusal (`res` not 0) of the shown wall's start or stop says so; the
    // model already shows the wall's loop as before the request.
    void loopRequestAnswered(qint64 scrnID, qint64 loopID, bool open, int res);
    // No answer to that start or stop within its wait, or one that cannot
    // be read: the shown wall's description is read again, and settles it.
    // The operator is told that the manager has not answered yet, once for
    // a switch of loops (a stop and a start).
    void loopRequestUnsettled(qint64 scrnID, qint64 loopID, bool open);
    // The manager refused a start or stop of that wall after its wait had
    // passed (CMultiDevSyncObserver::sigLateRefusal): told by name, start
    // or stop, as a refusal within the wait is.
    void loopRequestRefusedLate(int requestCode, qint64 scrnID);
    // That description shows the wall otherwise than the request asked (for
    // a switch of loops, its start): the operator, told already that the
    // manager has not answered yet, is told that the manager reports the
    // loop not started, or not stopped.
    void loopRequestNotDone(qint64 scrnID, qint64 loopID, bool open);

    // A loop or preset list came: an open loop editor waiting for its lists
    // takes them when they are fit to save from.
    void listsCame();
    // The open loop editor waits for a loop list read after the wall's last
    // loop save.
    bool editorAwaitsLists() const;

    ListWidget* loopList() const { return m_pLoopList; }
    QPushButton* loopButton() const { return _loopButton; }
    bool isEmptyShown() const;

signals:
    void sigLoopStateChanged();
    // The editor's read of the shown wall's loop list got no usable answer
    // while an older list is held (CScrnWidgetData::loopListReadFailed).
    void sigLoopListReadFailed();
    // The loop editor handed a save of the wall's loops to the manager.
    void sigLoopsSaved();

public slots:
    void onLoopStateChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void openLoopEditor();
    // Rows act on the screen group the list was built for; between a switch
    // and its reply the model already names the next one.
    bool mayHandle() const;

    CScrnWidgetData* m_pData = nullptr; // not owned
    std::unique_ptr<CScrnWidgetJob> m_pJob;
    QPushButton* _loopButton = nullptr;
    ListWidget* m_pLoopList = nullptr;
    StackedWidget* m_pStackWidget = nullptr;
    QWidget* m_pEmptyWidget = nullptr;
    bool _handleRight = false;
    bool m_awaited = false;
    qint64 m_listScrnID = 0;
    QPointer<CLoopSetDlg> m_editor; // while it is open
};
