// Reply parsers: every reply code over real frame bodies, dispatched through
// CDataAnswer to a recording observer and a recording waiter.

#include "tst_replyparsers_fixture.h"

#include "cprotocolDefine.h"
#include "net/parse/cjsonreader.h"
#include "net/parse/cscrnctrlparse.h"
#include "observer/cobservercontainer.h"

#include <QJsonDocument>

#include <limits>

// Declares the columns that runReplyCase fetches by name, so a renamed column or changed type must
// be changed there too. Qt Test needs them declared before the first row, so each _data function
// that uses addReply calls this first.
void addReplyColumns()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Expect>("expect");
    QTest::addColumn<int>("res");
    QTest::addColumn<RecordCheck>("check");
}

// Streams the values in the column order of addReplyColumns, since Qt matches them to columns by
// position. `res` is the result both observer and waiter must see, and `check` looks inside the
// decoded record; it may be empty.
void addReply(const char* name, int code, const QByteArray& body, Expect expect, int res, RecordCheck check)
{
    QTest::newRow(name) << code << body << expect << res << check;
}

// The waiter is installed once for the whole run and only its recordings are cleared between
// tests. cleanupTestCase takes it out again, so the container does not keep a pointer to a member
// of this object.
void TestReplyParsers::initTestCase()
{
    CObserverContainer::getInstance().setSyncObserver(&m_waiter);
}

// Qt runs this before every test function and, for a table, before every row, so the exact counts
// in runReplyCase refer to one frame. m_coveredCodes is left alone on purpose: it has to add up
// over the whole run.
void TestReplyParsers::init()
{
    m_observer.notifications.clear();
    m_waiter.notifications.clear();
    CObserverContainer::getInstance().addObserver(&m_observer);
}

// Undoes the registration made in init, which Qt does after a failed row as well. Without it the
// observer would be added again for the next row while still registered.
void TestReplyParsers::cleanup()
{
    CObserverContainer::getInstance().removeObserver(&m_observer);
}

void TestReplyParsers::cleanupTestCase()
{
    CObserverContainer::getInstance().setSyncObserver(nullptr);
}

// Hands one frame body to the dispatcher. The pack only borrows the bytes of `body`, so they must
// outlive parseData; they do, because the callers look for the notifications straight after this
// returns.
void TestReplyParsers::feed(int code, const QByteArray& body)
{
    sCmdPack pack;
    pack.cmdType = code;
    pack.pBuf = body.constData();
    pack.bufLen = size_t(body.size());
    m_answer.parseData(pack);
}

// Common body of the table tests. A failed QCOMPARE returns from this function only, not from the
// slot that called it, so a slot should do nothing after calling it that relies on success.
void TestReplyParsers::runReplyCase()
{
    QFETCH(int, code);
    QFETCH(QByteArray, body);
    QFETCH(Expect, expect);
    QFETCH(int, res);
    QFETCH(RecordCheck, check);

    feed(code, body);

    const auto& seen = m_observer.notifications;
    const auto& waited = m_waiter.notifications;
    switch (expect) {
    // Neither side may hear of the frame; `res` and `check` of the row are not looked at.
    case Expect::Nothing:
        QCOMPARE(count(seen), 0);
        QCOMPARE(count(waited), 0);
        return;
    // The reply failed or could not be read, so only the waiter is told, with a result and no
    // data. Observers must see nothing, or a page could take the failure for new content.
    case Expect::Failure:
        QCOMPARE(count(seen), 0);
        QCOMPARE(count(waited), 1);
        QCOMPARE(waited[0].cmd, code);
        QVERIFY(!waited[0].hasData);
        QCOMPARE(waited[0].res, res);
        return;
    // Both kinds are delivered alike and share the checks below; they differ only in the type of
    // the data that comes with them.
    case Expect::Placeholder:
    case Expect::Record:
        break;
    }

    // One notification for the observers, then one for the waiter, both
    // with the same result.
    QCOMPARE(count(seen), 1);
    QCOMPARE(count(waited), 1);
    QCOMPARE(seen[0].cmd, code);
    QVERIFY(seen[0].hasData);
    QVERIFY2(seen[0].inTable, "code missing from the reply table");
    QCOMPARE(seen[0].res, res);
    QCOMPARE(waited[0].cmd, code);
    QVERIFY(waited[0].hasData);
    QCOMPARE(waited[0].res, res);
    // The type is tested both ways: a result-only code must carry the placeholder, and a code with
    // a record must not fall back to it even when its result is a failure.
    if (expect == Expect::Placeholder) {
        QVERIFY(seen[0].as<sResultOnly>());
    } else {
        QVERIFY2(!seen[0].as<sResultOnly>(), "a record was expected, not the placeholder");
        if (check)
            check(seen[0]);
    }
    // Reached only for frames that were delivered with data; Failure rows have returned above. So
    // for 11010 the "empty body" row adds nothing, while "11010 repeated node" marks the code as
    // covered for everyDecodedCodeIsCovered.
    m_coveredCodes.insert(code);
}

// ---------------------------------------------------------------------------
// Value rules shared by every parser
// ---------------------------------------------------------------------------

