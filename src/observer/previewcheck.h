#pragma once
// Keeps the open previews in step with the signal and camera stores after a
// refill: closes previews of ids that vanished, restarts those whose stream
// address changed, and opens previews of the given ids while previews are
// switched on. Called on the socket thread; never waits for a stream.

#include <QtGlobal>

#include <vector>

void checkPlayer(const std::vector<qint64>& storeIds);
