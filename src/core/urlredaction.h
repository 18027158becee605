#pragma once
// Stream URLs may carry an account ("rtsp://user:password@host/..."). Before a
// URL leaves the program's memory (a log line, an exported file) the account
// part is cut out here, and only here.

#include <QString>

#include <string>

// The URL without its "user:password@" (or "user@") part; other URLs unchanged.
QString redactUrl(const QString& url);
std::string redactUrl(const std::string& url);
