#pragma once
// Test observers that record what the reply parsers hand on. The registered
// recorder copies each record through the shared reply table, so a test reads
// it back as the type it expects and fails if the parser sent another.

#include "net/parse/replyrecord.h"
#include "observer/iobserver.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <any>
#include <string>
#include <vector>

struct Notification
{
    int cmd = 0;
    int res = 0;
    bool hasData = false;  // pData was not null
    bool inTable = false;  // the code has an entry in the reply table
    std::any record;       // copy of the record, typed by the table

    template<class T>
    const T* as() const { return std::any_cast<T>(&record); }
};

// Safe to call from the socket thread while a test reads snapshot().
class RecordingObserver : public IObserver
{
public:
    void responseData(int cmd, void* pData, int res) override
    {
        QMutexLocker locker(&m_mutex);
        Notification n;
        n.cmd = cmd;
        n.res = res;
        n.hasData = pData != nullptr;
        n.inTable = visitReplyRecord(cmd, pData, [&n](const auto& record) { n.record = record; });
        notifications.push_back(n);
    }

    std::vector<Notification> snapshot() const
    {
        QMutexLocker locker(&m_mutex);
        return notifications;
    }

    void clear()
    {
        QMutexLocker locker(&m_mutex);
        notifications.clear();
    }

    // Read directly only on the thread that feeds the parsers.
    std::vector<Notification> notifications;

private:
    mutable QMutex m_mutex;
};

inline QString qs(const std::string& text) { return QString::fromStdString(text); }
inline QString qs(const QByteArray& text) { return QString::fromUtf8(text); }
inline QString qs(const QString& text) { return text; }

template<class C>
int count(const C& container)
{
    return int(container.size());
}
