#include "core/cscrnwidgetdata.h"
#include "job/cipcsigsrcwidgetjob.h"
#include "job/cjobbase.h"
#include "job/cscrnwidgetjob.h"
#include "job/cseatsetwidgetjob.h"
#include "job/csigsrcgroupwidgetjob.h"
#include "sender/cautosync.h"

#include <QtTest>

class tst_JobBase : public QObject
{
    Q_OBJECT
private slots:
    void resultRule_data();
    void resultRule();
    void unsentOperationLeavesNoOutcomeBehind_data();
    void unsentOperationLeavesNoOutcomeBehind();
};

void tst_JobBase::resultRule_data()
{
    QTest::addColumn<int>("res");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("outcome");
    const int done = CJobBase::e_outcome_done;
    const int failed = CJobBase::e_outcome_failed;
    QTest::newRow("success") << 0 << true << done;
    QTest::newRow("not sent, refused or unreadable") << -1 << false << failed;
    // The manager may still carry it out: not a refusal.
    QTest::newRow("no answer in time") << CAutoSync::kNoAnswer << false << int(CJobBase::e_outcome_unanswered);
    QTest::newRow("truth value true means non-zero") << int(true) << false << failed;
    QTest::newRow("truth value false means zero") << int(false) << true << done;
    QTest::newRow("first device code") << 0xA00000 << false << failed;
    QTest::newRow("last device code") << 0xA00007 << false << failed;
}

void tst_JobBase::resultRule()
{
    QFETCH(int, res);
    QFETCH(bool, ok);
    QFETCH(int, outcome);
    CJobBase job;
    // A request before leaves nothing behind.
    job.dealRes(res == 0 ? CAutoSync::kNoAnswer : 0);
    QCOMPARE(job.dealRes(res), ok);
    QCOMPARE(int(job.lastOutcome()), outcome);
    QCOMPARE(int(CJobBase::outcomeOf(res)), outcome);
    QCOMPARE(job.lastUnanswered(), outcome == CJobBase::e_outcome_unanswered);
}

// An operation that returns before sending is told as failed, never as the
// request before it: a wait that ran out must not make a refused recall read
// "not answered yet".
void tst_JobBase::unsentOperationLeavesNoOutcomeBehind_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("recall of a preset the wall does not hold") << 0;
    QTest::newRow("save of a group the page does not hold") << 1;
    QTest::newRow("seat delete without an id, raw result") << 2;
    QTest::newRow("camera without an id") << 3;
}

void tst_JobBase::unsentOperationLeavesNoOutcomeBehind()
{
    QFETCH(int, operation);
    CScrnWidgetData wall;
    CScrnWidgetJob wallJob(&wall);
    CSigSrcGroupWidgetJob groupJob;
    CSeatSetWidgetJob seatJob;
    CIpcSigSrcWidgetJob cameraJob;
    CJobBase* jobs[] = {&wallJob, &groupJob, &seatJob, &cameraJob};
    CJobBase& job = *jobs[operation];
    job.dealRes(CAutoSync::kNoAnswer);
    QVERIFY(job.lastUnanswered());
    bool ok = true;
    switch (operation) {
    case 0:
        ok = wallJob.openScene(42);
        break;
    case 1:
        ok = groupJob.saveSigSrcGroup(42);
        break;
    case 2:
        ok = seatJob.deleteSeatGroup(0) == 0;
        break;
    case 3:
        ok = cameraJob.addIpcSigSrc(sIPCInfo());
        break;
    }
    QVERIFY(!ok);
    QCOMPARE(int(job.lastOutcome()), int(CJobBase::e_outcome_failed));
}

QTEST_GUILESS_MAIN(tst_JobBase)
#include "tst_jobbase.moc"
