// Temporary stand-in until the asynchronous logger lands.
#include "clogger.h"

#include <cstdarg>
#include <cstdio>

void setLogType(int) {}
void setLogLevel(int) {}
void setLogPath(const char*) {}
void setLogName(const char*) {}
void startLogger() {}
void stopLogger() {}

void logOutput(const char* format, int level, ...)
{
    va_list args;
    va_start(args, level);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}
