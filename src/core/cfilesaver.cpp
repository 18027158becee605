#include "core/cfilesaver.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include "logger/clogger.h"

bool CFileSaver::save(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                      QString* reason)
{
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else {
        if (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions)) {
            error = file.errorString();
        } else if (file.write(bytes) != bytes.size()) {
            error = file.errorString();
        } else if (!file.flush() || file.error() != QFileDevice::NoError) {
            // The buffered bytes reach the file here; a full disk shows now,
            // and commit() would not notice it.
            error = file.errorString();
        }
        if (!error.isEmpty()) {
            file.cancelWriting();
            file.commit(); // removes the temporary file, the target is untouched
        } else if (!file.commit()) {
            error = file.errorString();
        }
    }
    if (error.isEmpty()) {
        return true;
    }
    LOG_OUTPUT(3, "%s not saved, the previous file is kept: %s", qPrintable(QDir::toNativeSeparators(path)),
               qPrintable(error));
    if (reason) {
        *reason = error;
    }
    return false;
}

bool CFileSaver::canCreateIn(const QString& folder, QString* reason)
{
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(existing).isDir() && existing != QDir::rootPath()) {
        existing = QFileInfo(existing).absolutePath();
    }
    QTemporaryFile probe(existing + QStringLiteral("/.write-probe-XXXXXX"));
    if (!probe.open()) {
        if (reason) {
            *reason = probe.errorString();
        }
        return false;
    }
    probe.close();
    if (existing != QDir::cleanPath(QDir(folder).absolutePath())) {
        // The folder above could take it, yet the folder itself is missing.
        if (reason) {
            *reason = QString::fromLocal8Bit(std::strerror(ENOENT));
        }
        return false;
    }
    return true;
}
