#pragma once

// The one way the program ends: after the event loop, and when the login is
// cancelled. It sits above everything else of the non-widget library (the
// sender, the link, the previews, the configuration, the log), so that the
// sender stays the request front only; main and the tests take it.
class CShutdown
{
public:
    // In this order: the timers that send stop; the link is marked as
    // stopping (no reconnection starts, an attempt under way is dropped, a
    // waiting request ends with -1); the link thread and the picture-channel
    // thread stop and are joined; the heartbeat listener closes; the render
    // tick stops and every preview stream closes (at most
    // kPreviewCloseTimeoutMs); the configuration is saved (when it was
    // loaded); the single-instance guard is released; the Qt message routing
    // is removed and the log is written out and stopped. Returns within about
    // a second even when the manager does not answer. Safe to call twice and
    // when nothing was started; afterwards every request fails with -1.
    static void run();
    static constexpr int kPreviewCloseTimeoutMs = 1000;

    CShutdown() = delete;
};
