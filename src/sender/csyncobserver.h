#pragma once

#include "observer/iobserver.h"

// Tells the read watch and the open requests (which release the synchronous
// wait) what was answered; called for every notification, records or not.
class CSyncObserver : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override;
};