void TestReplyParsers::valueRules_data()
{
    // Each row takes one JSON value through all the typed readers, so a row shows which readers
    // accept it and which fall back to 0, false or empty text.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("integer");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<bool>("boolean");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<double>("real");
    QTest::addColumn<QString>("text");

    // value                                id  int  colour  bool  flag  real  text
    QTest::newRow("7") << QJsonValue(7) << qint64(7) << 7 << 7u << false << true << 7.0 << QString();
    // The number 0 is the one number whose flag is false; every other number in the table,
    // negative ones and fractions included, counts as set.
    QTest::newRow("0") << QJsonValue(0) << qint64(0) << 0 << 0u << false << false << 0.0 << QString();
    // Ids and colours drop the fraction, 2.75 becoming 2, but toInt accepts whole numbers only and
    // gives 0.
    QTest::newRow("fraction") << QJsonValue(2.75) << qint64(2) << 0 << 2u << false << true << 2.75 << QString();
    // Truncation goes towards zero, so the id is -2 and not -3. The colour is that -2 taken modulo
    // 2^32: 4294967296 - 2 = 0xFFFFFFFE.
    QTest::newRow("negative fraction") << QJsonValue(-2.75) << qint64(-2) << 0 << 0xFFFFFFFEu << false << true << -2.75 << QString();
    QTest::newRow("-1") << QJsonValue(-1) << qint64(-1) << -1 << 0xFFFFFFFFu << false << true << -1.0 << QString();
    // Fits an id and a colour but not a signed int, so toInt gives 0 instead of wrapping to -1.
    // The colour equals that of the -1 row: signed and unsigned spellings of the same 32 bits must
    // agree.
    QTest::newRow("4294967295") << QJsonValue(4294967295.0) << qint64(4294967295LL) << 0 << 0xFFFFFFFFu << false << true << 4294967295.0 << QString();
    // The same pairing as above with a partly set value: 4294967296 - 65536 = 4294901760, so this
    // row and the next both yield 0xFFFF0000, while only the negative spelling fits an int.
    QTest::newRow("4294901760") << QJsonValue(4294901760.0) << qint64(4294901760LL) << 0 << 0xFFFF0000u << false << true << 4294901760.0 << QString();
    QTest::newRow("-65536") << QJsonValue(-65536) << qint64(-65536) << -65536 << 0xFFFF0000u << false << true << -65536.0 << QString();
    QTest::newRow("int max") << QJsonValue(2147483647.0) << qint64(2147483647) << 2147483647 << 2147483647u << false << true << 2147483647.0 << QString();
    // One past the largest int reads as 0, never as a large negative number.
    QTest::newRow("int max + 1") << QJsonValue(2147483648.0) << qint64(2147483648LL) << 0 << 2147483648u << false << true << 2147483648.0 << QString();
    // The expected int is written as -2147483647 - 1 because the literal 2147483648 does not
    // itself fit an int. The colour is 4294967296 - 2147483648 = 2147483648.
    QTest::newRow("int min") << QJsonValue(-2147483648.0) << qint64(-2147483648LL) << int(-2147483647 - 1) << 2147483648u << false << true << -2147483648.0 << QString();
    // A double has no room for 2^53 + 1, so the literal is already 2^53 before any reader sees it.
    // The colour is 0 because the low 32 bits of 2^53 are all zero.
    QTest::newRow("2^53 + 1 reads as 2^53") << QJsonValue(9007199254740993.0) << qint64(9007199254740992LL) << 0 << 0u << false << true << 9007199254740992.0 << QString();
    // Converting a double this large straight to an integer is undefined in C++, so the readers
    // must check the range first and give 0. The flag needs no conversion and stays true.
    QTest::newRow("beyond 64 bits") << QJsonValue(1e300) << qint64(0) << 0 << 0u << false << true << 1e300 << QString();
    // A boolean is not a number: id, int and colour stay 0, and only toBool and toFlag see it. The
    // reverse holds for the row "7", where toBool is false but toFlag is true.
    QTest::newRow("true") << QJsonValue(true) << qint64(0) << 0 << 0u << true << true << 0.0 << QString();
    QTest::newRow("false") << QJsonValue(false) << qint64(0) << 0 << 0u << false << false << 0.0 << QString();
    // Digits inside a string are not parsed; the value is text and nothing else. An id sent as "5"
    // therefore reads as 0, which the lists treat as no id.
    QTest::newRow("string number") << QJsonValue(QStringLiteral("5")) << qint64(0) << 0 << 0u << false << false << 0.0 << QStringLiteral("5");
    QTest::newRow("text") << QJsonValue(QStringLiteral("大屏 A")) << qint64(0) << 0 << 0u << false << false << 0.0 << QStringLiteral("大屏 A");
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0) << 0 << 0u << false << false << 0.0 << QString();
    // QJsonObject gives Undefined for a key that is not there, so this row is the rule for every
    // field a reply leaves out: it reads the same as null.
    QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << qint64(0) << 0 << 0u << false << false << 0.0 << QString();
    // The object here and the array in the next row must not be empty, because valueRules tells an
    // accepted value from a refused one by isEmpty().
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << qint64(0) << 0 << 0u << false << false << 0.0 << QString();
    QTest::newRow("array") << QJsonValue(QJsonArray{1}) << qint64(0) << 0 << 0u << false << false << 0.0 << QString();
}

