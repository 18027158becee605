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
// Preset and loop lists name no screen: each belongs to the screen its
// request was for (the job notes it), and a list for a screen that is no
// longer current is dropped; the page asks again when it shows that screen.

#include "observer/iobserver.h"

#include <QObject>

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

private:
    CScrnWidgetData* m_pScrnData; // not owned; outlives the observer
};
