#pragma once
// Turns the manager's screen-wall replies into the workspace model: the
// screen list (11554), one screen's detail (11502), the preset list (11503),
// the loop list (11504) and the preset a running loop has just opened
// (11547). Runs on the socket thread, writes the model under its lock and
// tells the page through queued signals (doc/threading.md).
//
// The screen list brings only ids, names and rights: a screen it names again
// keeps what its own replies brought (size, windows, guide lines, presets)
// until the next of them replaces it, so a screen whose read goes unanswered
// is never shown empty or at the list's default size.
//
// Preset and loop lists name no screen: each belongs to the wall of the read
// it surely answers (CReadWatch), and one whose wall is not certain is not
// kept, whichever wall is shown; a preset list for a wall that is no longer
// current is dropped, and the page asks again when it shows that wall.
//
// A loop start or stop (1546) is shown as done when it is sent; its answer
// (11546, a result only) is paired with it in request order (COpenRequests)
// and handled on the GUI thread: a refusal is taken back on the wall the
// request was for, and a request whose answer does not come within its wait
// or cannot be read is closed as it is and told (loopRequestUnsettled), for
// the wall's description to settle; when that description shows the wall
// otherwise than asked, that is told too (loopRequestNotDone). A description
// taken by the manager before a loop start or stop of its wall reached it
// keeps the running loop the page shows, and a window's creation, move or
// close, and the stacking, are laid over every description until one
// answers a read that shows what became of it (CScrnWidgetData::overlayWndAsks,
// COpenRequests::readShowsChange): a slow manager's late answers never draw
// back what the operator asked since, and a change whose answer is lost is
// settled by the manager's own word.

#include "observer/iobserver.h"

#include <QObject>

#include <optional>
#include <utility>

class CScrnWidgetData;

class CScrnWidgetObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    CScrnWidgetObserver(CScrnWidgetData* pData, QObject* parent = nullptr);
    ~CScrnWidgetObserver() override;

    void responseData(int cmd, void* pData, int res) override;

signals:
    void allScrnListDataBack();
    void singleScrnDataBack(qint64 scrnID);
    void loopSceneOpened(qint64 sceneID);
    void scrnSceneListDataBack();
    void scrnloopListDataBack();
    // The manager's answer to a loop start (`open`) or stop of that wall;
    // when `res` is not 0 the model shows the wall's loop as before it.
    void loopRequestAnswered(qint64 scrnID, qint64 loopID, bool open, int res);
    // What became of that loop start (`open`) or stop is known only from the
    // wall's description: the page reads it again.
    void loopRequestUnsettled(qint64 scrnID, qint64 loopID, bool open);
    // The description of the wall shown, read after such a request, shows
    // another running loop than the request asked for.
    void loopRequestNotDone(qint64 scrnID, qint64 loopID, bool open);
    // A window's creation awaited was answered or given up (`refused`: the
    // model holds the window no more).
    void wndCreateSettled(qint64 scrnID, qint64 wndID, bool refused);
    // A description that shows what became of a window's creation, still
    // unanswered, does not hold the window: the manager does not hold it,
    // and the model no more.
    void wndCreateNotHeld(qint64 scrnID, qint64 wndID);
    // The same for a window's move or close (`change`, a
    // CScrnWidgetData::EWndChange): the window is drawn back where the
    // manager holds it.
    void wndChangeNotHeld(qint64 scrnID, qint64 wndID, int change);
    // A window change told as not held was carried out by the manager after
    // all (its late answer, or its push, judged the operator's own): the
    // wall's read draws it.
    void wndChangeCarriedOutLate(qint64 scrnID, qint64 wndID, int change);

private:
    // The wall whose read a preset or loop list surely answers; none for a
    // list that answers no read or whose read is in doubt.
    std::optional<qint64> listWall(int cmd, const void* pData, int res);
    // The same, with the read watch's serial of the read it answered.
    std::optional<std::pair<qint64, quint64>> listRead(int cmd, const void* pData, int res);
    // GUI thread: what became of a loop start or stop (COpenRequests).
    void commandAnswered(int requestCode, qint64 scrnID, quint64 serial, int res);
    void commandUnsettled(int requestCode, qint64 scrnID, quint64 serial);
    // GUI thread: a request given up with its connection (COpenRequests).
    void requestGivenUp(int requestCode, qint64 scrnID, quint64 serial);
    // GUI thread: a command's answer after its wait (COpenRequests), a
    // window's creation refused late among them.
    void lateAnswered(int requestCode, qint64 scrnID, quint64 serial, int res, bool unreadable);

    CScrnWidgetData* m_pScrnData; // not owned; outlives the observer
};
