// Item roles, the three drag models and the drag payloads byte by byte,
// including payloads from elsewhere that every reader must refuse.
#include "core/cipclistmode.h"
#include "core/cnodemode.h"
#include "core/csignallistmode.h"
#include "core/dragpayload.h"
#include "core/itemroles.h"

#include <QMimeData>
#include <QtTest>

#include <memory>

namespace {

// Builds an item whose ItemIdRole holds a whole sListInfo, the record these tests expect the node
// and signal models to pack. The item has no owner until a model takes it through appendRow().
QStandardItem* listRow(qint64 id, const char* ip)
{
    sListInfo info;
    info.itemId = id;
    info.itemName = "row";
    info.itemIP = ip;
    auto* item = new QStandardItem(QStringLiteral("row"));
    item->setData(QVariant::fromValue(info), ItemIdRole);
    return item;
}

// Gives the column 0 indexes of rows 0 to count - 1, standing in for a selection. Keep count
// within the model's rows: past the end, index() returns an invalid index.
QModelIndexList firstRows(const QStandardItemModel& model, int count)
{
    QModelIndexList indexes;
    for (int row = 0; row < count; ++row)
        indexes << model.index(row, 0);
    return indexes;
}

} // namespace

// The tests that need a model build their own on the stack, so no state passes from one to the
// next and they can run in any order.
class TestItemModels : public QObject
{
    Q_OBJECT

private slots:
    void itemRoles_data();
    void itemRoles();
    void nodeDragBytes_data();
    void nodeDragBytes();
    void nodeDragUsesFirstRowOnly();
    void signalRecordHasNoMemoryImage();
    void cameraDragText_data();
    void cameraDragText();
    void noIndexNoPayload();
    void dragFlagIsTheItemsOwn();
    void readersRefuseForeignPayloads_data();
    void readersRefuseForeignPayloads();
};

void TestItemModels::itemRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("number");

    // Qt::UserRole is 256, so the roles run from UserRole + 1 to UserRole + 4. The literals are
    // written out so that reordering the enum fails here.
    QTest::newRow("id or record") << int(ItemIdRole) << 257;
    QTest::newRow("right") << int(ItemRightRole) << 258;
    QTest::newRow("kind") << int(ItemKindRole) << 259;
    QTest::newRow("IP text") << int(ItemIpRole) << 260;
}

void TestItemModels::itemRoles()
{
    QFETCH(int, role);
    QFETCH(int, number);
    QCOMPARE(role, number);
    // These two checks don't depend on the row and simply repeat for each one. Among the four
    // rights tested, only e_hide counts as not shown.
    QVERIFY(isShownRight(e_all_right) && isShownRight(e_read_only) && isShownRight(e_none));
    QVERIFY(!isShownRight(e_hide));
}

// Expected bytes are the id as 8 little-endian bytes, then the four address parts as 4
// little-endian bytes each, 24 in total. So 10 becomes 0a000000.
void TestItemModels::nodeDragBytes_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QByteArray>("ip");
    QTest::addColumn<QByteArray>("hex");

    QTest::newRow("id 5 at 10.1.2.3") << qint64(5) << QByteArray("10.1.2.3")
                                      << QByteArray("0500000000000000" "0a000000" "01000000" "02000000" "03000000");
    // A missing fourth part is sent as 0; the three given parts keep their places.
    QTest::newRow("three parts") << qint64(1) << QByteArray("192.168.1")
                                 << QByteArray("0100000000000000" "c0000000" "a8000000" "01000000" "00000000");
    // Parts after the fourth are dropped: 10, 0, 0 and 7 are sent and the 9 is lost.
    QTest::newRow("five parts") << qint64(1) << QByteArray("10.0.0.7.9")
                                << QByteArray("0100000000000000" "0a000000" "00000000" "00000000" "07000000");
    // The id is signed, so -2 goes out in two's complement as fe followed by seven ff bytes.
    QTest::newRow("empty address") << qint64(-2) << QByteArray()
                                   << QByteArray("feffffffffffffff" "00000000" "00000000" "00000000" "00000000");
    // The empty part between the two dots still takes a place. The parts are "a", "", "b" and "4",
    // giving 0, 0, 0, 4; skipping empty parts would move the 4 to third place.
    QTest::newRow("not numbers") << qint64(3) << QByteArray("a..b.4")
                                 << QByteArray("0300000000000000" "00000000" "00000000" "00000000" "04000000");
}