void TestReplyParsers::valueRules()
{
    QFETCH(QJsonValue, value);
    QFETCH(qint64, id);
    QFETCH(int, integer);
    QFETCH(quint32, colour);
    QFETCH(bool, boolean);
    QFETCH(bool, flag);
    QFETCH(double, real);
    QFETCH(QString, text);

    // The casts give both sides of QCOMPARE the same type, which its template needs; the readers'
    // own integer types may be different ones of the same width.
    QCOMPARE(qint64(CJsonReader::toId(value)), id);
    QCOMPARE(CJsonReader::toInt(value), integer);
    QCOMPARE(quint32(CJsonReader::toColour(value)), colour);
    QCOMPARE(CJsonReader::toBool(value), boolean);
    QCOMPARE(CJsonReader::toFlag(value), flag);
    QCOMPARE(CJsonReader::toReal(value), real);
    QCOMPARE(QString::fromStdString(CJsonReader::toText(value)), text);
    // A value of the wrong kind gives an empty container, not an error. A caller that must tell
    // "empty" from "wrong kind" has to test the QJsonValue itself.
    QCOMPARE(CJsonReader::toObject(value).isEmpty(), !value.isObject());
    QCOMPARE(CJsonReader::toArray(value).isEmpty(), !value.isArray());
}

// ---------------------------------------------------------------------------
// Envelope: what reaches only the waiter, and results that are not whole numbers
// ---------------------------------------------------------------------------

void TestReplyParsers::envelope_data()
{
    addReplyColumns();
    // A record reply (11010) and a result-only reply (11514) alike: a body
    // without a usable envelope is an answer that cannot be read, never one
    // that did not come. A result-only reply reaches the observers too, with
    // its placeholder and a failure, so that whoever pairs its answers with
    // requests is never left one off.
    addReply("empty body", server_send2host_deviceNode, "", Expect::Failure, -1);
    addReply("invalid JSON", server_send2host_deviceNode, "{\"res\":0,", Expect::Failure, -1);
    // The envelope must be an object; the res 0 inside the array's first element must not be
    // picked up as the result.
    addReply("top level is an array", server_send2host_deviceNode, "[{\"res\":0}]", Expect::Failure, -1);
    // The data alone would be a valid empty list. A missing res may not go through toInt
    // unchecked, since toInt gives 0 for a missing value and 0 means success.
    addReply("no res", server_send2host_deviceNode, R"({"data":[]})", Expect::Failure, -1);
    addReply("res null", server_send2host_delete_screen, R"({"res":null})", Expect::Placeholder, -1);
    addReply("result-only: no res", server_send2host_delete_screen, R"({"data":{}})", Expect::Placeholder, -1);
    addReply("result-only: empty body", server_send2host_delete_screen, "", Expect::Placeholder, -1);
    addReply("result-only: invalid JSON", server_send2host_delete_screen, "<html>busy</html>", Expect::Placeholder, -1);
    // A result that is not a whole 32-bit number never reads as success.
    addReply("res as string", server_send2host_deviceNode, R"({"res":"0","data":[]})", Expect::Failure, -1);
    // toInt would turn true, 1.5 and "0" alike into 0, so the envelope has to test that res is a
    // whole number before it trusts the value.
    addReply("res as true", server_send2host_delete_screen, R"({"res":true})", Expect::Placeholder, -1);
    addReply("res 1.5", server_send2host_delete_screen, R"({"res":1.5})", Expect::Placeholder, -1);
    // 4294967296 is 2^32, whose low 32 bits are all zero: cut down to an int it would be 0 and
    // read as success.
    addReply("res beyond 32 bits", server_send2host_delete_screen, R"({"res":4294967296})", Expect::Placeholder, -1);
}

void TestReplyParsers::envelope()
{
    runReplyCase();
}

// ---------------------------------------------------------------------------
// Lists a page shows: ids that name nothing or repeat, and replies that
// cannot be read (which must never replace the list a page has)
// ---------------------------------------------------------------------------

namespace {

// Puts `data` as it stands into a successful envelope, so ok("null") gives {"res":0,"data":null}.
// The text is not checked, which lets rows pass data of any shape.
QByteArray ok(const QByteArray& data)
{
    return "{\"res\":0,\"data\":" + data + "}";
}

// `field` is a pointer to the id member, such as &sScrnInfo::scrnID, so one helper serves lists of
// unrelated record types. The order is kept, so comparing with Ids also checks the order of the
// entries.
template<class List, class Field>
QVector<qint64> idsOf(const List& list, Field field)
{
    QVector<qint64> ids;
    for (const auto& entry : list)
        ids << qint64(entry.*field);
    return ids;
}

using Ids = QVector<qint64>;

} // namespace

