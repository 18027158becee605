#pragma once
// Access functions of the preview pipeline: open and close the preview
// stream of a signal or camera by id. They run on the caller's thread and
// never wait for a stream to open or close.

#include <string>
#include <vector>

class QObject;

// Opens a preview for the id (greater than 0) unless one exists.
void addSignal(long long signalID);
// Closes the id's preview, if any, without making the caller wait.
void deleteSignal(long long signalID);
// Restarts the id's preview with the stores' current URLs.
void SetSignalUrl(long long signalID);
// The URL the id's preview plays; empty when none is open.
std::string GetSignalUrl(long long signalID);
// The ids of all open previews, in the order they were opened.
std::vector<long long> getCurRenderSignal();
// Opens the id's preview and lets the render tick repaint widget.
void addRenderObject(QObject* widget, long long signalID);
// Stops repainting widget; the preview keeps running.
void removeRenderObject(QObject* widget, long long signalID);