void TestItemModels::nodeDragBytes()
{
    QFETCH(qint64, id);
    QFETCH(QByteArray, ip);
    QFETCH(QByteArray, hex);

    CNodeMode model;
    model.appendRow(listRow(id, ip.constData()));
    // mimeData() hands a new object to its caller, so the test has to delete it.
    std::unique_ptr<QMimeData> mime(model.mimeData(firstRows(model, 1)));
    QVERIFY(mime);
    QCOMPARE(mime->data(DragPayload::kNodeDrag).toHex(), hex);

    // Reading the payload back shows that writer and reader agree on the layout, not only that the
    // bytes match the table.
    sDragInfo info;
    QVERIFY(DragPayload::readNodeInfo(*mime, info));
    QCOMPARE(info.itemId, id);
}

void TestItemModels::nodeDragUsesFirstRowOnly()
{
    CNodeMode model;
    model.appendRow(listRow(11, "127.0.0.11"));
    model.appendRow(listRow(12, "127.0.0.12"));
    model.appendRow(listRow(13, "127.0.0.13"));
    std::unique_ptr<QMimeData> mime(model.mimeData(firstRows(model, 3)));
    sDragInfo info;
    QVERIFY(DragPayload::readNodeInfo(*mime, info));
    // Three indexes were passed in, yet the payload still has the size of one record and names the
    // first row.
    QCOMPARE(info.itemId, qint64(11));
    QCOMPARE(info.itemIP4, 11);

    // A row whose role holds no row record drags the default: 24 zero bytes.
    auto* plain = new QStandardItem;
    plain->setData(qint64(99), ItemIdRole);
    // Row 0 pushes the three earlier rows down, so firstRows(model, 1) now picks the item whose
    // role holds a bare number.
    model.insertRow(0, plain);
    mime.reset(model.mimeData(firstRows(model, 1)));
    QCOMPARE(mime->data(DragPayload::kNodeDrag), QByteArray(24, '\0'));
}

void TestItemModels::signalRecordHasNoMemoryImage()
{
    // Eight different id bytes make the byte order visible: the payload must begin with 08 and end
    // the id with 01.
    CSignalListMode model;
    QStandardItem* row = listRow(0x0102030405060708LL, "127.0.0.1");
    model.appendRow(row);
    std::unique_ptr<QMimeData> mime(model.mimeData(firstRows(model, 1)));
    QVERIFY(mime);
    const QByteArray payload = mime->data(DragPayload::kSignalDrag);
    // The record is 136 bytes: 8 for the id and 128 that stay zero.
    QCOMPARE(payload.size(), DragPayload::kSignalRecordSizeBytes);
    QCOMPARE(payload.left(8).toHex(), QByteArray("0807060504030201"));
    QCOMPARE(payload.mid(8), QByteArray(128, '\0')); // texts are never copied as memory
    qint64 id = 0;
    QVERIFY(DragPayload::readSignalRecord(*mime, id));
    QCOMPARE(id, qint64(0x0102030405060708LL));
    QVERIFY(!DragPayload::readSignalText(*mime, id)); // the text readers refuse it
}

void TestItemModels::cameraDragText_data()
{
    QTest::addColumn<QVariant>("role");
    QTest::addColumn<QByteArray>("text");

    // Here the role holds the bare id instead of an sListInfo, and the payload is its decimal
    // text.
    QTest::newRow("zero") << QVariant(qint64(0)) << QByteArray("0");
    QTest::newRow("negative") << QVariant(qint64(-17)) << QByteArray("-17");
    // This is 2^53 + 1, which a double can't hold; a detour through floating point would print
    // 9007199254740992.
    QTest::newRow("large") << QVariant(qint64(9007199254740993LL)) << QByteArray("9007199254740993");
    QTest::newRow("not a number") << QVariant(QStringLiteral("cam")) << QByteArray("0");
}

// Camera text and the signal list's binary record travel under the same format, kSignalDrag. Only
// the content tells them apart, which is why the text and record readers must each refuse the
// other's form.
void TestItemModels::cameraDragText()
{
    QFETCH(QVariant, role);
    QFETCH(QByteArray, text);

    CIPCListMode model;
    auto* item = new QStandardItem;
    item->setData(role, ItemIdRole);
    model.appendRow(item);
    std::unique_ptr<QMimeData> mime(model.mimeData(firstRows(model, 1)));
    QCOMPARE(mime->data(DragPayload::kSignalDrag), text);
}

void TestItemModels::noIndexNoPayload()
{
    CNodeMode nodes;
    CSignalListMode signalList;
    CIPCListMode cameras;
    // An empty index list must give a null pointer, not an empty QMimeData, so callers have to
    // test the result before using it.
    QVERIFY(!nodes.mimeData({}));
    QVERIFY(!signalList.mimeData({}));
    QVERIFY(!cameras.mimeData({}));
}

