#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CMatrixManageWidgetData;

// Fills the matrix page's data object from replies 12505 (scenes), 12507 (a
// scene was applied, with the recall it answers) and 12513 (output nodes),
// and passes on 12501 (a switch was made). Runs on the socket thread; the
// page's slots run queued.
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

private:
    CMatrixManageWidgetData* m_pMatrixData;
};
