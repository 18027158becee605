#pragma once

// Base of the job objects through which pages issue requests. A job gathers
// what one request needs, calls one sender operation and turns the sender's
// integer result into the answer the page acts on. Jobs keep no state of
// their own; replies that carry data reach the stores through the observers.
class CJobBase
{
public:
    CJobBase() = default;
    virtual ~CJobBase();

    CJobBase(const CJobBase&) = delete;
    CJobBase& operator=(const CJobBase&) = delete;

    // The result rule of every job: only 0 is success. -1 (link down, no
    // reply in time) and every device result code (0xA00000...) are failure.
    // A sender operation that already returns a truth value (true meaning a
    // non-zero result) passes it through here with the same outcome.
    bool dealRes(int res) const { return res == 0; }
};
