#pragma once
// The one road by which the client writes a file of its own (configuration,
// flag, exported pictures and lists): the bytes go to a temporary file beside
// the target, which replaces the target only when every byte was written and
// synced to disk and the file closed without an error. Any failure leaves the
// old file byte for byte as it was, logs one warning naming the file and the
// reason, and returns false.
//
// Not QSaveFile: with Qt 5.15 its commit() renames the temporary file over
// the target although the sync failed (its result is ignored) or the close
// did (found only after the rename), which replaces a good file by one whose
// bytes may never have reached the disk.
//
// Any thread; each call uses its own file.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class CFileSaver
{
public:
    // Replaces `path` with `bytes`. A non-zero `permissions` is given to the
    // new file before the first byte reaches it (a file that holds accounts
    // is never readable by others, not even while it is written); zero keeps
    // the mode of the file it replaces, or the default for a new one.
    // `reason`, when given, receives the system's reason of a failure.
    static bool save(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {},
                     QString* reason = nullptr);

    // Whether a file can be created in `folder` (found by creating and
    // removing one: rights alone do not tell, a read-only file system does
    // not show in them). False with the reason otherwise; a missing folder
    // is judged by the nearest folder above it that exists.
    static bool canCreateIn(const QString& folder, QString* reason = nullptr);
};
