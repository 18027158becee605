#pragma once
// Stream and camera URLs carry "user:password@"; every log line and export
// that writes a URL passes it through here first.

#include <QString>

#include <string>

// The URL with the password of its user information replaced by "***";
// anything else, including URLs without a password, unchanged.
std::string redactUrl(const std::string& url);
QString redactUrl(const QString& url);

// The URL without its user information ("user:password@" or "user@"), for
// files that leave the program (the camera export).
std::string urlWithoutUserInfo(const std::string& url);
