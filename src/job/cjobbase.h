#pragma once

// Base of the job objects through which pages issue requests. A job gathers
// what one request needs, calls one sender operation and turns the sender's
// integer result into the answer the page acts on. Jobs keep no state of
// their own beyond the outcome of their last request; replies that carry
// data reach the stores through the observers.
class CJobBase
{
public:
    // How a request ended, for the page to tell. Zero is the safe default.
    enum EOutcome
    {
        e_outcome_failed,     // refused by the manager, unreadable answer, or not sent (link down)
        e_outcome_done,       // result 0
        e_outcome_unanswered, // no answer within the wait: the manager may still carry it out
    };

    CJobBase() = default;
    virtual ~CJobBase();

    CJobBase(const CJobBase&) = delete;
    CJobBase& operator=(const CJobBase&) = delete;

    // The result rule of every job: only 0 is success. -1 (link down), a
    // wait without answer (CAutoSync::kNoAnswer) and every device result
    // code (0xA00000...) are not. The outcome is kept for lastOutcome().
    // Operations whose sender call returns a COutcome return it as it is.
    bool dealRes(int res) const { return keepRes(res) == 0; }
    // The same for the operations that hand the raw result to the page:
    // keeps its outcome and returns it unchanged.
    int keepRes(int res) const
    {
        m_lastOutcome = outcomeOf(res);
        return res;
    }

    // The outcome of a sender result, for the raw-result operations too.
    static EOutcome outcomeOf(int res);

    // The outcome of the job's last operation, so that a page tells "not
    // answered yet" apart from a refusal: failed when it returned before
    // sending. GUI thread.
    EOutcome lastOutcome() const { return m_lastOutcome; }
    bool lastUnanswered() const { return m_lastOutcome == e_outcome_unanswered; }

protected:
    // First call of every job operation: an operation that returns before
    // sending (nothing to send, a check refused it) then tells "failed",
    // never the outcome of the request before it.
    void startOperation() const { m_lastOutcome = e_outcome_failed; }

private:
    mutable EOutcome m_lastOutcome = e_outcome_failed;
};
