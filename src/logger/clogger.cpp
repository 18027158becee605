#include "clogger.h"

#include <QtGlobal>
#include <QByteArray>
#include <QString>

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kQueueSlots = 128;
constexpr std::size_t kWorkerThreads = 1;
constexpr std::size_t kRotatingMaxSizeBytes = 10485760;
constexpr std::size_t kRotatingFilesKept = 3;
constexpr uint16_t kDailyFilesKept = 3;
constexpr std::size_t kFormatBufferBytes = 1024;
// Messages from before the start kept at most (a start-up logs a handful).
constexpr std::size_t kEarlyLinesKept = 256;
constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e][%l]%v";

// Length of the longest prefix of text[0, len) that does not end inside a
// UTF-8 sequence, so a cut message stays valid text.
std::size_t utf8SafeLength(const char* text, std::size_t len)
{
    std::size_t lead = len;
    int continuation = 0;
    while (lead > 0 && continuation < 3 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++continuation;
    }
    if (lead == 0)
        return len;
    const unsigned char c = static_cast<unsigned char>(text[lead - 1]);
    std::size_t need = 1;
    if ((c & 0xE0) == 0xC0)
        need = 2;
    else if ((c & 0xF0) == 0xE0)
        need = 3;
    else if ((c & 0xF8) == 0xF0)
        need = 4;
    if (need == 1)
        return len;
    return (lead - 1) + need > len ? lead - 1 : len;
}

// The log names accounts and manager addresses: its files are their
// owner's only. A new file (also the fresh one after a rotation) is created
// so before the library opens it, and a file left readable by an older
// version is tightened when it is opened. The library opens its files
// without close-on-exec; the flag is set at once, so a copy of the client
// started by a restart does not inherit them.
spdlog::file_event_handlers ownerOnlyFiles()
{
    spdlog::file_event_handlers handlers;
    handlers.before_open = [](const spdlog::filename_t& name) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0)
            ::close(fd);
    };
    handlers.after_open = [](const spdlog::filename_t&, std::FILE* file) {
        const int fd = ::fileno(file);
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        ::fchmod(fd, 0600);
    };
    return handlers;
}

// Creates the missing folders of `path` owner-only; the library would make
// them readable by everyone.
void makeOwnerOnlyFolders(const std::string& path)
{
    for (std::size_t end = path.find('/', 1); !path.empty(); end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return;
        if (end == std::string::npos)
            return;
    }
}

void drainLogAtExit()
{
    CLogger::getInstance()->drainAndStop();
}

} // namespace

CLogger* CLogger::getInstance()
{
    // Never destroyed: threads may still log while the process ends.
    static CLogger* instance = new CLogger;
    return instance;
}

CLogger::~CLogger()
{
    stopLogger();
    drainAndStop();
}

void CLogger::setLogType(int type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logType = type;
}

void CLogger::setLogLevel(int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logLevel = level;
    // The flush level keeps the value it got at the start.
    if (m_logger)
        m_logger->set_level(static_cast<spdlog::level::level_enum>(level));
}

void CLogger::setLogPath(const char* path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logPath = path ? path : "";
}

void CLogger::setLogName(const char* name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logName = name ? name : "";
}

void CLogger::startLogger()
{
    std::shared_ptr<spdlog::async_logger> oldLogger;
    std::shared_ptr<spdlog::details::thread_pool> oldPool;
    bool installExitHook = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int level = m_logLevel;
        const int type = m_logType;
        // The name carries its own leading separator ("/basic_log.txt").
        const std::string fileName = m_logPath + m_logName;

        std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks;
        if (type & SinkConsole)
            sinks.push_back(std::make_shared<spdlog::sinks::stdout_color_sink_mt>(spdlog::color_mode::automatic));
        // A file that cannot be opened costs only its own sink; the rest of
        // the log keeps working.
        if (type & (SinkFile | SinkRotatingFile | SinkDailyFile))
            makeOwnerOnlyFolders(m_logPath);
        const spdlog::file_event_handlers handlers = ownerOnlyFiles();
        auto addFileSink = [&sinks, &fileName](auto makeSink) {
            try {
                sinks.push_back(makeSink());
            } catch (const spdlog::spdlog_ex& e) {
                std::fprintf(stderr, "Log file %s cannot be opened: %s\n", fileName.c_str(), e.what());
            }
        };
        if (type & SinkFile)
            addFileSink([&] { return std::make_shared<spdlog::sinks::basic_file_sink_mt>(fileName, false, handlers); });
        if (type & SinkRotatingFile)
            addFileSink([&] {
                return std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                    fileName, kRotatingMaxSizeBytes, kRotatingFilesKept, false, handlers);
            });
        if (type & SinkDailyFile)
            addFileSink([&] {
                return std::make_shared<spdlog::sinks::daily_file_sink_mt>(fileName, 0, 0, false, kDailyFilesKept,
                                                                   handlers);
            });

        auto pool = std::make_shared<spdlog::details::thread_pool>(kQueueSlots, kWorkerThreads);
        auto logger = std::make_shared<spdlog::async_logger>(
            "Logger", sinks.begin(), sinks.end(), pool, spdlog::async_overflow_policy::block);
        logger->set_level(static_cast<spdlog::level::level_enum>(level));
        logger->set_pattern(kPattern, spdlog::pattern_time_type::local);
        logger->flush_on(static_cast<spdlog::level::level_enum>(level));

        oldLogger = std::move(m_logger);
        oldPool = std::move(m_threadPool);
        m_sinks = std::move(sinks);
        m_threadPool = std::move(pool);
        m_logger = std::move(logger);
        m_drained = false;
        installExitHook = !m_exitHookInstalled;
        m_exitHookInstalled = true;
    }
    // Releasing the previous pool writes its queued messages first.
    oldLogger.reset();
    oldPool.reset();
    // Registered after the sinks exist so it runs before the library's own
    // statics are torn down.
    if (installExitHook)
        std::atexit(drainLogAtExit);
}

