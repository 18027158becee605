#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CMatrixManageWidgetData;

// Fills the matrix page's data object from replies 12505 (scenes), 12507 (a
// scene was applied, with the recall it answers) and 12513 (output nodes),
// and passes on 12501 (a switch was made). Runs on the socket thread; the
// page's slots run queued. The operator's switches stay laid over every
// read of the outputs until one that shows what became of them
// (CMatrixManageWidgetData::noteRoutesAsked, COpenRequests::readShowsChange):
// a slow manager's late answer to a read taken before a switch never draws
// an older input back; a switch refused late is taken back at once.
class CMatrixManageObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CMatrixManageObserver(CMatrixManageWidgetData* pMatrixData, QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void getVideoMatrixSceneDataBack();
    // The routes of a recalled preset; `serial` is the recall they answer
    // for certain (0: none, e.g. the manager's own push).
    void applyVideoMatrixSceneDataBack(quint64 serial);
    void videoSwitchDataBack();
    void getVideoMatrixNodeDataBack();
    // A switch refused after its wait was taken back: the outputs show the
    // last read with the other switches laid over it.
    void routesTakenBack();

private:
    // GUI thread: a command's answer after its wait (COpenRequests).
    void lateAnswered(int requestCode, qint64 scrnID, quint64 serial, int res, bool unreadable);

    CMatrixManageWidgetData* m_pMatrixData;
};
