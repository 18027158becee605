/*
 * Converts between Excel workbooks and lists of camera records. On import, read() picks a reader
 * by the file's leading bytes; either reader fills the same text Table through putCell, and
 * tableToCameras turns that table into records by matching header texts. On export, write() goes
 * through kColumns, the column list the import uses too, builds the workbook in a scratch folder,
 * reads it back with read() and only then hands the bytes to CFileSaver. Each step returns false
 * with a message in errorText, and callers pass their results on only after the whole chain has
 * succeeded.
 */
#include "core/ccameraworkbook.h"

#include "core/cfilesaver.h"
#include "core/urlredaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QVector>
#include <QXmlStreamReader>

#include <freexl.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Rows of cells as text; row 0 is the header.
using Table = QVector<QStringList>;

// Stands in for QObject::tr in these free functions; the messages are looked up under the context
// "CCameraWorkbook", so a translation file must list them there.
QString tr(const char* text)
{
    return QCoreApplication::translate("CCameraWorkbook", text);
}

// Columns, as export writes them, each with its field of the camera record.
struct Column
{
    // Written as it stands on export; on import it is compared through headerKey, so its capitals
    // do not matter there.
    const char* header;
    // A pointer to member lets one loop copy every text field in either direction. The id is a
    // number, so both directions handle it separately.
    std::string sIPCInfo::*field; // null for the id
};

// The order here is the column order of an export. The first two entries must stay signalID and
// name, because tableToCameras takes its required columns from positions 0 and 1.
const Column kColumns[] = {
    {"signalID", nullptr},
    {"name", &sIPCInfo::name},
    {"ip", &sIPCInfo::ip},
    {"mask", &sIPCInfo::mask},
    {"mainStreamUrl", &sIPCInfo::mainStreamUrl},
    {"subStreamUrl", &sIPCInfo::subStreamUrl},
    {"protocolType", &sIPCInfo::protocolType},
    {"manufactor", &sIPCInfo::manufactor},
    {"model", &sIPCInfo::model},
    {"userName", &sIPCInfo::userName},
};
// Kept out of kColumns so that the export loops cannot reach it; tableToCameras looks it up on its
// own.
const char* const kPasswordHeader = "password";

// Both sides of a header comparison must pass through here: " SignalID " in a sheet and "signalID"
// in kColumns both become "signalid".
QString headerKey(const QString& text)
{
    return text.trimmed().toLower();
}

