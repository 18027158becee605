#pragma once
// Camera lists as Excel workbooks, for the IP-camera page's import and export.
//
// Layout: the first worksheet, one header row, one camera per row below it.
// Columns are matched by their header text (case and surrounding blanks do
// not matter), so their order is free and unknown columns are ignored; only
// "signalID" and "name" are required. Ids are written as text, because a
// spreadsheet number cannot hold every 64-bit id. Writing gives .xlsx;
// reading takes .xlsx or the older .xls, told apart by the file's content.
//
// Workbooks come from disk and are untrusted: sizes, rows, columns and text
// lengths are bounded, and a workbook that cannot be read yields no rows.

#include "cprotocoldata.h"

#include <QString>
#include <QStringList>

#include <vector>

class CCameraWorkbook
{
public:
    // Column headers in the order export writes them. Passwords are never
    // written; a "password" column in a workbook made by hand is read.
    static QStringList exportColumns();
    static QString passwordColumn();

    // Reads the cameras of a workbook into `rows` (replaced). False with a
    // message for the operator in `errorText`, and `rows` empty, when the
    // file cannot be read as a camera workbook.
    static bool read(const QString& path, std::vector<sIPCInfo>& rows, QString& errorText);

    // Writes `cameras` as an .xlsx workbook without passwords, not even the
    // ones inside stream URLs. False with a message when the file cannot be
    // written.
    static bool write(const QString& path, const std::vector<sIPCInfo>& cameras, QString& errorText);

    // Bounds of what a workbook may hold.
    static constexpr int kMaxRows = 10000;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxCellChars = 4096;
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    // Largest unpacked part of an .xlsx; guards against archives that unpack
    // to far more than their size.
    static constexpr qint64 kMaxPartBytes = 64 * 1024 * 1024;
};