void TestReplyParsers::listRules_data()
{
    addReplyColumns();
    const int screens = server_send2host_scrn_basic_list;
    // Null or left out, a list is empty: the user sees no screen group.
    auto noScreens = [](const Notification& n) {
        QVERIFY(n.as<sScrnInfoList>());
        QCOMPARE(count(n.as<sScrnInfoList>()->vScrnInfo), 0);
    };
    addReply("11554 data left out is an empty list", screens, R"({"res":0})", Expect::Record, 0, noScreens);
    addReply("11554 data null is an empty list", screens, ok("null"), Expect::Record, 0, noScreens);
    // A single object is not taken as a list of one, even though it holds a good id.
    addReply("11554 data an object", screens, ok(R"({"scrnID": 3})"), Expect::Failure, -1);
    // Two entries came in and none has a usable id. That is a failure and not an empty list,
    // because an empty list would tell the page that every screen is gone.
    addReply("11554 entries with wrong keys", screens, ok(R"([{"id": 3, "name": "a"}, {"scrnId": 4}])"),
             Expect::Failure, -1);
    addReply("11554 entries that are no objects", screens, ok(R"([1, "a", {}, []])"), Expect::Failure, -1);
    // toId gives 0 for both "3" and true, so each entry counts as having no id and nothing is left
    // of the list.
    addReply("11554 entries with mistyped ids", screens, ok(R"([{"scrnID": "3"}, {"scrnID": true}])"),
             Expect::Failure, -1);
    // The counterpart of the rows above: nothing was sent, so nothing was lost in reading, and the
    // empty list goes to the observers with result 0.
    addReply("11554 empty list is a real answer", screens, ok("[]"), Expect::Record, 0, [](const Notification& n) {
        QVERIFY(n.as<sScrnInfoList>());
        QCOMPARE(count(n.as<sScrnInfoList>()->vScrnInfo), 0);
    });
    // Bad entries beside good ones are dropped without failing the reply. Ids 0 and -2 and the
    // entry with no id go, the second 3 gives way to the first, and 3 and 4 remain in the order
    // they came.
    addReply("11554 id 0, negative and repeated ids", screens,
             ok(R"([{"scrnID": 0, "name": "zero"}, {"scrnID": 3, "name": "a"}, {"scrnID": -2},
                   {"scrnID": 3, "name": "b"}, {"name": "no id"}, {"scrnID": 4, "name": "c"}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sScrnInfoList>();
                 QVERIFY(r);
                 QCOMPARE(idsOf(r->vScrnInfo, &sScrnInfo::scrnID), Ids({3, 4}));
                 QCOMPARE(qs(r->vScrnInfo[0].name), QStringLiteral("a")); // the first of id 3
             });
    addReply("11501 entries with wrong keys", server_send2host_scrnlist, ok(R"([{"name": "a"}])"), Expect::Failure,
             -1);

    // A single-screen reply that cannot be read differs from a list: the observers do get a
    // record, but an untouched one with id 0 and the result -1, although the envelope said 0. Code
    // that handles it must look at the result before the screen.
    auto defaultScreen = [](const Notification& n) {
        QVERIFY(n.as<sScrnInfo>());
        QCOMPARE(qint64(n.as<sScrnInfo>()->scrnID), qint64(0));
        QVERIFY(n.as<sScrnInfo>()->name.empty());
    };
    addReply("11502 data an array", server_send2host_onescrn, ok("[]"), Expect::Record, -1, defaultScreen);
    // The name and width were readable, yet neither may show up in the record: without an id they
    // belong to no screen.
    addReply("11502 without a screen id", server_send2host_onescrn, ok(R"({"name": "x", "width": 10})"),
             Expect::Record, -1, defaultScreen);

    addReply("11503 data an array", server_send2host_scrn_scenelist, ok("[]"), Expect::Failure, -1);
    // The two lists of this reply are judged separately: a missing one is empty and does not spoil
    // the other.
    addReply("11503 a list left out is empty", server_send2host_scrn_scenelist, ok(R"({"sceneInfo": [{"id": 5}]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sScrnSceneList>();
                 QVERIFY(r);
                 QCOMPARE(count(r->vSceneGroup), 0);
                 QCOMPARE(idsOf(r->vScrnScene, &sScrnScene::sceneID), Ids({5}));
             });
    // The groups list is fine, but the presets list has entries and no usable id, and that fails
    // the whole reply. A preset's own id is under "id"; "sceneID" is only the key for members of a
    // group.
    addReply("11503 presets without ids", server_send2host_scrn_scenelist,
             ok(R"({"sceneGroupInfo": [], "sceneInfo": [{"name": "a"}, {"sceneID": 4}]})"), Expect::Failure, -1);
    addReply("11503 no presets is a real answer", server_send2host_scrn_scenelist,
             ok(R"({"sceneGroupInfo": [], "sceneInfo": []})"), Expect::Record, 0, [](const Notification& n) {
                 QVERIFY(n.as<sScrnSceneList>());
                 QCOMPARE(count(n.as<sScrnSceneList>()->vScrnScene), 0);
             });
    // Group 8 keeps its first entry, whose members 5, 0, 5, 6 shrink to 5, 6. Of the presets, 5
    // stays under its first name "a", 0 is dropped and 6 is kept.
    addReply("11503 repeated presets and members", server_send2host_scrn_scenelist,
             ok(R"({"sceneGroupInfo": [{"groupID": 8, "sceneID": [5, 0, 5, 6]}, {"groupID": 8}],
                    "sceneInfo": [{"id": 5, "name": "a"}, {"id": 5, "name": "b"}, {"id": 0}, {"id": 6}]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sScrnSceneList>();
                 QVERIFY(r);
                 QCOMPARE(idsOf(r->vScrnScene, &sScrnScene::sceneID), Ids({5, 6}));
                 QCOMPARE(qs(r->vScrnScene[0].name), QStringLiteral("a"));
                 QCOMPARE(count(r->vSceneGroup), 1);
                 QCOMPARE(Ids(r->vSceneGroup[0].vSceneID.begin(), r->vSceneGroup[0].vSceneID.end()), Ids({5, 6}));
             });

    addReply("11504 data left out is no loop", server_send2host_scrn_looplist, R"({"res":0})", Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sSceneLoopList>());
                 QCOMPARE(count(n.as<sSceneLoopList>()->vSceneLoop), 0);
             });
    addReply("11504 loops without ids", server_send2host_scrn_looplist, ok(R"([{"name": "l"}])"), Expect::Failure,
             -1);
    // Members of a loop are a playing order and not a set: from 1, 0, 2, 1 only the 0 is dropped,
    // and the second 1 stays. Do not share the duplicate filter of the preset groups here.
    addReply("11504 repeated loop; a loop may show a preset twice", server_send2host_scrn_looplist,
             ok(R"([{"loopID": 5, "sceneID": [1, 0, 2, 1]}, {"loopID": 5, "name": "again"}, {"loopID": 0}])"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sSceneLoopList>();
                 QVERIFY(r);
                 QCOMPARE(idsOf(r->vSceneLoop, &sSceneLoop::loopID), Ids({5}));
                 QCOMPARE(Ids(r->vSceneLoop[0].vSceneID.begin(), r->vSceneLoop[0].vSceneID.end()), Ids({1, 2, 1}));
             });

    // Without a screen id these settings cannot be tied to a wall. Unlike 11502, no default record
    // is sent and only the waiter learns of the failure.
    addReply("11542 without a screen id", server_send2host_get_curscrn_osd_usedInfo,
             ok(R"({"osdID": 3, "enable": true})"), Expect::Failure, -1);
    addReply("11542 data an array", server_send2host_get_curscrn_osd_usedInfo, ok("[]"), Expect::Failure, -1);
    addReply("11543 without a screen id", server_send2host_get_curscrn_curbgpic_enable, ok(R"({"enable": true})"),
             Expect::Failure, -1);

    const int signalList = server_send2host_signalInfo;
    addReply("13002 a list left out is empty", signalList, ok(R"({"signalInfo": [{"signalID": 7}]})"), Expect::Record,
             0, [](const Notification& n) {
                 const auto* r = n.as<sSignalAndGroupList>();
                 QVERIFY(r);
                 QCOMPARE(count(r->vSignalGroupInfo), 0);
                 QCOMPARE(idsOf(r->vSignalInfo, &sSignalInfo::signalID), Ids({7}));
             });
    // "id" is not accepted in place of "signalID", so neither signal can be identified and the
    // reply fails.
    addReply("13002 signals without ids", signalList,
             ok(R"({"groupInfo": [], "signalInfo": [{"signalName": "a"}, {"id": 4}]})"), Expect::Failure, -1);
    addReply("13002 no signals is a real answer", signalList, ok(R"({"groupInfo": [], "signalInfo": []})"),
             Expect::Record, 0, [](const Notification& n) {
                 QVERIFY(n.as<sSignalAndGroupList>());
                 QCOMPARE(count(n.as<sSignalAndGroupList>()->vSignalInfo), 0);
             });
    // Signal 9 names 7 as its sourceID and is still kept: only signalID decides what is a
    // duplicate. Group 1 keeps its first entry with members 7 and 9; the second group 1 and group
    // 0 are dropped.
    addReply("13002 signal id 0, repeated signals, groups and members", signalList,
             ok(R"({"groupInfo": [{"groupID": 1, "signalID": [7, 0, 7, 9, -1]}, {"groupID": 1}, {"groupID": 0}],
                    "signalInfo": [{"signalID": 0, "signalName": "zero"}, {"signalID": 7, "signalName": "a"},
                                   {"signalID": 7, "signalName": "b"}, {"signalID": 9, "sourceID": 7}]})"),
             Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sSignalAndGroupList>();
                 QVERIFY(r);
                 QCOMPARE(idsOf(r->vSignalInfo, &sSignalInfo::signalID), Ids({7, 9}));
                 QCOMPARE(qs(r->vSignalInfo[0].signalName), QStringLiteral("a"));
                 QCOMPARE(idsOf(r->vSignalGroupInfo, &sSignalGroupInfo::groupID), Ids({1}));
                 const auto& members = r->vSignalGroupInfo[0].vSignalID;
                 QCOMPARE(Ids(members.begin(), members.end()), Ids({7, 9}));
             });
    addReply("11003 cameras without ids", server_send2host_IPCInfo, ok(R"([{"name": "c", "ip": "10.0.0.1"}])"),
             Expect::Failure, -1);
    addReply("11003 repeated camera", server_send2host_IPCInfo,
             ok(R"([{"signalID": 31, "name": "a"}, {"signalID": 31, "name": "b"}, {"signalID": 0}])"),
             Expect::Record, 0, [](const Notification& n) {
                 QVERIFY(n.as<sIPCInfoList>());
                 QCOMPARE(idsOf(n.as<sIPCInfoList>()->vIPCInfo, &sIPCInfo::signalID), Ids({31}));
                 QCOMPARE(qs(n.as<sIPCInfoList>()->vIPCInfo[0].name), QStringLiteral("a"));
             });
    addReply("11010 repeated node", server_send2host_deviceNode,
             ok(R"([{"deviceID": 4}, {"deviceID": 4, "name": "x"}, {"deviceID": -4}, {"deviceID": 5}])"),
             Expect::Record, 0, [](const Notification& n) {
                 QVERIFY(n.as<sDeviceNodeList>());
                 QCOMPARE(idsOf(n.as<sDeviceNodeList>()->vDeviceNode, &sDeviceNodeInfo::deviceID), Ids({4, 5}));
             });
    // Node lists do not agree on their key: here it is "deviceID", while the nodes of 13019 below
    // carry "id", which lands in decoderID.
    addReply("11010 nodes with wrong keys", server_send2host_deviceNode, ok(R"([{"id": 4}])"), Expect::Failure, -1);
    addReply("13019 a list left out is empty", server_send2host_get_used_unused_node,
             ok(R"({"usedDecoder": [{"id": 4}]})"), Expect::Record, 0, [](const Notification& n) {
                 const auto* r = n.as<sNodeListInfo>();
                 QVERIFY(r);
                 QCOMPARE(idsOf(r->vUsedNode, &sNodeBasicInfo::decoderID), Ids({4}));
                 QCOMPARE(count(r->vNotusedNode), 0);
             });
    addReply("10501 users without ids", server_send2host_allUserInfo, ok(R"([{"basicInfo": {"username": "u"}}])"),
             Expect::Failure, -1);
    addReply("12006 repeated seat", server_send2host_seatsInfo,
             ok(R"([{"seatID": 9, "seatName": "a"}, {"seatID": 9, "seatName": "b"}])"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<sSeatAllInfoList>());
                 QCOMPARE(idsOf(n.as<sSeatAllInfoList>()->vSeatAllInfoList, &sSeatAllInfo::seatID), Ids({9}));
             });
    addReply("12505 presets without ids", server_send2host_videomatrixscene, ok(R"([{"sceneName": "p"}])"),
             Expect::Failure, -1);
    // The record for this code is the list itself and not a struct holding one, hence the
    // dereference in the check.
    addReply("15607 command id 0", server_send2host_get_ctrl_cmd_from_group,
             ok(R"([{"cmdID": 0, "cmdName": "x"}, {"cmdID": 12, "cmdName": "y"}])"), Expect::Record, 0,
             [](const Notification& n) {
                 QVERIFY(n.as<CenterCtrlCmdList>());
                 QCOMPARE(idsOf(*n.as<CenterCtrlCmdList>(), &CenterCtrlCmd::cmdID), Ids({12}));
             });
}

