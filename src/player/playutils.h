#pragma once
// Access functions of the preview pipeline: open and close the preview
// stream of a signal or camera by id.

// Opens a decoding pipeline for the id (greater than 0) unless one exists.
void addSignal(long long signalID);
// Closes the id's pipeline, if any, without making the caller wait.
void deleteSignal(long long signalID);
