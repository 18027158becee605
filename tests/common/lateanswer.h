#pragma once
// Test helper: a page's request answered after the client's wait ran out,
// or refused, by the fake manager, and what the operator is told then.

#include "dialog/customUI/cunansweredtip.h"
#include "fakemanagerprocess.h"
#include "toastprobe.h"

#include <QJsonObject>
#include <QTest>

// Every answer this long after its request: past the client's 2 s wait.
constexpr int kLateAnswerMs = 3000;

// The rows of a test run once with the answer late and once refused.
inline void lateOrRefusedRows()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("answered 3 s late") << false;
    QTest::newRow("refused") << true;
}

// The next request `code` refused with `res`, or every answer late.
inline bool answerLateOrRefuse(FakeManagerProcess& manager, int code, bool refused, int res = -1)
{
    if (refused)
        return manager.queueReply(code,
                                  QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("res"), res}}}});
    return manager.setReplyDelay(kLateAnswerMs);
}

// The operator is being told that the manager has not answered yet.
inline bool toldNotAnsweredYet()
{
    return toastTexts().contains(CUnansweredTip::tr("管理设备尚未应答，请稍候"));
}
