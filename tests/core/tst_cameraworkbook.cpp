// Camera workbooks: what export writes, import reads back (64-bit ids whole,
// no passwords, no accounts in URLs); columns are found by their header;
// workbooks that are not readable give a message and no rows.
#include "core/ccameraworkbook.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <minizip/unzip.h>
#include <xlsxwriter.h>

namespace {

// Every part of an .xlsx archive unpacked and joined: the text the file
// really holds (the archive itself is compressed).
QByteArray unpackedParts(const QString& path)
{
    // An archive that cannot be opened gives an empty result. Callers should therefore also look
    // for text they know is present, since a search for absent text would succeed on nothing.
    QByteArray all;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return all;
    // Moving past the last part returns a code other than UNZ_OK, which ends the loop. A part that
    // cannot be opened is skipped, and the loop still moves on.
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            continue;
        char chunk[4096];
        int got = 0;
        // The call returns the number of bytes read, 0 at the end of the part and a negative code
        // on failure, so both of the latter stop the loop. Appending with a length keeps zero
        // bytes in the data.
        while ((got = unzReadCurrentFile(zip, chunk, sizeof(chunk))) > 0)
            all.append(chunk, got);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return all;
}

sIPCInfo camera(qint64 id, const std::string& name)
{
    sIPCInfo c;
    c.signalID = id;
    c.name = name;
    c.ip = "127.0.0.10";
    c.mask = "255.255.255.0";
    // The password holds an @ of its own, so the account ends at the last @ before the host.
    // Cutting at the first one would leave the tail of the password in the exported URL.
    c.mainStreamUrl = "rtsp://admin:s3cr@t@127.0.0.10:554/main";
    c.subStreamUrl = "rtsp://127.0.0.10/sub";
    c.protocolType = "onvif";
    c.manufactor = "maker";
    c.model = "m1";
    c.userName = "admin";
    c.password = "s3cr@t";
    return c;
}

// A workbook made cell by cell; numbers where `numbers` says so.
bool writeSheet(const QString& path, const QList<QStringList>& rows, const QSet<QPair<int, int>>& numbers = {})
{
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            // libxlsxwriter expects UTF-8, which matters for names that are not plain ASCII.
            const QByteArray text = rows[r][c].toUtf8();
            // Positions in `numbers` are zero-based pairs of row and column, with the header as
            // row 0. An empty text writes no cell at all, so a row of empty texts has no cells.
            if (numbers.contains({r, c}))
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), text.toDouble(), nullptr);
            else if (!text.isEmpty())
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(), nullptr);
        }
    }
    // Closing is what writes the file, so a bad path shows up only here. It also frees the
    // workbook and its sheets, which must not be used afterwards.
    return workbook_close(workbook) == LXW_NO_ERROR;
}

} // namespace

class tst_cameraworkbook : public QObject
{
    Q_OBJECT
private slots:
    void exportReadsBackWithoutSecrets();
    void columnsAreFoundByHeader();
    void readsTheOlderXlsFormat();
    void readsTextHeldInTheCells();
    void unreadableWorkbooksGiveAMessageAndNoRows_data();
    void unreadableWorkbooksGiveAMessageAndNoRows();
    void exportRefusesPlacesItCannotWrite();
    void rowsBeyondTheBoundAreRefused();
    void damagedWorkbooksAreReadOrRefused();

private:
    // One folder serves the whole class; a test that reuses a file name has to replace the old
    // content itself.
    QTemporaryDir m_dir;
};

void tst_cameraworkbook::exportReadsBackWithoutSecrets()
{
    // The id is 2^53 + 1. A double would round it to 9007199254740992, so it survives only if it
    // never passes through a number cell.
    const std::vector<sIPCInfo> cameras{camera(Q_INT64_C(9007199254740993), "大门"), camera(5, "lobby")};
    const QString path = m_dir.filePath("cameras.xlsx");
    QString error;
    QVERIFY2(CCameraWorkbook::write(path, cameras, error), qPrintable(error));

    std::vector<sIPCInfo> rows;
    QVERIFY2(CCameraWorkbook::read(path, rows, error), qPrintable(error));
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0].signalID, Q_INT64_C(9007199254740993)); // beyond a double's exact range
    QCOMPARE(QString::fromStdString(rows[0].name), QStringLiteral("大门"));
    // Only the account is taken out of the URL; the port and path stay.
    QCOMPARE(rows[0].mainStreamUrl, std::string("rtsp://127.0.0.10:554/main"));
    QCOMPARE(rows[0].subStreamUrl, std::string("rtsp://127.0.0.10/sub"));
    QCOMPARE(rows[0].password, std::string());
    // The user name has its own column and is exported, unlike the password.
    QCOMPARE(rows[0].userName, std::string("admin"));
    QCOMPARE(rows[0].protocolType, std::string("onvif"));
    QCOMPARE(rows[0].mask, std::string("255.255.255.0"));
    QCOMPARE(rows[1].signalID, qint64(5));

    // The password is nowhere in the file, in any part of the archive.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("s3cr"));
    // A search of the raw file could miss compressed text, so the same search is repeated on the
    // unpacked parts.
    const QByteArray parts = unpackedParts(path);
    QVERIFY(parts.contains("admin")); // the cells' text is there to be searched
    QVERIFY(!parts.contains("s3cr"));
}

