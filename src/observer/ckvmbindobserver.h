#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CKvmBindWidgetData;

// Fills the KVM-binding page's data object from reply 13030 (all KVM groups).
// Runs on the socket thread; the page's slot runs queued.
class CKvmBindObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CKvmBindObserver(CKvmBindWidgetData* pKvmData, QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void kvmBindDataBack();

private:
    CKvmBindWidgetData* m_pKvmData;
};