void TestReplyParsers::listRules()
{
    runReplyCase();
}

// A bad list is logged once per list, not per entry and not again at each
// poll that repeats it; after a good reply the same fault is news again.
void TestReplyParsers::badListIsLoggedOnce()
{
    const int code = server_send2host_scrn_basic_list;
    const QByteArray good = ok(R"([{"scrnID": 3}])");
    const QByteArray repeated = ok(R"([{"scrnID": 3}, {"scrnID": 3}, {"scrnID": 0}, {"scrnID": 0}])");
    const QByteArray unreadable = ok(R"({"scrnID": 3})");

    // The good reply makes the test independent of the table rows that ran before it, which fed
    // this same code with faulty lists. The log counter only grows, so each step compares it with
    // a value taken just before.
    feed(code, good);
    int before = CJsonReader::faultsLogged();
    // Each poll carries three bad entries, a repeated 3 and two zeros, so nine in all over three
    // polls, for a single log entry.
    for (int poll = 0; poll < 3; ++poll)
        feed(code, repeated);
    QCOMPARE(CJsonReader::faultsLogged() - before, 1);

    // No good reply comes in between here, yet one more entry is expected: a list that turns from
    // partly bad to unreadable has a new fault, and only its repeats are silent.
    before = CJsonReader::faultsLogged();
    for (int poll = 0; poll < 3; ++poll)
        feed(code, unreadable);
    QCOMPARE(CJsonReader::faultsLogged() - before, 1);

    // The good replies log nothing themselves but end the earlier fault, so the unreadable frame
    // and the repeated ids are each logged again: 1 + 1 = 2.
    before = CJsonReader::faultsLogged();
    feed(code, good);
    feed(code, unreadable);
    feed(code, good);
    feed(code, repeated);
    QCOMPARE(CJsonReader::faultsLogged() - before, 2);
}

