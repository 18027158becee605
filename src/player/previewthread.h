#pragma once
// What every thread of the preview pipeline does first: it takes a name that
// shows in ps, top and debuggers, and it runs below the thread that started
// the program (the GUI thread), so that however many streams decode, the GUI
// never waits for a core behind them.

namespace PreviewThread {

// Niceness added to the program's own for preview threads: the GUI thread
// weighs three times a decoding thread. Not more: on a machine busy with
// other programs decoding still gets a fair part of the cores.
constexpr int kNiceOffset = 5;

// Names the calling thread (at most 15 characters are kept) and lowers its
// priority: the batch policy (a waking preview thread never preempts a
// running thread, while a waking GUI thread preempts a preview thread) and
// kNiceOffset. Threads it starts afterwards inherit both.
void enter(const char* name);

} // namespace PreviewThread
