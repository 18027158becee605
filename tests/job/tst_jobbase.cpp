#include "core/cscrnwidgetdata.h"
#include "job/cipcsigsrcwidgetjob.h"
#include "job/cjobbase.h"
#include "job/cscrnwidgetjob.h"
#include "job/cseatsetwidgetjob.h"
#include "job/csigsrcgroupwidgetjob.h"
#include "sender/cautosync.h"
#include "sender/coutcome.h"
#include "cprotocolDefine.h"

#include <QtTest>

Q_DECLARE_METATYPE(COutcome::EKind)

class tst_JobBase : public QObject
{
    Q_OBJECT
private slots:
    void waitResultGivesItsOutcome_data();
    void waitResultGivesItsOutcome();
    void unsentOperationLeavesNoOutcomeBehind_data();
    void unsentOperationLeavesNoOutcomeBehind();
};

void tst_JobBase::waitResultGivesItsOutcome_data()
{
    QTest::addColumn<int>("res");
    QTest::addColumn<COutcome::EKind>("kind");
    QTest::addColumn<int>("managerCode");
    using K = COutcome::EKind;
    QTest::newRow("success") << 0 << K::Done << 0;
    // The manager may still carry it out: not a refusal.
    QTest::newRow("no answer in time") << CAutoSync::kNoAnswer << K::Unanswered << 0;
    QTest::newRow("answer that cannot be read") << -1 << K::Refused << -1;
    QTest::newRow("first device code") << 0xA00000 << K::Refused << 0xA00000;
    QTest::newRow("last device code") << 0xA00007 << K::Refused << 0xA00007;
    QTest::newRow("item exists") << int(KORV_ERR_ITEM_EXIST) << K::Refused << int(KORV_ERR_ITEM_EXIST);
}

void tst_JobBase::waitResultGivesItsOutcome()
{
    QFETCH(int, res);
    QFETCH(COutcome::EKind, kind);
    QFETCH(int, managerCode);
    const COutcome outcome = COutcome::ofWaitResult(res);
    QCOMPARE(outcome.kind(), kind);
    QCOMPARE(outcome.managerCode(), managerCode);
    QCOMPARE(outcome.isDone(), kind == COutcome::EKind::Done);
    QCOMPARE(outcome.isUnanswered(), kind == COutcome::EKind::Unanswered);

    // A job keeps the outcome it hands on; a request before leaves nothing behind.
    CJobBase job;
    (void)job.dealRes(res == 0 ? COutcome::unanswered() : COutcome::done());
    QCOMPARE(job.dealRes(outcome), outcome);
    QCOMPARE(job.lastOutcome(), outcome);
    // A result still told as an int keeps the same outcome; only 0 is true.
    QCOMPARE(job.dealRes(res), res == 0);
    QCOMPARE(job.lastOutcome(), outcome);
}

// An operation that returns before sending is told as not sent, never as
// the request before it: a wait that ran out must not make a refused recall
// read "not answered yet".
void tst_JobBase::unsentOperationLeavesNoOutcomeBehind_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("recall of a preset the wall does not hold") << 0;
    QTest::newRow("save of a group the page does not hold") << 1;
    QTest::newRow("seat delete without an id") << 2;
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
    (void)job.dealRes(COutcome::unanswered());
    QVERIFY(job.lastOutcome().isUnanswered());
    COutcome outcome = COutcome::done();
    switch (operation) {
    case 0:
        outcome = wallJob.openScene(42);
        break;
    case 1:
        outcome = groupJob.saveSigSrcGroup(42);
        break;
    case 2:
        outcome = seatJob.deleteSeatGroup(0);
        break;
    case 3:
        outcome = cameraJob.addIpcSigSrc(sIPCInfo());
        break;
    }
    QCOMPARE(outcome, COutcome::notSent());
    QCOMPARE(job.lastOutcome(), COutcome::notSent());
}

QTEST_GUILESS_MAIN(tst_JobBase)
#include "tst_jobbase.moc"
