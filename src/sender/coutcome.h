#pragma once

#include <QtGlobal>

// How one request to the manager ended. A waited request has four endings
// and a page must tell them apart: "not answered yet" is not a failure (the
// manager may still carry the request out and answer late), and only "done"
// may be shown as done. The type therefore converts to nothing: it cannot be
// compared with 0 or read as a bool, so a caller writes
//
//     switch (outcome.kind()) {
//     case COutcome::EKind::Done: ...
//     case COutcome::EKind::Refused: ...      // outcome.managerCode()
//     case COutcome::EKind::Unanswered: ...   // CUnansweredTip, read again later
//     case COutcome::EKind::NotSent: ...
//     }
//
// with no `default:`, and the compiler (-Wswitch, an error in the strict
// build) names a case that is forgotten.
class [[nodiscard]] COutcome
{
public:
    enum class EKind
    {
        NotSent,    // never handed to the link (no link, nothing to send, the shutdown); the safe default
        Done,       // the manager answered 0
        Refused,    // the manager answered with a non-zero code, or an answer that cannot be read
        Unanswered, // no answer within the wait: the manager may still carry it out
    };

    COutcome() = default;

    static COutcome done() { return COutcome(EKind::Done, 0); }
    static COutcome refused(int managerCode) { return COutcome(EKind::Refused, managerCode); }
    static COutcome unanswered() { return COutcome(EKind::Unanswered, 0); }
    static COutcome notSent() { return COutcome(EKind::NotSent, 0); }
    // The outcome of a waited request that was handed to the link, from the
    // wait's result: 0, CAutoSync::kNoAnswer, or the manager's code (-1 for
    // an answer that cannot be read).
    static COutcome ofWaitResult(int res);

    EKind kind() const { return m_kind; }
    bool isDone() const { return m_kind == EKind::Done; }
    bool isUnanswered() const { return m_kind == EKind::Unanswered; }
    // The manager's result code of a refusal (0 otherwise).
    int managerCode() const { return m_managerCode; }

    bool operator==(const COutcome& other) const
    {
        return m_kind == other.m_kind && m_managerCode == other.m_managerCode;
    }
    bool operator!=(const COutcome& other) const { return !(*this == other); }
    // Never compared with a plain result.
    bool operator==(int) const = delete;
    bool operator!=(int) const = delete;

private:
    COutcome(EKind kind, int managerCode)
        : m_kind(kind)
        , m_managerCode(managerCode)
    {
    }

    EKind m_kind = EKind::NotSent;
    int m_managerCode = 0;
};