void tst_cameraworkbook::columnsAreFoundByHeader()
{
    const QString path = m_dir.filePath("hand.xlsx");
    // Headers match regardless of case and surrounding blanks (" Name ", "SIGNALID"), in whatever
    // order they come, and the unknown column "notes" does no harm. The pair {1, 2} stores the 12
    // of the first data row as a number.
    QVERIFY(writeSheet(path, {{" Name ", "notes", "SIGNALID", "password", "mainStreamUrl"},
                              {"a", "x", "12", "pw", "rtsp://127.0.0.1/a"},
                              {"", "", "", "", ""},
                              {"b", "", "", "", ""},
                              {"c", "", "not a number", "", ""}},
                       {{1, 2}}));
    std::vector<sIPCInfo> rows;
    QString error;
    QVERIFY2(CCameraWorkbook::read(path, rows, error), qPrintable(error));
    QCOMPARE(int(rows.size()), 3); // the empty row is skipped
    QCOMPARE(rows[0].signalID, qint64(12)); // a number cell
    QCOMPARE(rows[0].name, std::string("a"));
    QCOMPARE(rows[0].password, std::string("pw")); // a hand-made workbook may carry one
    QCOMPARE(rows[0].protocolType, std::string("rtsp")); // default when the column is missing
    // A missing id and one that is not a number both become 0, and the row is kept, so 0 has to be
    // read as "no id given".
    QCOMPARE(rows[1].signalID, qint64(0));
    QCOMPARE(rows[2].signalID, qint64(0));
}

void tst_cameraworkbook::readsTheOlderXlsFormat()
{
    // A small workbook in the older format, kept with the tests (tests/core/data).
    std::vector<sIPCInfo> rows;
    QString error;
    // The folder comes from a macro set at build time and is joined to the literal by the
    // compiler, so the test does not depend on the directory it is started from.
    QVERIFY2(CCameraWorkbook::read(QStringLiteral(KORVANE_SOURCE_DIR "/tests/core/data/cameras.xls"), rows, error),
             qPrintable(error));
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(QString::fromStdString(rows[0].name), QStringLiteral("门厅"));
    QCOMPARE(rows[0].signalID, Q_INT64_C(9007199254740993));
    QCOMPARE(rows[0].mainStreamUrl, std::string("rtsp://127.0.0.30/main"));
    QCOMPARE(rows[1].signalID, qint64(42));
    QCOMPARE(rows[1].ip, std::string("127.0.0.31"));
    QCOMPARE(rows[2].signalID, qint64(0));
}

void tst_cameraworkbook::readsTextHeldInTheCells()
{
    // Some writers keep text in the cells rather than in a shared table.
    const QString path = m_dir.filePath("inline.xlsx");
    lxw_workbook_options options = {};
    // In this mode libxlsxwriter stores strings inside the cells and flushes each row when a later
    // one begins. Cells must therefore be written row by row, as below; going back to an earlier
    // row would lose the cell.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(sheet, 0, 0, "signalID", nullptr);
    worksheet_write_string(sheet, 0, 1, "name", nullptr);
    // An id held as text is converted just like the number cell in the hand-made workbook.
    worksheet_write_string(sheet, 1, 0, "77", nullptr);
    worksheet_write_string(sheet, 1, 1, "东门", nullptr);
    QCOMPARE(workbook_close(workbook), LXW_NO_ERROR);
    std::vector<sIPCInfo> rows;
    QString error;
    QVERIFY2(CCameraWorkbook::read(path, rows, error), qPrintable(error));
    QCOMPARE(int(rows.size()), 1);
    QCOMPARE(rows[0].signalID, qint64(77));
    QCOMPARE(QString::fromStdString(rows[0].name), QStringLiteral("东门"));
}

void tst_cameraworkbook::unreadableWorkbooksGiveAMessageAndNoRows_data()
{
    QTest::addColumn<QByteArray>("content");
    // The meaning of this column depends on the next one: either the bytes of the file, or a
    // length in decimal digits.
    QTest::addColumn<bool>("fromWorkbook"); // start from a real workbook cut to `content` bytes

    QTest::newRow("plain text") << QByteArray("signalID,name\n1,a\n") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // "2000" keeps the first 2000 bytes of a real workbook. A zip archive has its directory at the
    // end, so the cut removes the part that lists its contents.
    QTest::newRow("cut archive") << QByteArray("2000") << true;
    QTest::newRow("old format header only") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) << false;
}

