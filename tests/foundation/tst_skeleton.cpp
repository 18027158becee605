/*
 * Runs one test that always passes, without a GUI application.
 */
#include <QtTest>

class tst_skeleton : public QObject
{
    Q_OBJECT
private slots:
    void builds() { QVERIFY(true); }
};

QTEST_GUILESS_MAIN(tst_skeleton)
#include "tst_skeleton.moc"
