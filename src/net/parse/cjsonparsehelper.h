#pragma once

#include <QJsonObject>

#include <string>

struct sCmdPack;

// Parses a frame's body as one JSON object. False for invalid JSON (with a
// debug message) or a top level that is not an object; then `fault`, when
// given, says which (without positions, so a fault repeated at every poll
// reads the same).
bool getJsonObject(const sCmdPack& pack, QJsonObject& object, std::string* fault = nullptr);
