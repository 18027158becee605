#pragma once
// Test helper: the preview pipeline's threads of this process, found by the
// names they give themselves ("preview stream", "preview read", ...), with
// their niceness. Linux only (/proc/self/task).

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

struct PreviewThreadInfo
{
    QString name;
    int nice = 0;
    int policy = 0; // SCHED_OTHER 0, SCHED_BATCH 3, SCHED_IDLE 5
};

// Field (numbered from 1, as in proc(5)) of one thread's stat line.
inline int threadStatField(const QString& tid, int field)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold spaces: state is field 3.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > field - 3 ? fields.at(field - 3).toInt() : 0;
}

inline int threadNice(const QString& tid)
{
    return threadStatField(tid, 19);
}

// Threads whose name starts with prefix ("preview " for all of the pipeline's).
inline QList<PreviewThreadInfo> previewThreads(const QString& prefix = QStringLiteral("preview "))
{
    QList<PreviewThreadInfo> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (name.startsWith(prefix))
            threads.append({name, threadNice(tid), threadStatField(tid, 41)});
    }
    return threads;
}

// The main thread's niceness: the GUI thread's in the program.
inline int mainThreadNice()
{
    return threadNice(QString::number(::getpid()));
}

// Threads of the pipeline that decode or read (closer threads aside: they
// only finish a stream that was let go).
inline int decodingThreadCount()
{
    int count = 0;
    for (const PreviewThreadInfo& thread : previewThreads())
        count += thread.name != QLatin1String("preview closer");
    return count;
}
