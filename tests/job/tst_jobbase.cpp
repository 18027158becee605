#include "job/cjobbase.h"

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
    QTest::newRow("success") << 0 << true;
    QTest::newRow("failure or time-out") << -1 << false;
    QTest::newRow("truth value true means non-zero") << int(true) << false;
    QTest::newRow("truth value false means zero") << int(false) << true;
    QTest::newRow("first device code") << 0xA00000 << false;
    QTest::newRow("last device code") << 0xA00007 << false;
}

void tst_JobBase::resultRule()
{
    QFETCH(int, res);
    QFETCH(bool, ok);
    CJobBase job;
    QCOMPARE(job.dealRes(res), ok);
}

QTEST_GUILESS_MAIN(tst_JobBase)
#include "tst_jobbase.moc"