// Stores one cell and grows the table as needed. Rows and cells that were jumped over become
// empty, which tableToCameras treats as blank. The row must not be negative and is not bounded
// here, so the readers check it against kMaxRows first.
void putCell(Table& table, int row, int column, QString text)
{
    if (column < 0 || column >= CCameraWorkbook::kMaxColumns)
        return; // beyond every column the import knows
    if (text.size() > CCameraWorkbook::kMaxCellChars)
        text.truncate(CCameraWorkbook::kMaxCellChars);
    if (table.size() <= row)
        table.resize(row + 1);
    QStringList& cells = table[row];
    // Pads up to the wanted column: a first cell in column 3 gives three empty strings before it,
    // so a position in the list stays equal to the column number.
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

// A spreadsheet number as text: whole numbers without a fraction or exponent.
QString numberText(double value)
{
    // Below 2^53 (9007199254740992) a double holds every whole number exactly, so the cast to
    // qint64 loses nothing: 1e6 becomes "1000000". The finite test comes first because infinity
    // equals its own floor.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9007199254740992.0)
        return QString::number(qint64(value));
    // 17 significant digits are enough to tell any two doubles apart.
    return QString::number(value, 'g', 17);
}

// ---------------------------------------------------------------- .xlsx

// An open .xlsx archive, closed with the object.
class Archive
{
public:
    // A failed open leaves m_zip null. isOpen() reports that, and the other methods then return
    // false without touching the library.
    explicit Archive(const QString& path) : m_zip(unzOpen64(QFile::encodeName(path).constData())) {}
    ~Archive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    // Not copyable, since two objects with one handle would close it twice.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    bool contains(const QString& name) const
    {
        // Besides answering, a successful lookup makes that entry the archive's current one, and
        // readPart relies on this. The final 1 asks for a case-sensitive match.
        return m_zip && unzLocateFile(m_zip, name.toUtf8().constData(), 1) == UNZ_OK;
    }

    // Reads one part whole; false when it is missing, broken or too large.
    bool readPart(const QString& name, QByteArray& out)
    {
        // Callers reuse one buffer for several parts, so what an earlier part left must go first.
        out.clear();
        if (!contains(name))
            return false;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.uncompressed_size > quint64(CCameraWorkbook::kMaxPartBytes)
            || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        // The declared size can lie: the bound is applied to what is unpacked.
        char chunk[64 * 1024];
        // A failure inside the loop is noted here instead of returning at once, because the opened
        // part still has to be closed. After a false result `out` may hold the beginning of the
        // part.
        bool ok = true;
        for (;;) {
            const int got = unzReadCurrentFile(m_zip, chunk, sizeof(chunk));
            // Tested before appending, so `out` never grows beyond kMaxPartBytes. A negative count
            // is a read or unpacking error, and zero is the end of the part.
            if (got < 0 || out.size() + qint64(got) > CCameraWorkbook::kMaxPartBytes) {
                ok = false;
                break;
            }
            if (got == 0)
                break;
            out.append(chunk, got);
        }
        // Closing checks the part's checksum.
        return unzCloseCurrentFile(m_zip) == UNZ_OK && ok;
    }

private:
    // Also carries the library's current entry, so looking up another part changes what the next
    // read refers to.
    unzFile m_zip;
};

// Archive path of the first worksheet, from the workbook and its relations.
QString firstSheetPath(Archive& zip)
{
    // Used whenever the lookup below finds nothing. It need not exist either: readXlsx then fails
    // when it reads the part.
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    QByteArray workbook;
    QByteArray relations;
    if (!zip.readPart(QStringLiteral("xl/workbook.xml"), workbook)
        || !zip.readPart(QStringLiteral("xl/_rels/workbook.xml.rels"), relations))
        return fallback;
    QString relationId;
    QXmlStreamReader xml(workbook);
    // Stops at the first sheet element that has a relation id, which is the first sheet in
    // workbook order whatever its part is called.
    while (!xml.atEnd() && relationId.isEmpty()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                // name() leaves out the namespace prefix, so "r:id" matches here while "sheetId"
                // does not.
                if (attribute.name() == QLatin1String("id"))
                    relationId = attribute.value().toString();
            }
        }
    }
    if (relationId.isEmpty())
        return fallback;
    QXmlStreamReader rels(relations);
    while (!rels.atEnd()) {
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QLatin1String("Id")) == relationId) {
            const QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the archive root:
            // "/xl/worksheets/sheet2.xml" loses only the slash. Any other is relative to xl/, so
            // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return fallback;
}

// Collects the text table that cells of type "s" point into by position. Formatted text is split
// over several t elements within one si, and these are joined into one string.
bool readSharedStrings(const QByteArray& bytes, QStringList& strings)
{
    QXmlStreamReader xml(bytes);
    QString current;
    bool inItem = false;
    int phoneticDepth = 0; // reading hints of Asian text are not part of the value
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (xml.name() == QLatin1String("rPh")) {
                ++phoneticDepth;
            } else if (inItem && phoneticDepth == 0 && xml.name() == QLatin1String("t")) {
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // Once the limit is reached further pieces are dropped; the last one added may
                // overshoot, so the string is cut again when the item ends.
                if (current.size() < CCameraWorkbook::kMaxCellChars)
                    current += text;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("si")) {
                inItem = false;
                // An empty item is appended too. Skipping it would shift every later index and
                // give cells the wrong text.
                strings.append(current.left(CCameraWorkbook::kMaxCellChars));
            } else if (xml.name() == QLatin1String("rPh")) {
                --phoneticDepth;
            }
            break;
        default:
            break;
        }
    }
    return !xml.hasError();
}

// Column number (from 0) of a cell reference such as "AB12"; -1 when it has no letters.
int columnOfReference(const QStringRef& reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar ch : reference) {
        const ushort c = ch.toUpper().unicode();
        if (c < 'A' || c > 'Z')
            break;
        if (++letters > 3)
            return -1;
        column = column * 26 + (c - 'A' + 1);
    }
    return letters == 0 ? -1 : column - 1;
}

