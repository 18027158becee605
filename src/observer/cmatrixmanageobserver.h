#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CMatrixManageWidgetData;

// Fills the matrix page's data object from replies 12505 (scenes), 12507 (a
// scene was applied) and 12513 (output nodes), and passes on 12501 (a switch
// was made). Runs on the socket thread; the page's slots run queued.
class CMatrixManageObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CMatrixManageObserver(CMatrixManageWidgetData* pMatrixData, QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void getVideoMatrixSceneDataBack();
    void applyVideoMatrixSceneDataBack();
    void videoSwitchDataBack();
    void getVideoMatrixNodeDataBack();

private:
    CMatrixManageWidgetData* m_pMatrixData;
};