// ---------------------------------------------------------------------------
// Codes the client deliberately leaves alone: nobody hears of them
// ---------------------------------------------------------------------------

void TestReplyParsers::ignoredCodes_data()
{
    QTest::addColumn<int>("code");
    // A code that gains a decoder has to leave this list and get a row in a reply table, or
    // ignoredCodes and everyDecodedCodeIsCovered will both fail.
    const int codes[] = {
        server_send2host_delete_sceneloop, server_send2host_delete_scrnwnd, 11524, 11525, 11526,
        server_send2host_set_scrnsplitline, server_send2host_replace_wnd_signal,
        server_send2host_set_wnd_video_svep,
        server_send2host_seatLogin, server_send2host_favorites, server_send2host_signalCommand,
        server_send2host_pushSeat, server_send2host_unresolvedEvents, server_send2host_handleEvent,
        server_send2host_saveScene, server_send2host_clearLayout, server_send2host_changeLayout,
        server_send2host_openScene, server_send2host_addSignal, server_send2host_deleteSignal,
        server_send2host_setaudiomatrixscene, server_send2host_clear_audiomatrix_output, 12502,
        server_send2host_decoderInfo, server_send2host_encoderInfo,
        server_send2host_signalrename, server_send2host_setsignalosdbackpic,
        server_send2host_setsignalosdparam, server_send2host_deletesignalosdbackpic,
        server_send2host_setsignalinfo, server_send2host_set_signal_volume,
        server_send2host_set_wnd_audio_output,
        host_detect_manager_reply, 12345,
    };
    // The temporary byte array ends with this statement, which is enough because newRow keeps its
    // own copy of the name.
    for (int code : codes)
        QTest::newRow(QByteArray::number(code).constData()) << code;
}