// Walks the sheet as a stream: a row element sets the row, a c element opens a cell, its v or t
// children supply the raw value, and the closing c converts it by type and stores it. On false the
// table may be partly filled, and read() drops it.
bool readSheet(const QByteArray& bytes, const QStringList& shared, Table& table, QString& errorText)
{
    QXmlStreamReader xml(bytes);
    int row = -1;
    int column = -1;
    QString type;
    QString value;
    bool inCell = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("row")) {
                const QStringRef reference = xml.attributes().value(QLatin1String("r"));
                bool ok = false;
                const int number = reference.toInt(&ok);
                // References are optional and count from 1: r="5" gives index 4, and a row without
                // one follows the row before it. Starting from -1 makes the first such row 0.
                row = ok ? number - 1 : row + 1;
                column = -1;
            } else if (xml.name() == QLatin1String("c") && row >= 0 && row <= 1048575) {
                const int referenced = columnOfReference(xml.attributes().value(QLatin1String("r")));
                // A cell without a usable reference sits right after the previous one; the column
                // was set to -1 at the start of the row, so the first lands in column 0.
                column = referenced >= 0 ? referenced : column + 1;
                type = xml.attributes().value(QLatin1String("t")).toString();
                value.clear();
                inCell = true;
            } else if (inCell && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t"))) {
                value += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (value.size() > CCameraWorkbook::kMaxCellChars)
                    value.truncate(CCameraWorkbook::kMaxCellChars);
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c") && inCell) {
            inCell = false;
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                // An index outside the text table leaves the text empty, and the cell is then
                // skipped like a blank one.
                if (ok && index >= 0 && index < shared.size())
                    text = shared.at(index);
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
                text = value;
            } else if (type == QLatin1String("b")) {
                text = value.trimmed();
            } else if (type == QLatin1String("e")) {
                text.clear(); // a formula error holds no value
            } else {
                // Without a type that was handled above, the value is taken as a number; one that
                // does not parse is kept as the raw text.
                bool ok = false;
                const double number = value.trimmed().toDouble(&ok);
                text = ok ? numberText(number) : value;
            }
            if (text.isEmpty())
                continue; // formatting alone, far down the sheet, is no row of data
            // Row 0 is the header, so index 10000 is the last one accepted. Position counts, not
            // the number of filled rows: one filled cell at index 10001 fails the import even if
            // the rows above are blank.
            if (row > CCameraWorkbook::kMaxRows) {
                errorText = tr("表格行数超过上限 %1").arg(CCameraWorkbook::kMaxRows);
                return false;
            }
            putCell(table, row, column, text);
        }
    }
    // Broken XML also ends the loop, so the error has to be asked for afterwards; otherwise a
    // sheet cut off halfway would pass as a shorter list.
    if (xml.hasError()) {
        errorText = tr("工作表内容无法解析");
        return false;
    }
    return true;
}

// Loads the shared strings before the sheet, because cells are resolved against them while the
// sheet is being parsed.
bool readXlsx(const QString& path, Table& table, QString& errorText)
{
    Archive zip(path);
    if (!zip.isOpen()) {
        errorText = tr("文件不是有效的 .xlsx 工作簿");
        return false;
    }
    QStringList shared;
    QByteArray bytes;
    // The part is optional: a workbook with only numbers or inline strings may lack it. If it is
    // present but unreadable, the import stops, since the cells would lose their text.
    if (zip.contains(QStringLiteral("xl/sharedStrings.xml"))) {
        if (!zip.readPart(QStringLiteral("xl/sharedStrings.xml"), bytes) || !readSharedStrings(bytes, shared)) {
            errorText = tr("工作簿的文本表无法读取");
            return false;
        }
    }
    if (!zip.readPart(firstSheetPath(zip), bytes)) {
        errorText = tr("工作簿中没有可读取的工作表");
        return false;
    }
    return readSheet(bytes, shared, table, errorText);
}

// ---------------------------------------------------------------- .xls

