#pragma once

#include "sender/coutcome.h"

// Base of the job objects through which pages issue requests. A job gathers
// what one request needs, calls one sender operation and hands the page what
// it acts on: a waited request's COutcome, which the page must take apart
// case by case (it converts to nothing), or, for a request not waited for,
// whether it was handed to the link. Jobs keep no state of their own beyond
// the outcome of their last request; replies that carry data reach the
// stores through the observers.
class CJobBase
{
public:
    CJobBase() = default;
    virtual ~CJobBase();

    CJobBase(const CJobBase&) = delete;
    CJobBase& operator=(const CJobBase&) = delete;

    // A waited request: keeps its outcome for lastOutcome() and returns it.
    COutcome dealRes(COutcome outcome) const
    {
        m_lastOutcome = outcome;
        return outcome;
    }
    // A request not waited for (0 handed over, -1 not), or a result still
    // told as an int: true only for 0. Its outcome is kept as the wait's
    // result would be (COutcome::ofWaitResult).
    bool dealRes(int res) const
    {
        m_lastOutcome = COutcome::ofWaitResult(res);
        return res == 0;
    }
    // A "waits if sync" request made without its wait: true once handed over.
    bool handedOver(COutcome outcome) const
    {
        m_lastOutcome = outcome;
        return outcome != COutcome::notSent();
    }

    // The outcome of the job's last operation, for a page that learns of it
    // only after an operation that answers a truth value. GUI thread.
    COutcome lastOutcome() const { return m_lastOutcome; }

protected:
    // First call of every job operation: an operation that returns before
    // sending (nothing to send, a check refused it) then leaves NotSent,
    // never the outcome of the request before it.
    void startOperation() const { m_lastOutcome = COutcome::notSent(); }

private:
    mutable COutcome m_lastOutcome;
};