void tst_cameraworkbook::unreadableWorkbooksGiveAMessageAndNoRows()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, fromWorkbook);
    const QString path = m_dir.filePath("bad.xlsx");
    // The name is shared by all data rows, so the file of the previous row goes first.
    QFile::remove(path);
    if (fromWorkbook) {
        QString error;
        QVERIFY(CCameraWorkbook::write(path, {camera(1, "a")}, error));
        QFile file(path);
        // ReadWrite keeps the existing content so that it can be shortened; WriteOnly alone would
        // empty the file on opening.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(content.toInt()));
    } else {
        // This QFile lives only inside the block, so its data is flushed before the read below.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Starting with one row shows that a failed read clears the caller's vector and does not
    // merely leave it untouched.
    std::vector<sIPCInfo> rows{camera(7, "kept?")};
    QString error;
    QVERIFY(!CCameraWorkbook::read(path, rows, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(rows.empty());
}

void tst_cameraworkbook::exportRefusesPlacesItCannotWrite()
{
    QString error;
    QVERIFY(!CCameraWorkbook::write(m_dir.filePath("no/such/folder/c.xlsx"), {camera(1, "a")}, error));
    QVERIFY(!error.isEmpty());
    // The older format can be read but not written: the .xls name is refused, and no file is left
    // behind.
    QVERIFY(!CCameraWorkbook::write(m_dir.filePath("old.xls"), {camera(1, "a")}, error));
    QVERIFY(!QFile::exists(m_dir.filePath("old.xls")));

    // A workbook without the required columns.
    const QString path = m_dir.filePath("nocolumns.xlsx");
    QVERIFY(writeSheet(path, {{"name", "ip"}, {"a", "127.0.0.1"}}));
    std::vector<sIPCInfo> rows;
    QVERIFY(!CCameraWorkbook::read(path, rows, error));
    // The message has to name the missing column, so the user can tell what to add.
    QVERIFY(error.contains(QLatin1String("signalID")));
}

void tst_cameraworkbook::rowsBeyondTheBoundAreRefused()
{
    const QString path = m_dir.filePath("long.xlsx");
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(sheet, 0, 0, "signalID", nullptr);
    worksheet_write_string(sheet, 0, 1, "name", nullptr);
    // Formatting far down the sheet is no data; a value past the bound is.
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    // This makes a row entry well past the bound that has a format but no value. A reader that
    // judged by the last row mentioned in the sheet would refuse a workbook with a single camera.
    worksheet_set_row(sheet, CCameraWorkbook::kMaxRows + 50, 30, bold);
    worksheet_write_string(sheet, 1, 0, "1", nullptr);
    QCOMPARE(workbook_close(workbook), LXW_NO_ERROR);
    std::vector<sIPCInfo> rows;
    QString error;
    QVERIFY2(CCameraWorkbook::read(path, rows, error), qPrintable(error));
    QCOMPARE(int(rows.size()), 1);

    // Using the same path again replaces the first workbook.
    workbook = workbook_new(QFile::encodeName(path).constData());
    sheet = workbook_add_worksheet(workbook, nullptr);
    worksheet_write_string(sheet, 0, 0, "signalID", nullptr);
    worksheet_write_string(sheet, 0, 1, "name", nullptr);
    // Index 0 is the header, so indexes 1 to kMaxRows hold the permitted rows and kMaxRows + 1 is
    // the first one too many. The rows between have no cells, so the position counts here, not the
    // number of filled rows.
    worksheet_write_string(sheet, CCameraWorkbook::kMaxRows + 1, 0, "2", nullptr);
    QCOMPARE(workbook_close(workbook), LXW_NO_ERROR);
    QVERIFY(!CCameraWorkbook::read(path, rows, error));
    QVERIFY(error.contains(QString::number(CCameraWorkbook::kMaxRows)));
    // The vector still held the camera from the first read, so this also shows that the refusal
    // emptied it.
    QVERIFY(rows.empty());
}

void tst_cameraworkbook::damagedWorkbooksAreReadOrRefused()
{
    // Random damage anywhere in a workbook: the reader answers, never crashes,
    // and a refusal leaves no rows.
    const QString path = m_dir.filePath("damaged.xlsx");
    QString error;
    QVERIFY(CCameraWorkbook::write(path, {camera(1, "a"), camera(2, "b")}, error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The undamaged bytes are kept in memory because the loop overwrites the file they came from.
    const QByteArray good = file.readAll();
    file.close();
    QRandomGenerator random(1212);
    for (int i = 0; i < 150; ++i) {
        // Each round starts from the good copy, so damage does not pile up and at most three bytes
        // differ.
        QByteArray damaged = good;
        for (int c = 0; c < 3; ++c)
            damaged[int(random.bounded(quint32(damaged.size())))] = char(random.bounded(256));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        // Closing flushes the bytes; the reader opens the file by name and would otherwise see it
        // incomplete.
        out.close();
        std::vector<sIPCInfo> rows;
        // Success is a valid answer too: a random byte can equal the one it replaces, or fall
        // where it changes nothing the reader uses.
        if (!CCameraWorkbook::read(path, rows, error))
            QVERIFY(rows.empty() && !error.isEmpty());
    }
}

QTEST_MAIN(tst_cameraworkbook)
#include "tst_cameraworkbook.moc"
