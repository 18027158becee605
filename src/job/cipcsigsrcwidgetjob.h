#pragma once

#include "job/cjobbase.h"
#include "cprotocoldata.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <set>
#include <vector>

// Requests of the IP-camera page, and the camera import and export through
// Excel workbooks (see CCameraWorkbook for the layout).
class CIpcSigSrcWidgetJob : public CJobBase
{
public:
    bool getIpcSigSrcList();
    COutcome addIpcSigSrc(const sIPCInfo& ipcInfo);
    COutcome setIpcSigSrc(const sIPCInfo& ipcInfo);
    COutcome deleteIpcSigSrc(qint64 signalID);

    // Adds every camera row of the workbook. `idSet` holds the ids already in
    // use (the caller's set is not changed). Each row gets an importInfo with
    // status 0 added, 1 repeated id (within the file or already in use), 2 id
    // 0, 3 refused. `successfulRate` tells added / read rows. True when every
    // row was added. A workbook that cannot be read adds nothing, answers
    // false and explains why in `errorText`.
    bool importIpcSigSrc(const QString& filePath, std::set<qint64> idSet, std::vector<importInfo>& importVector,
                         QString& successfulRate, QString* errorText = nullptr);
    // One row of an import: its status as above; `idSet` takes its id. The
    // page runs the rows one per event-loop turn with this.
    importInfo importRow(const sIPCInfo& row, std::set<qint64>& idSet);
    // The import status of one camera's add (importInfo::status).
    static int importStatus(COutcome added);
    static QString importRate(int added, int read);
    // Writes the cameras as an .xlsx workbook without passwords, also none inside stream URLs.
    bool exportIpcSigSrc(const QString& filePath, const std::vector<sIPCInfo>& cameras,
                         QString* errorText = nullptr);
    bool readExcelFile(const QString& filePath, std::vector<sIPCInfo>& rows, QString* errorText = nullptr);

    // Camera lists as JSON files. A failed save keeps the old file.
    bool saveJsonFile(const QString& filePath, const QByteArray& data);
    bool readJsonFile(const QString& filePath, QJsonArray& array);
    void jsonDataGen(const std::vector<sIPCInfo>& vIPCInfo, QJsonArray& array);
    void jsonDataParse(const QJsonArray& array, std::vector<sIPCInfo>& vIPCInfo);
    bool isFileExist(const QString& filePath);
};