void TestReplyParsers::ignoredCodes()
{
    QFETCH(int, code);
    QVERIFY2(!hasReplyRecord(code), "an ignored code must not be in the reply table");
    // A well-formed body of every shape: still nobody hears of it.
    feed(code, R"({"res":0,"data":{"scrnID":1}})");
    feed(code, R"({"res":0,"data":[{"id":1}]})");
    feed(code, R"({"res":3})");
    // All three bodies are counted together. The waiter hears nothing either, so a caller must not
    // wait for the reply to one of these codes.
    QCOMPARE(count(m_observer.notifications), 0);
    QCOMPARE(count(m_waiter.notifications), 0);
}

// ---------------------------------------------------------------------------
// Single behaviours
// ---------------------------------------------------------------------------

void TestReplyParsers::bodyLengthBeyondIntIsRefused()
{
    // A length that does not fit an int must not be cut to a small one or
    // turn into "read up to the first NUL", which would decode this body.
    const QByteArray body = R"({"res":3})";
    // 0x80000000 is one more than the largest int and would turn negative in a cast. The second
    // length is 2^32 + 9, whose low 32 bits are 9, exactly the size of this body, so a cut length
    // would look perfectly valid.
    for (quint64 length : {quint64(0x80000000u), quint64(0x100000000ull) + quint64(body.size())}) {
        // Where size_t has 32 bits the second length cannot be expressed and is skipped; the first
        // one still runs there.
        if (length > std::numeric_limits<size_t>::max())
            continue;
        // Only the length is false; the buffer really holds 9 bytes. The parser has to refuse the
        // pack on its length alone, before it reads any of it.
        sCmdPack pack;
        pack.cmdType = server_send2host_delete_screen;
        pack.pBuf = body.constData();
        pack.bufLen = size_t(length);
        m_answer.parseData(pack);
    }
    // The observers and the waiter learn each was unreadable, never the
    // result 3 inside.
    QVERIFY(count(m_waiter.notifications) > 0);
    // The loops would pass on empty lists, which is why the waiter's count is checked first.
    for (const auto& n : m_waiter.notifications)
        QCOMPARE(n.res, int(KORV_FAILED));
    for (const auto& n : m_observer.notifications)
        QCOMPARE(n.res, int(KORV_FAILED));
}

void TestReplyParsers::createIpcSignalReachesEveryoneOnce()
{
    // Two parsers know 13020; the frame must release a waiter once and reach
    // each observer once, or a second copy could release the next wait.
    feed(server_send2host_create_ipcSignal, R"({"res":0})");
    feed(server_send2host_create_ipcSignal, R"({"res":9})");
    // Two frames make two notifications on each side; if both parsers passed them on there would
    // be four. The different results 0 and 9 show that the pair is one of each frame and not the
    // same one twice.
    QCOMPARE(count(m_observer.notifications), 2);
    QCOMPARE(count(m_waiter.notifications), 2);
    QCOMPARE(m_observer.notifications[0].res, 0);
    QCOMPARE(m_observer.notifications[1].res, 9);
    QCOMPARE(m_waiter.notifications[0].res, 0);
    QCOMPARE(m_waiter.notifications[1].res, 9);
    QVERIFY(m_observer.notifications[0].as<sResultOnly>());
    // This test does not go through runReplyCase, so it has to mark the code as covered itself.
    m_coveredCodes.insert(server_send2host_create_ipcSignal);
}

// Uses a parser of its own instead of m_answer, because the remembered screen id is read from the
// parser object. Its notifications still reach m_observer, since they go through the shared
// container.
void TestReplyParsers::pictureEnableRemembersScreen()
{
    CScrnCtrlParse parser;
    QCOMPARE(parser.getScrnID(), qint64(0));
    const QByteArray enabled = R"({"res":0,"data":{"scrnID":42,"enable":true}})";
    sCmdPack pack;
    pack.cmdType = server_send2host_get_curscrn_curbgpic_enable;
    pack.pBuf = enabled.constData();
    pack.bufLen = size_t(enabled.size());
    parser.parseData(pack);
    QCOMPARE(parser.getScrnID(), qint64(42));

    // A failed reply that names screen 7 must not replace the remembered 42. The pack is used
    // again, so pointer and length are both set anew; the two bodies differ in length.
    const QByteArray failed = R"({"res":1,"data":{"scrnID":7,"enable":true}})";
    pack.pBuf = failed.constData();
    pack.bufLen = size_t(failed.size());
    parser.parseData(pack);
    QCOMPARE(parser.getScrnID(), qint64(42));

    // Only the successful frame reached the observers, as with every record reply that fails.
    QCOMPARE(count(m_observer.notifications), 1);
    const auto* record = m_observer.notifications[0].as<sScrnCurBgpicEnable>();
    QVERIFY(record);
    QCOMPARE(qint64(record->scrnID), qint64(42));
    QVERIFY(record->enable);
    m_coveredCodes.insert(server_send2host_get_curscrn_curbgpic_enable);
}

