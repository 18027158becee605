#pragma once
// Which TCP connection a request went out on and a reply came in on.
//
// Every connection the link brings up gets a serial of its own, never used
// again in the process, however fast a reconnection follows a loss. A
// request belongs to the connection that wrote it (not the one that was up
// when it was handed over: the write happens later, on the socket thread),
// and its answer can only come on that connection. So the link tells, on
// its socket thread:
// - each tracked frame written, with the connection it went out on, or
//   dropped (connection 0: the link went down after the hand-over);
// - each connection that ended, the moment it ends (before any later one
//   comes up), whether or not a link-lost event is raised for it;
// - each connection that came up, before any frame handed over since can
//   be written on it (what waits for a connection goes out then), with the
//   code of the frame written first on it by the link itself (the login a
//   connection made again starts with; 0: none), whose answer is that
//   frame's own;
// - while a received frame is dispatched, the connection it came on
//   (replyLink(), on that thread only).
// And it asks, as a connection made again starts with the login, how long
// that login's answer is to be waited for (greetingWaitMs): the pace the
// manager showed on the last connection.
// The sender's layer listens (COpenRequests): the link knows nothing above it.
//
// Threads: any; the listeners are called on the socket thread that reports,
// under no lock.

#include <QtGlobal>

#include <functional>

class CLinkIdentity
{
public:
    // `requestSerial` as handed to CTcpclient::SendData; `link` 0: dropped.
    using WrittenListener = std::function<void(quint64 requestSerial, quint64 link)>;
    using EndedListener = std::function<void(quint64 link)>;
    using UpListener = std::function<void(quint64 link, int greetingCode)>;
    // The wait for the answer of the login a connection made again starts
    // with, between `leastMs` and `mostMs`.
    using GreetingWait = std::function<int(int leastMs, int mostMs)>;

    // A serial for a connection that just came up (never 0).
    static quint64 newLink();
    // The connection whose frame this thread is dispatching (0: none).
    static quint64 replyLink();
    // The socket thread: around the dispatch of a frame of `link` (0 after).
    static void setReplyLink(quint64 link);

    // Set once by the sender's layer.
    static void setListeners(WrittenListener written, EndedListener ended, UpListener up);
    static void setGreetingWait(GreetingWait wait);
    // `leastMs` while nobody set one.
    static int greetingWaitMs(int leastMs, int mostMs);
    static void frameWritten(quint64 requestSerial, quint64 link);
    static void linkEnded(quint64 link);
    static void linkUp(quint64 link, int greetingCode = 0);

    CLinkIdentity() = delete;
};
