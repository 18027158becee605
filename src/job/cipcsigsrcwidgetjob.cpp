/*
 * Sends the camera requests, imports and exports camera workbooks, and turns camera lists into
 * JSON and back. An import reads the whole workbook first, then puts its rows one by one through
 * importRow, which sends them with addIpcSigSrc and lets importStatus turn the outcome into a
 * status number. The id set grows from row to row and is what exposes repeats. The JSON helpers
 * send nothing: jsonDataGen builds an array, and jsonDataParse takes one such as readJsonFile
 * delivers.
 */
#include "job/cipcsigsrcwidgetjob.h"

#include "core/cconfig.h"
#include "core/ccameraworkbook.h"
#include "core/cfilesaver.h"
#include "core/urlredaction.h"
#include "sender/csender.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

bool CIpcSigSrcWidgetJob::getIpcSigSrcList()
{
    startOperation();
    return dealRes(CSender::getInstance().getIPCList(CConfig::getInstance()->getUserID()));
}

COutcome CIpcSigSrcWidgetJob::addIpcSigSrc(const sIPCInfo& ipcInfo)
{
    startOperation();
    // Zero and negative ids end here as NotSent, which importStatus turns into 3: an import row
    // with id -5 is told as refused without a request going out.
    if (ipcInfo.signalID <= 0)
        return COutcome::notSent();
    return dealRes(CSender::getInstance().createIpcSignal(ipcInfo));
}

COutcome CIpcSigSrcWidgetJob::setIpcSigSrc(const sIPCInfo& ipcInfo)
{
    startOperation();
    if (ipcInfo.signalID <= 0)
        return COutcome::notSent();
    return dealRes(CSender::getInstance().setIpcSignal(ipcInfo));
}

COutcome CIpcSigSrcWidgetJob::deleteIpcSigSrc(qint64 signalID)
{
    startOperation();
    return dealRes(CSender::getInstance().deleteIpcSignal(signalID));
}

// `idSet` is a copy that importRow extends, so a repeat within the file is found as well as one
// already in use. With an empty set, rows with ids 7, 7 and 0 get statuses 0, 1 and 2 if the first
// add succeeds; the rate then shows 1/3 and the answer is false. A workbook without rows gives 0/0
// and true. Results are appended to `importVector`, which is not cleared first.
bool CIpcSigSrcWidgetJob::importIpcSigSrc(const QString& filePath, std::set<qint64> idSet,
                                          std::vector<importInfo>& importVector, QString& successfulRate,
                                          QString* errorText)
{
    startOperation();
    std::vector<sIPCInfo> rows;
    if (!readExcelFile(filePath, rows, errorText))
        return false;
    int added = 0;
    for (const sIPCInfo& row : rows) {
        importVector.push_back(importRow(row, idSet));
        if (importVector.back().status == 0)
            ++added;
    }
    successfulRate = importRate(added, int(rows.size()));
    return added == int(rows.size());
}

// The switch has no default, so a compiler that checks enum switches can point out a new kind; the
// last return covers a value outside the enum.
int CIpcSigSrcWidgetJob::importStatus(COutcome added)
{
    switch (added.kind()) {
    case COutcome::EKind::Done:
        return 0;
    case COutcome::EKind::Unanswered:
        return 4; // the manager may still add it: not told as refused
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        return 3;
    }
    return 3;
}

// The id enters the set before the add and stays there even if the add fails, so a later row with
// the same id gets 1 and is not sent. The repeat test comes before the zero test: the first row
// with id 0 gets 2, a second one gets 1. A row that is not sent leaves NotSent in lastOutcome().
importInfo CIpcSigSrcWidgetJob::importRow(const sIPCInfo& row, std::set<qint64>& idSet)
{
    startOperation();
    importInfo result;
    result.signalID = row.signalID;
    result.name = row.name;
    // The whole 64-bit id decides what is a repeat: ids differing only in
    // their high bits are different cameras.
    const bool repeated = !idSet.insert(row.signalID).second;
    if (repeated)
        result.status = 1;
    else if (row.signalID == 0)
        result.status = 2;
    else
        result.status = importStatus(addIpcSigSrc(row));
    return result;
}