void CLogger::stopLogger()
{
    spdlog::drop_all();
    spdlog::shutdown();
}

void CLogger::drainAndStop()
{
    std::shared_ptr<spdlog::async_logger> logger;
    std::shared_ptr<spdlog::details::thread_pool> pool;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        logger = std::move(m_logger);
        pool = std::move(m_threadPool);
        m_sinks.clear();
        m_drained = true;
    }
    logger.reset();
    // The pool's destructor lets the worker write what is queued, then joins it.
    pool.reset();
}

void CLogger::keepEarly(int level, std::string text)
{
    std::shared_ptr<spdlog::async_logger> running;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        running = m_logger;
        if (!running) {
            if (m_drained)
                return;
            if (m_early.size() < kEarlyLinesKept)
                m_early.push_back({std::chrono::system_clock::now(), level, std::move(text)});
            else
                ++m_earlyDropped;
            return;
        }
    }
    // Started meanwhile.
    const auto lvl = static_cast<spdlog::level::level_enum>(level);
    if (running->should_log(lvl))
        running->log(spdlog::source_loc{}, lvl, spdlog::string_view_t(text));
}

void CLogger::writeEarly()
{
    std::shared_ptr<spdlog::async_logger> running;
    std::deque<EarlyLine> early;
    std::size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        running = m_logger;
        if (!running)
            return;
        early.swap(m_early);
        dropped = m_earlyDropped;
        m_earlyDropped = 0;
    }
    for (const EarlyLine& line : early) {
        const auto lvl = static_cast<spdlog::level::level_enum>(line.level);
        if (running->should_log(lvl))
            running->log(line.time, spdlog::source_loc{}, lvl, spdlog::string_view_t(line.text));
    }
    if (dropped > 0) {
        const std::string text = std::to_string(dropped) + " more messages from before the log started are lost";
        running->log(spdlog::source_loc{}, spdlog::level::warn, spdlog::string_view_t(text));
    }
}

std::shared_ptr<spdlog::async_logger> CLogger::logger() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logger;
}

bool CLogger::isStarted() const
{
    return logger() != nullptr;
}

void setLogType(int type)
{
    CLogger::getInstance()->setLogType(type);
}

void setLogLevel(int level)
{
    CLogger::getInstance()->setLogLevel(level);
}

void setLogPath(const char* path)
{
    CLogger::getInstance()->setLogPath(path);
}

void setLogName(const char* name)
{
    CLogger::getInstance()->setLogName(name);
}

void startLogger()
{
    CLogger::getInstance()->startLogger();
    if (auto logger = CLogger::getInstance()->logger())
        logger->log(spdlog::source_loc{}, spdlog::level::info, spdlog::string_view_t("startLogger"));
    CLogger::getInstance()->writeEarly();
}

void stopLogger()
{
    CLogger::getInstance()->stopLogger();
}

void logOutput(const char* format, int level, ...)
{
    std::shared_ptr<spdlog::async_logger> logger = CLogger::getInstance()->logger();
    if (!format)
        return;
    if (level < spdlog::level::trace || level > spdlog::level::critical)
        return;
    const auto lvl = static_cast<spdlog::level::level_enum>(level);
    if (logger && !logger->should_log(lvl))
        return;

    // Longer texts are cut to the buffer, at a character boundary.
    char buffer[kFormatBufferBytes];
    va_list args;
    va_start(args, level);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0)
        return;
    std::size_t length = static_cast<std::size_t>(written);
    if (length >= sizeof buffer)
        length = utf8SafeLength(buffer, sizeof buffer - 1);

    if (!logger) {
        CLogger::getInstance()->keepEarly(level, std::string(buffer, length));
        return;
    }
    // Passed as a plain string: braces in the text are not a format.
    logger->log(spdlog::source_loc{}, lvl, spdlog::string_view_t(buffer, length));
}

namespace {

std::atomic<QtMessageHandler> previousQtHandler{nullptr};

int levelForQtMessage(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 1;
    case QtInfoMsg:
        return 2;
    case QtWarningMsg:
        return 3;
    case QtCriticalMsg:
        return 4;
    case QtFatalMsg:
        return 5;
    }
    return 3;
}

void routeQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!CLogger::getInstance()->isStarted()) {
        if (QtMessageHandler previous = previousQtHandler.load())
            previous(type, context, message);
        return;
    }
    const QByteArray text = message.toUtf8();
    const char* file = context.file ? KORVANE_LOG_BASENAME(context.file) : "qt";
    const char* where = context.function ? context.function : (context.category ? context.category : "");
    logOutput("[<%s> %s:%d]%s", levelForQtMessage(type), file, where, context.line, text.constData());
    // Qt aborts right after a fatal message; write it out first.
    if (type == QtFatalMsg)
        CLogger::getInstance()->drainAndStop();
}

} // namespace

void installQtMessageRouting()
{
    QtMessageHandler previous = qInstallMessageHandler(routeQtMessage);
    if (previous != routeQtMessage)
        previousQtHandler.store(previous);
}

void removeQtMessageRouting()
{
    QtMessageHandler current = qInstallMessageHandler(previousQtHandler.load());
    if (current != routeQtMessage)
        qInstallMessageHandler(current); // someone else's handler: leave it
}