bool readXls(const QString& path, Table& table, QString& errorText)
{
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    const int opened = freexl_open(name.constData(), &handle);
    // freexl wants its handle closed even after a failed open.
    std::unique_ptr<const void, std::function<void(const void*)>> closer(
        handle, [](const void* h) { freexl_close(h); });
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The calls run in this order and stop at the first failure: the dimensions belong to the
    // sheet selected just before, and sheet 0 is the first one.
    if (opened != FREEXL_OK || freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        errorText = tr("文件不是有效的 .xls 工作簿");
        return false;
    }
    // putCell would refuse columns past the limit anyway; capping here saves fetching them for
    // every row.
    const int usedColumns = qMin(int(columns), CCameraWorkbook::kMaxColumns);
    for (unsigned int r = 0; r < rows; ++r) {
        for (int c = 0; c < usedColumns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, (unsigned short)c, &cell) != FREEXL_OK) {
                errorText = tr("工作表内容无法解析");
                return false;
            }
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // FreeXL delivers dates and times as formatted text, so they share the branch for
            // strings.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (cell.value.text_value)
                    text = QString::fromUtf8(cell.value.text_value);
                break;
            default:
                break;
            }
            if (text.isEmpty())
                continue;
            // Same limit as in readSheet, and likewise checked only for filled cells, so empty
            // rows at the end of the sheet do no harm.
            if (r > unsigned(CCameraWorkbook::kMaxRows)) {
                errorText = tr("表格行数超过上限 %1").arg(CCameraWorkbook::kMaxRows);
                return false;
            }
            putCell(table, int(r), c, text);
        }
    }
    return true;
}

// ---------------------------------------------------------------- rows

bool tableToCameras(const Table& table, std::vector<sIPCInfo>& cameras, QString& errorText)
{
    // Data in later rows does not help if row 0 is blank: the header is not searched for further
    // down.
    if (table.isEmpty() || table.first().join(QString()).trimmed().isEmpty()) {
        errorText = tr("工作表没有表头行");
        return false;
    }
    QHash<QString, int> columnOf;
    const QStringList& header = table.first();
    for (int c = 0; c < header.size(); ++c) {
        const QString key = headerKey(header.at(c));
        // When a header text occurs twice, the leftmost column wins. Columns without a header text
        // are left out.
        if (!key.isEmpty() && !columnOf.contains(key))
            columnOf.insert(key, c);
    }
    for (const char* required : {kColumns[0].header, kColumns[1].header}) {
        if (!columnOf.contains(headerKey(QLatin1String(required)))) {
            errorText = tr("工作表缺少列 %1").arg(QLatin1String(required));
            return false;
        }
    }
    // Gives an empty string both for a column the sheet lacks and for a row that ends before it,
    // so callers need not tell these apart.
    auto cellOf = [&columnOf](const QStringList& cells, const char* column) {
        const int at = columnOf.value(headerKey(QLatin1String(column)), -1);
        return at >= 0 && at < cells.size() ? cells.at(at).trimmed() : QString();
    };
    for (int r = 1; r < table.size(); ++r) {
        const QStringList& cells = table.at(r);
        // Skips blank rows, including those putCell created to fill gaps between filled ones.
        if (cells.join(QString()).trimmed().isEmpty())
            continue;
        sIPCInfo camera;
        bool ok = false;
        const qint64 id = cellOf(cells, kColumns[0].header).toLongLong(&ok);
        camera.signalID = ok ? id : 0; // an unreadable id is reported like a missing one
        for (const Column& column : kColumns) {
            if (!column.field)
                continue;
            const QString text = cellOf(cells, column.header);
            // An empty cell leaves the field at whatever value a new sIPCInfo starts with, instead
            // of overwriting it with an empty string.
            if (!text.isEmpty())
                camera.*column.field = text.toStdString();
        }
        camera.password = cellOf(cells, kPasswordHeader).toStdString();
        cameras.push_back(camera);
    }
    return true;
}

} // namespace

QStringList CCameraWorkbook::exportColumns()
{
    QStringList headers;
    for (const Column& column : kColumns)
        headers.append(QLatin1String(column.header));
    return headers;
}

QString CCameraWorkbook::passwordColumn()
{
    return QLatin1String(kPasswordHeader);
}

// Collects into local variables and moves the result to `rows` only at the end, so an error at any
// stage leaves `rows` empty as cleared here. write() also uses this function to check its own
// output.
bool CCameraWorkbook::read(const QString& path, std::vector<sIPCInfo>& rows, QString& errorText)
{
    rows.clear();
    errorText.clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        errorText = tr("无法打开文件 %1").arg(QFileInfo(path).fileName());
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        errorText = tr("文件过大");
        return false;
    }
    // Eight bytes cover the longer of the two signatures tested below. A shorter file matches
    // neither or fails in its reader.
    const QByteArray magic = file.read(8);
    file.close();

    Table table;
    bool read = false;
    if (magic.startsWith("PK\x03\x04")) {
        read = readXlsx(path, table, errorText);
    } else if (magic.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        read = readXls(path, table, errorText);
    } else {
        errorText = tr("文件不是 Excel 工作簿（.xlsx 或 .xls）");
    }
    std::vector<sIPCInfo> cameras;
    // tableToCameras runs only after a successful read, so the reader's own message is not
    // replaced by one about a missing header.
    if (!read || !tableToCameras(table, cameras, errorText))
        return false;
    rows = std::move(cameras);
    return true;
}

