#pragma once

#include <QJsonObject>

struct sCmdPack;

// Parses a frame's body as one JSON object. False for invalid JSON (with a
// debug message) or a top level that is not an object.
bool getJsonObject(const sCmdPack& pack, QJsonObject& object);
