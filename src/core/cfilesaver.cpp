#include "core/cfilesaver.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "logger/clogger.h"

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    // Qt keeps owner and user rights apart; on this system both are the owner's.
    if (permissions & (QFileDevice::ReadOwner | QFileDevice::ReadUser))
        mode |= S_IRUSR;
    if (permissions & (QFileDevice::WriteOwner | QFileDevice::WriteUser))
        mode |= S_IWUSR;
    if (permissions & (QFileDevice::ExeOwner | QFileDevice::ExeUser))
        mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

// A link is followed: the link stays and its target gets the new bytes.
QString finalTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

// A new file beside the target, created for writing only by this call.
int createTemporary(const QByteArray& target, mode_t mode, QByteArray& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Writes the temporary file and puts it in the target's place; the reason
// of the first failure, empty when the file was replaced.
QString replace(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    const QByteArray target = QFile::encodeName(finalTarget(path));
    struct stat old{};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return systemReason(EISDIR);
    if (exists && ::access(target.constData(), W_OK) != 0)
        return systemReason(errno);

    // Rights are set before the first byte: a file that holds accounts is
    // never readable by others, not even while it is written. A new file
    // without a request gets the usual mode (the umask applies).
    const bool setMode = permissions != QFileDevice::Permissions() || exists;
    const mode_t mode = permissions != QFileDevice::Permissions() ? modeOf(permissions) : (old.st_mode & 07777);
    QByteArray temporary;
    const int fd = createTemporary(target, setMode ? S_IRUSR | S_IWUSR : 0666, temporary);
    if (fd < 0)
        return systemReason(errno);
    QString error;
    if (setMode && ::fchmod(fd, mode) != 0) {
        error = systemReason(errno);
    } else if (!writeAll(fd, bytes)) {
        error = systemReason(errno);
    } else if (::fdatasync(fd) != 0 && errno != EINVAL) {
        // The bytes are only on disk when the sync says so (EINVAL: a file
        // system that has nothing to sync). A failed sync or close may have
        // lost them: the old file stays.
        error = systemReason(errno);
    }
    if (::close(fd) != 0 && error.isEmpty())
        error = systemReason(errno);
    if (error.isEmpty() && ::rename(temporary.constData(), target.constData()) != 0)
        error = systemReason(errno);
    if (!error.isEmpty())
        ::unlink(temporary.constData());
    return error;
}

} // namespace

bool CFileSaver::save(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                      QString* reason)
{
    const QString error = replace(path, bytes, permissions);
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