bool CCameraWorkbook::write(const QString& path, const std::vector<sIPCInfo>& cameras, QString& errorText)
{
    errorText.clear();
    if (path.isEmpty()) {
        errorText = tr("无法写入文件 %1").arg(path);
        return false;
    }
    // The bytes produced are .xlsx, so a name ending in .xls, in upper or lower case, is turned
    // down before any work is done.
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        errorText = tr("导出只生成 .xlsx 工作簿");
        return false;
    }
    // The same limit the import has. A longer list would also fail the read-back further down, but
    // with a less helpful message.
    if (int(cameras.size()) > kMaxRows) {
        errorText = tr("表格行数超过上限 %1").arg(kMaxRows);
        return false;
    }
    // The library builds the workbook in a private folder; the finished
    // bytes replace the target in one step, so a failed export leaves a file
    // chosen for overwriting as it was.
    QTemporaryDir scratch;
    // The folder and its content are removed when `scratch` goes out of scope, so the early
    // returns need no clean-up.
    if (!scratch.isValid()) {
        errorText = tr("无法写入文件 %1").arg(QFileInfo(path).fileName());
        return false;
    }
    const QString built = scratch.filePath(QStringLiteral("export.xlsx"));
    const QByteArray fileName = QFile::encodeName(built);
    lxw_workbook* workbook = workbook_new(fileName.constData());
    lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook, "IPC") : nullptr;
    // With no sheet the error is set from the start, so `put` never uses the null pointer.
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // Keeps the first error and turns later calls into no-ops, so the loops need no checks. Empty
    // texts create no cell and come back as empty on import.
    auto put = [&](lxw_row_t row, lxw_col_t column, const std::string& text) {
        if (error == LXW_NO_ERROR && !text.empty())
            error = worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
    };
    lxw_col_t column = 0;
    for (const Column& c : kColumns)
        put(0, column++, c.header);
    lxw_row_t row = 1;
    for (const sIPCInfo& camera : cameras) {
        column = 0;
        for (const Column& c : kColumns) {
            // The id goes out as text and is never empty, so a camera whose other fields are all
            // blank still makes a row that the read-back counts.
            std::string text = c.field ? camera.*c.field : std::to_string(camera.signalID);
            // Comparing member pointers picks out the two stream URL columns, whose user name and
            // password part must not reach the file.
            if (c.field == &sIPCInfo::mainStreamUrl || c.field == &sIPCInfo::subStreamUrl)
                text = urlWithoutUserInfo(text);
            put(row, column++, text);
        }
        ++row;
    }
    // The file is written when the workbook is closed; close frees it in every case.
    const lxw_error closed = workbook ? workbook_close(workbook) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    // An earlier error takes precedence over the result of closing.
    if (error == LXW_NO_ERROR)
        error = closed;
    // The library does not notice every failed write (a full disk under it
    // still ends in success): the workbook counts as built only when it
    // reads back with every camera.
    std::vector<sIPCInfo> readBack;
    QString readError;
    // The operands run from left to right, so the file is read back only if the library reported
    // no error. Only the number of cameras is compared, not their fields.
    const bool whole = error == LXW_NO_ERROR && read(built, readBack, readError) && readBack.size() == cameras.size();
    QFile result(built);
    QByteArray bytes;
    if (whole && result.open(QIODevice::ReadOnly) && result.size() <= kMaxFileBytes)
        bytes = result.read(kMaxFileBytes);
    // Empty bytes stand for any earlier failure, and a size mismatch for a short read. The save
    // comes last in the condition, so the target is not touched unless everything before it held.
    if (bytes.isEmpty() || bytes.size() != result.size() || !CFileSaver::save(path, bytes)) {
        errorText = tr("无法写入文件 %1").arg(QFileInfo(path).fileName());
        return false;
    }
    return true;
}
