// The request table walked row by row: a command whose answer may come
// after its wait has something to read again and a refusal text, in both
// languages; a read reads nothing again and has no text; the link watches
// exactly the reads the pollers make; every change of another client that
// the client follows has a re-read. The sender's operations are walked
// against the table in tst_senderops (everyOperationHasItsRow; every waited
// read outlives its wait there, waitedReadOutlivesItsWait), the sync
// observer's re-read of each kind in tst_multidevsync.
#include "crequesttable.h"
#include "net/cdataanswer.h"
#include "net/ctcpsocket.h"
#include "observer/cobservercontainer.h"
#include "observer/iobserver.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

Q_DECLARE_METATYPE(CRequestTable::sRow)

namespace {

// Counts the notifications of one reply code.
class NotifiedCodes : public IObserver
{
public:
    void responseData(int cmd, void*, int) override { m_codes.push_back(cmd); }
    std::vector<int> m_codes;
};

} // namespace

class tst_requesttable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void everyRowKeepsTheRules_data();
    void everyRowKeepsTheRules();
    void linkWatchesThePolledReads_data();
    void linkWatchesThePolledReads();
    void everyFollowedPushReadsAgain();
    void answeredCodesReachTheBook_data();
    void answeredCodesReachTheBook();

private:
    QTranslator m_english;
};

void tst_requesttable::initTestCase()
{
    QVERIFY(m_english.load(QStringLiteral(":/res/res/systrans/english_en.qm")));
}

void tst_requesttable::everyRowKeepsTheRules_data()
{
    QTest::addColumn<CRequestTable::sRow>("row");
    for (const CRequestTable::sRow& row : CRequestTable())
        QTest::newRow(QByteArray::number(row.code).constData()) << row;
}

void tst_requesttable::everyRowKeepsTheRules()
{
    QFETCH(CRequestTable::sRow, row);
    const CRequestTable::sRow* found = CRequestTable::find(row.code);
    QVERIFY(found != nullptr);
    QCOMPARE(found->code, row.code);

    // Only a command answered after its wait (a waited one, or one whose
    // answer is told) has its refusal told late.
    const bool toldLate = row.kind == CRequestTable::e_command && CRequestTable::isWaited(row);
    if (row.kind == CRequestTable::e_command) {
        QVERIFY2(row.reread != CRequestTable::e_reread_nothing,
                 "a command's late answer reads again what it changed");
    } else {
        QVERIFY2(row.reread == CRequestTable::e_reread_nothing, "a read's late answer tells nothing");
        QVERIFY2(row.wait != CRequestTable::e_wait_told, "a read is waited for or not, never told");
    }
    QCOMPARE(CRequestTable::isRead(row.code), row.kind != CRequestTable::e_command);
    // Any command may be withdrawn while it waits its turn: the operator is
    // told which.
    if (row.kind == CRequestTable::e_command) {
        QVERIFY2(row.what != nullptr && *row.what != '\0', "no text of what the command does");
        const QString what = m_english.translate("CNotSentTip", row.what);
        QVERIFY2(!what.isEmpty() && what != QString::fromUtf8(row.what),
                 qPrintable(QStringLiteral("no English text for ") + QString::fromUtf8(row.what)));
    } else {
        QVERIFY2(row.what == nullptr, "a read is never withdrawn");
    }
    if (!toldLate) {
        QVERIFY2(row.lateRefusalText == nullptr, "a text no refusal ever shows");
        return;
    }
    QVERIFY2(row.lateRefusalText != nullptr && *row.lateRefusalText != '\0', "no late refusal text");
    const QString english = m_english.translate("CLateRefusalTip", row.lateRefusalText);
    QVERIFY2(!english.isEmpty() && english != QString::fromUtf8(row.lateRefusalText),
             qPrintable(QStringLiteral("no English text for ") + QString::fromUtf8(row.lateRefusalText)));
}

void tst_requesttable::linkWatchesThePolledReads_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("polled");
    // What the pollers repeat every few seconds: the signals with their
    // groups and the cameras, and the device nodes.
    const QList<int> polls{host_get_signal_and_group, host_IPCInfo, host_deviceNode};
    for (const CRequestTable::sRow& row : CRequestTable())
        QTest::newRow(QByteArray::number(row.code).constData()) << row.code << polls.contains(row.code);
    // Codes the client never sends are no polls.
    QTest::newRow("a push") << int(server_send2host_syncCommand) << false;
    QTest::newRow("the link's own event") << int(host_disconnect_state) << false;
    QTest::newRow("no code") << 0 << false;
}

void tst_requesttable::linkWatchesThePolledReads()
{
    QFETCH(int, code);
    QFETCH(bool, polled);
    QCOMPARE(CRequestTable::isPolled(code), polled);
    QCOMPARE(CTcpSocket::isPollRequest(code), polled);
    // Only the replies of those reads count as a sign of life.
    QCOMPARE(CTcpSocket::isPollReply(code + kReplyCodeOffset), polled);
    QVERIFY(!CTcpSocket::isPollReply(code));
}

// A change of another client is read again as the client's own late answer
// of it would be: every followed push has its row, and the row reads
// something again.
void tst_requesttable::everyFollowedPushReadsAgain()
{
    for (const int* code = CRequestTable::followedPushesBegin(); code != CRequestTable::followedPushesEnd(); ++code) {
        const CRequestTable::sRow* row = CRequestTable::find(*code);
        QVERIFY2(row != nullptr, qPrintable(QString::number(*code)));
        QVERIFY2(row->kind == CRequestTable::e_command, qPrintable(QString::number(*code)));
        QVERIFY2(row->reread != CRequestTable::e_reread_nothing, qPrintable(QString::number(*code)));
        QVERIFY(CRequestTable::followsPush(*code));
    }
    QVERIFY(!CRequestTable::followsPush(host_get_onescrn));
    QVERIFY(!CRequestTable::followsPush(0));
}

// A request waits for the one before of its code only when its answers
// reach the dispatch's observers (and so the book of open requests): a code
// whose replies are dropped unread, or that has none, would wait for ever.
// Every code of the table, answered with a bare success and with a refusal.
void tst_requesttable::answeredCodesReachTheBook_data()
{
    QTest::addColumn<int>("code");
    for (const CRequestTable::sRow& row : CRequestTable())
        QTest::newRow(QByteArray::number(row.code).constData()) << row.code;
}

void tst_requesttable::answeredCodesReachTheBook()
{
    QFETCH(int, code);
    // In place of the sync observer, which every notification reaches.
    NotifiedCodes notified;
    CObserverContainer& observers = CObserverContainer::getInstance();
    IObserver* syncObserver = observers.getSyncObserver();
    observers.setSyncObserver(&notified);
    CDataAnswer dispatch;
    for (const QByteArray& body : {QByteArray("{\"res\":0,\"data\":{}}"), QByteArray("{\"res\":5}")}) {
        sCmdPack pack;
        pack.cmdType = code + kReplyCodeOffset;
        pack.pBuf = body.constData();
        pack.bufLen = size_t(body.size());
        dispatch.parseData(pack);
    }
    observers.setSyncObserver(syncObserver);
    const auto own = std::count(notified.m_codes.begin(), notified.m_codes.end(), code + kReplyCodeOffset);
    QVERIFY2((own >= 2) == CRequestTable::isAnswered(code), qPrintable(QStringLiteral("notified %1 times of %2").arg(own).arg(notified.m_codes.size())));
}

QTEST_MAIN(tst_requesttable)
#include "tst_requesttable.moc"
