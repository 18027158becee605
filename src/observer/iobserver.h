#pragma once

// Receives every decoded reply, push and local event.
// `pData` is the record decoded for `cmd` (valid only during the call), a
// placeholder without data for result-only replies, or null (only the sync
// observer is ever called with null).
class IObserver
{
public:
    virtual ~IObserver() = default;
    virtual void responseData(int cmd, void* pData, int res) = 0;
};