void TestReplyParsers::longListsAreCut()
{
    // 12801 takes every non-empty element; a flood of them is cut, not kept.
    QJsonArray cameras;
    // All entries are the same on purpose: these addresses have no id and are not checked for
    // repeats, so only the cap can shorten the list.
    for (int i = 0; i < CJsonReader::kMaxListEntries + 100; ++i)
        cameras.append(QJsonObject{{"ip", "10.0.0.1"}});
    const QByteArray body = QJsonDocument(QJsonObject{{"res", 0}, {"data", cameras}}).toJson(QJsonDocument::Compact);
    feed(server_send2host_scan_ipc, body);
    QCOMPARE(count(m_observer.notifications), 1);
    const auto* addresses = m_observer.notifications[0].as<OnvifIpcAddressList>();
    QVERIFY(addresses);
    QCOMPARE(count(*addresses), CJsonReader::kMaxListEntries);
}

void TestReplyParsers::nestedListsShareOneFrameBudget()
{
    // Five screen groups of 60000 windows each: every list is under the
    // per-list cap, but the frame as a whole is cut at its budget.
    const int screens = 5;
    // The frame holds 5 + 5 * 60000 = 300005 entries. The test works only while kMaxListEntries is
    // at least 60000 and kMaxFrameEntries is below 300005; change these numbers along with the
    // limits.
    const int windowsPerScreen = 60000;
    QJsonArray windows;
    // Ids start at 1, since an entry with id 0 would be dropped as unusable and upset the count.
    for (int i = 0; i < windowsPerScreen; ++i)
        windows.append(QJsonObject{{"wndID", i + 1}});
    QJsonArray list;
    for (int i = 0; i < screens; ++i)
        list.append(QJsonObject{{"scrnID", i + 1}, {"wndInfo", windows}});
    const QByteArray body = QJsonDocument(QJsonObject{{"res", 0}, {"data", list}}).toJson(QJsonDocument::Compact);

    for (int frame = 0; frame < 2; ++frame) { // the budget is renewed per frame
        // init clears the recordings only once per test, so the second round has to do it here for
        // the count of 1 to hold.
        m_observer.notifications.clear();
        feed(server_send2host_scrnlist, body);
        QCOMPARE(count(m_observer.notifications), 1);
        const auto* record = m_observer.notifications[0].as<sScrnInfoList>();
        QVERIFY(record);
        // The screens themselves use up the budget as well as their windows, so both are added up.
        qint64 entries = qint64(record->vScrnInfo.size());
        for (const sScrnInfo& scrn : record->vScrnInfo)
            entries += qint64(scrn.vScrnWndInfo.size());
        QCOMPARE(entries, qint64(CJsonReader::kMaxFrameEntries));
        // The first screen keeps all its windows: the budget is used in the order of the frame and
        // the cut falls on later entries.
        QCOMPARE(record->vScrnInfo.front().vScrnWndInfo.size(), size_t(windowsPerScreen));
    }
}

void TestReplyParsers::recordOfRefusesOtherTypes()
{
    sScrnInfoList list;
    // Two codes share this record type, so the same list is accepted under either of them.
    QCOMPARE(recordOf<sScrnInfoList>(server_send2host_scrnlist, &list), &list);
    QCOMPARE(recordOf<sScrnInfoList>(server_send2host_scrn_basic_list, &list), &list);
    QVERIFY(!recordOf<sScrnInfo>(server_send2host_scrnlist, &list));
    // The pointer is of the right type but the code stands for another record. The code decides,
    // which protects a handler that is registered for several codes from reading the wrong struct.
    QVERIFY(!recordOf<sScrnInfoList>(server_send2host_onescrn, &list));
    QVERIFY(!recordOf<sScrnInfoList>(server_send2host_scrnlist, nullptr));
    // A code without a record type gives null, the same as a null pointer, so callers need just
    // one test.
    QVERIFY(!recordOf<sScrnInfoList>(12345, &list));
    // This form names a reply code instead of a type and takes only that code; the type follows
    // from the table.
    QCOMPARE(recordOf<server_send2host_scrnlist>(server_send2host_scrnlist, &list), &list);
    QVERIFY(!recordOf<server_send2host_scrnlist>(server_send2host_onescrn, &list));
    sResultOnly placeholder;
    QVERIFY(!recordOf<sScrnInfoList>(server_send2host_delete_screen, &placeholder));
    QVERIFY(isResultOnly(server_send2host_delete_screen));
    QVERIFY(!isResultOnly(server_send2host_scrnlist));
    // Checked while compiling, so a wrong type in the table for this code stops the build before
    // any test runs.
    static_assert(std::is_same<ReplyRecordT<server_send2host_getSingleUserInfo>, sUserAllProfile>::value,
                  "10527 is the single user with all rights");
}

// Relies on the codes gathered by the tests before it, so it has to run last; started on its own
// it reports nearly every code as missing. It collects all the gaps first, so one run names every
// code that still needs a row.
void TestReplyParsers::everyDecodedCodeIsCovered()
{
    QStringList missing;
    for (int code : kReplyRecordCodes) {
        if (!m_coveredCodes.count(code))
            missing << QString::number(code);
    }
    QVERIFY2(missing.isEmpty(), qPrintable("no table row for: " + missing.join(", ")));
}

QTEST_MAIN(TestReplyParsers)
