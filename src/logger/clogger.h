#pragma once
// The program's log interface. Every message goes through LOG_OUTPUT, which
// puts "[<file> function:line]" in front of the printf-style format.

#include <cstring>

void setLogType(int type);
void setLogLevel(int level);
void setLogPath(const char* path);
void setLogName(const char* name);
void startLogger();
void stopLogger();

// Levels: 0 trace, 1 debug, 2 info, 3 warning, 4 error, 5 critical.
// Outside text must be passed as an argument, never as the format.
void logOutput(const char* format, int level, ...) __attribute__((format(printf, 1, 3)));

#define KORVANE_LOG_BASENAME(path) (std::strrchr(path, '/') ? std::strrchr(path, '/') + 1 : (path))

#define LOG_OUTPUT(level, format, ...) \
    logOutput("[<%s> %s:%d]" format, (level), KORVANE_LOG_BASENAME(__FILE__), __func__, __LINE__, ##__VA_ARGS__)
