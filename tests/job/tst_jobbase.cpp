#include "job/cjobbase.h"
#include "sender/cautosync.h"

#include <QtTest>

class tst_JobBase : public QObject
{
    Q_OBJECT
private slots:
    void resultRule_data();
    void resultRule();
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

QTEST_GUILESS_MAIN(tst_JobBase)
#include "tst_jobbase.moc"