QString CIpcSigSrcWidgetJob::importRate(int added, int read)
{
    return QStringLiteral("<font color='green'>%1</font>/%2").arg(added).arg(read);
}

// No request is made here, so lastOutcome() still tells of the one before. `errorText` is
// overwritten on success too.
bool CIpcSigSrcWidgetJob::exportIpcSigSrc(const QString& filePath, const std::vector<sIPCInfo>& cameras,
                                          QString* errorText)
{
    QString error;
    const bool written = CCameraWorkbook::write(filePath, cameras, error);
    if (errorText)
        *errorText = error;
    return written;
}

bool CIpcSigSrcWidgetJob::readExcelFile(const QString& filePath, std::vector<sIPCInfo>& rows, QString* errorText)
{
    QString error;
    const bool read = CCameraWorkbook::read(filePath, rows, error);
    if (errorText)
        *errorText = error;
    return read;
}

bool CIpcSigSrcWidgetJob::saveJsonFile(const QString& filePath, const QByteArray& data)
{
    return CFileSaver::save(filePath, data);
}

// `array` is changed only on success. Valid JSON whose top level is an object still answers true,
// with an empty array.
bool CIpcSigSrcWidgetJob::readJsonFile(const QString& filePath, QJsonArray& array)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "can't open error!";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "Json格式错误" << error.error;
        return false;
    }
    array = document.array();
    return true;
}

void CIpcSigSrcWidgetJob::jsonDataGen(const std::vector<sIPCInfo>& vIPCInfo, QJsonArray& array)
{
    for (const sIPCInfo& camera : vIPCInfo) {
        // Written and read under the same key; accounts never reach the file.
        array.append(QJsonObject{
            {QStringLiteral("signalID"), double(camera.signalID)},
            {QStringLiteral("name"), QString::fromStdString(camera.name)},
            {QStringLiteral("right"), camera.right},
            {QStringLiteral("ip"), QString::fromStdString(camera.ip)},
            {QStringLiteral("mainStreamUrl"), QString::fromStdString(urlWithoutUserInfo(camera.mainStreamUrl))},
            {QStringLiteral("subStreamUrl"), QString::fromStdString(urlWithoutUserInfo(camera.subStreamUrl))},
            {QStringLiteral("manufactor"), QString::fromStdString(camera.manufactor)},
            {QStringLiteral("protocolType"), QString::fromStdString(camera.protocolType)},
            {QStringLiteral("model"), QString::fromStdString(camera.model)},
        });
    }
}

// Replaces the list. Entries that are not objects, or are empty ones, are skipped; a missing text
// becomes an empty string and a missing number 0.
void CIpcSigSrcWidgetJob::jsonDataParse(const QJsonArray& array, std::vector<sIPCInfo>& vIPCInfo)
{
    vIPCInfo.clear();
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        if (object.isEmpty())
            continue;
        auto text = [&object](const char* key) { return object.value(QLatin1String(key)).toString().toStdString(); };
        sIPCInfo camera;
        const QJsonValue id = object.value(QStringLiteral("signalID"));
        // The id may be a number or a text: 12 and "12" both give 12. A text that is no number
        // gives 0.
        camera.signalID = id.isString() ? id.toString().toLongLong() : qint64(id.toDouble());
        camera.name = text("name");
        camera.right = object.value(QStringLiteral("right")).toInt();
        camera.ip = text("ip");
        camera.mainStreamUrl = text("mainStreamUrl");
        camera.subStreamUrl = text("subStreamUrl");
        camera.manufactor = text("manufactor");
        camera.model = text("model");
        camera.protocolType = text("protocolType");
        vIPCInfo.push_back(camera);
    }
}

// Appends the suffix itself: "cams" looks for "cams.json".
bool CIpcSigSrcWidgetJob::isFileExist(const QString& filePath)
{
    return QFileInfo::exists(filePath + QStringLiteral(".json"));
}
