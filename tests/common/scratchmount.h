#pragma once
// A small private file system (tmpfs) mounted over a folder, for tests of
// what the client does when a disk is full or read-only. Needs root; the
// tests run in their own mount namespace (scripts/test.sh), so nothing shows
// outside the run. Unmounted when the object ends.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class ScratchMount
{
public:
    // Mounts a tmpfs of sizeBytes over folder (which must exist); false with
    // the reason in error() when that is not possible (not root, no rights).
    bool mount(const QString& folder, int sizeBytes)
    {
        if (::geteuid() != 0) {
            m_error = QStringLiteral("mounting needs root");
            return false;
        }
        const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0700";
        m_folder = QFile::encodeName(folder);
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            m_folder.clear();
            return false;
        }
        return true;
    }

    bool remountReadOnly()
    {
        return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Fills the file system with a file named `name` until no byte more fits.
    bool fill(const QString& name = QStringLiteral("filler"))
    {
        const QByteArray path = m_folder + '/' + QFile::encodeName(name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(512, 'f');
        ssize_t written = 0;
        do {
            written = ::write(fd, block.constData(), size_t(block.size()));
        } while (written > 0);
        const int fillError = errno;
        // A single byte is refused as well: the disk is full, not nearly full.
        const bool full = written < 0 && fillError == ENOSPC && ::write(fd, "x", 1) < 0;
        ::close(fd);
        return full;
    }

    QString error() const { return m_error; }

    ~ScratchMount()
    {
        if (!m_folder.isEmpty())
            ::umount2(m_folder.constData(), MNT_DETACH);
    }

private:
    QByteArray m_folder;
    QString m_error;
};
