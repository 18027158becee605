#pragma once
// The program's log interface. Every message goes through LOG_OUTPUT, which
// puts "[<file> function:line]" in front of the printf-style format.

#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Forward declarations keep the logging library out of every file that logs.
namespace spdlog {
class async_logger;
namespace sinks {
class sink;
}
namespace details {
class thread_pool;
}
} // namespace spdlog

void setLogType(int type);
void setLogLevel(int level);
void setLogPath(const char* path);
void setLogName(const char* name);
void startLogger();
void stopLogger();

// Levels: 0 trace, 1 debug, 2 info, 3 warning, 4 error, 5 critical.
// Outside text must be passed as an argument, never as the format.
// A message logged before startLogger() is kept (the first few hundred) and
// written, with its own time, right after the start line.
void logOutput(const char* format, int level, ...) __attribute__((format(printf, 1, 3)));

// Routes Qt's own messages (qDebug, qWarning, ...) into the log. Installed by
// start-up; while the log is not running they go to Qt's previous handler.
void installQtMessageRouting();
// Puts Qt's previous message handler back (the shutdown road, before the log stops).
void removeQtMessageRouting();

#define KORVANE_LOG_BASENAME(path) (std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : (path))

#define LOG_OUTPUT(level, format, ...) \
    logOutput("[<%s> %s:%d]" format, (level), KORVANE_LOG_BASENAME(__FILE__), __func__, __LINE__, ##__VA_ARGS__)

// The process-wide asynchronous logger behind the free functions above.
// Callers only queue messages; one worker thread writes them to the sinks.
class CLogger
{
public:
    // Sink mask bits, attached in this order.
    enum SinkBit { SinkConsole = 1, SinkFile = 2, SinkRotatingFile = 4, SinkDailyFile = 8 };

    static CLogger* getInstance();

    void setLogType(int type);
    void setLogLevel(int level);
    void setLogPath(const char* path);
    void setLogName(const char* name);

    // Builds the sinks, the worker pool and the logger from the stored
    // settings. A second call replaces the running logger (its queued
    // messages are written first) instead of stacking sinks.
    void startLogger();
    // Drops the library's globally registered loggers only; ours is not
    // registered and keeps running.
    void stopLogger();

    // Writes every queued message, then stops the log; later messages are
    // dropped. Used when the process ends so that the last lines are kept.
    void drainAndStop();

    // Keeps a message logged before the start, to be written once the log
    // runs (at once when it runs by now).
    void keepEarly(int level, std::string text);
    // Writes the kept messages through the running logger, in their order.
    void writeEarly();

    // A counted reference to the running logger, empty when not started.
    std::shared_ptr<spdlog::async_logger> logger() const;
    bool isStarted() const;

    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

private:
    CLogger() = default;
    ~CLogger();

    mutable std::mutex m_mutex; // guards every field below
    std::shared_ptr<spdlog::async_logger> m_logger;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> m_sinks;
    std::shared_ptr<spdlog::details::thread_pool> m_threadPool;
    std::string m_logPath = "./";
    std::string m_logName;
    int m_logType = SinkRotatingFile;
    int m_logLevel = 2;
    bool m_exitHookInstalled = false;

    // Messages from before the start: the trouble found while the start-up
    // reads its files comes before the log can run, and is what the
    // operator's log most needs. Bounded; what does not fit is counted.
    struct EarlyLine
    {
        std::chrono::system_clock::time_point time;
        int level = 0;
        std::string text;
    };
    std::deque<EarlyLine> m_early;
    std::size_t m_earlyDropped = 0;
    bool m_drained = false; // stopped at the end: later messages are dropped
};
