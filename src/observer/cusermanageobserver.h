#pragma once

#include "observer/iobserver.h"

#include <QObject>

class CUserManageWidgetData;

// Fills the users page's data object from replies 10501 (all users), 10505
// (rights catalogue) and 10527 (one user). Runs on the socket thread; the
// page's slots run queued. The catalogue is stored before a waiting 505
// request returns, because observers are called before the wait is released.
class CUserManageObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CUserManageObserver(CUserManageWidgetData* userData, QObject* parent = nullptr);

    void responseData(int cmd, void* pData, int res) override;

signals:
    void SigAllUserDataBack();
    void SigSingleUserDataBack();
    void SigRightsDataBack();

private:
    CUserManageWidgetData* _userData;
};
