#pragma once

#include "observer/iobserver.h"

// Releases the synchronous wait and tells the read watch what was answered;
// called for every notification, records or not.
class CSyncObserver : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override;
};