void TestItemModels::dragFlagIsTheItemsOwn()
{
    CSignalListMode model;
    QStandardItem* folder = listRow(1, "");
    // QStandardItem allows dragging by default, so only the folder needs a call. The second row
    // shows that the model passes the default through.
    folder->setDragEnabled(false);
    model.appendRow(folder);
    model.appendRow(listRow(2, ""));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled));
    QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsDragEnabled);
}

// The format column also chooses the reader. Refused rows expect the value 0 because the test
// starts its outputs there.
void TestItemModels::readersRefuseForeignPayloads_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("value");

    const QString text = DragPayload::kSignalDrag;
    QTest::newRow("signal id") << text << QByteArray("42") << true << qint64(42);
    QTest::newRow("negative id") << text << QByteArray("-42") << true << qint64(-42);
    QTest::newRow("largest id") << text << QByteArray("9223372036854775807") << true
                                << std::numeric_limits<qint64>::max();
    // One above the largest qint64. It must be refused, not wrapped or clamped.
    QTest::newRow("beyond 64 bits") << text << QByteArray("9223372036854775808") << false << qint64(0);
    QTest::newRow("empty") << text << QByteArray() << false << qint64(0);
    QTest::newRow("trailing garbage") << text << QByteArray("42abc") << false << qint64(0);
    QTest::newRow("hexadecimal") << text << QByteArray("0x2a") << false << qint64(0);
    QTest::newRow("record form") << text << DragPayload::signalRecord(42) << false << qint64(0);
    QTest::newRow("long text") << text << QByteArray(4096, '1') << false << qint64(0);

    // "record" is not a real format. It tells the test to store the payload under kSignalDrag and
    // read it with the record reader.
    const QString record = QStringLiteral("record");
    QTest::newRow("record") << record << DragPayload::signalRecord(-3) << true << qint64(-3);
    // 135 of 136 bytes. Together with the next row, which has 137, this fixes the length check as
    // exact.
    QTest::newRow("record one short") << record << DragPayload::signalRecord(3).left(135) << false << qint64(0);
    QTest::newRow("record one long") << record << DragPayload::signalRecord(3) + '\0' << false << qint64(0);
    QTest::newRow("text to record reader") << record << QByteArray("42") << false << qint64(0);

    const QString size = DragPayload::kSizeDrag;
    QTest::newRow("width") << size << QByteArray("248") << true << qint64(248);
    QTest::newRow("negative width") << size << QByteArray("-1") << false << qint64(0);
    // 2^32 would become 0 if cut to 32 bits, and 0 could pass for a real width.
    QTest::newRow("width beyond int") << size << QByteArray("4294967296") << false << qint64(0);
    QTest::newRow("width not a number") << size << QByteArray("wide") << false << qint64(0);

    const QString node = DragPayload::kNodeDrag;
    // The fields are the id 7 and the address 1.2.3.4. The next two rows send 23 and 25 bytes in
    // place of 24.
    QTest::newRow("node") << node << sDragInfo{7, 1, 2, 3, 4}.toBytes() << true << qint64(7);
    QTest::newRow("node one short") << node << sDragInfo{7, 1, 2, 3, 4}.toBytes().left(23) << false << qint64(0);
    QTest::newRow("node one long") << node << sDragInfo{7, 1, 2, 3, 4}.toBytes() + 'x' << false << qint64(0);
}

void TestItemModels::readersRefuseForeignPayloads()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, payload);
    QFETCH(bool, accepted);
    QFETCH(qint64, value);

    QMimeData mime;
    const bool isRecord = format == QLatin1String("record");
    mime.setData(isRecord ? DragPayload::kSignalDrag : format, payload);
    qint64 result = 0;
    bool ok = false;
    if (isRecord) {
        ok = DragPayload::readSignalRecord(mime, result);
    } else if (format == DragPayload::kSignalDrag) {
        ok = DragPayload::readSignalText(mime, result);
    } else if (format == DragPayload::kSizeDrag) {
        // readSize() fills an int while the table holds qint64, so the width is widened into
        // result after the call.
        int width = 0;
        ok = DragPayload::readSize(mime, width);
        result = width;
    } else {
        sDragInfo info;
        ok = DragPayload::readNodeInfo(mime, info);
        result = info.itemId;
    }
    QCOMPARE(ok, accepted);
    QCOMPARE(result, value); // a refused payload leaves the output untouched
}

// This main creates only a QCoreApplication. Code that needs a GUI application, such as QPixmap,
// can't be tested here.
QTEST_GUILESS_MAIN(TestItemModels)
#include "tst_itemmodels.moc"
