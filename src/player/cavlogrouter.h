#pragma once
// Routes FFmpeg's own messages into the program's log instead of standard
// error. A dead camera makes FFmpeg report the same failure on every open
// attempt, and a damaged stream makes its decoder report every broken
// picture; neither belongs in the log at the operator's levels. The stream
// that owns a decoder writes one line of its own when its state changes
// (failing, playing again), so FFmpeg's lines go at trace level where they
// repeat: every message of an open on a thread that holds a TraceScope (and
// the decoder's own lines about that open), and every decoder message. What is left (errors of the demuxer on a running
// stream) is written as a warning.

#include <cstdint>

class CAvLogRouter
{
public:
    // Installs the routing once per process; every decoder calls it before
    // it opens an input. Messages less severe than warnings are dropped.
    static void install();

    // Error messages of FFmpeg's decoders (broken or lost data) since the
    // process started. The benchmark reports them beside its figures.
    static uint64_t decodeErrorCount();

    // level, or trace inside a TraceScope on this thread: for the lines a
    // decoder writes about its own open attempts.
    static int scopedLevel(int level);

    // While one is alive on a thread, FFmpeg's messages from that thread go
    // at trace level. Scopes nest.
    class TraceScope
    {
    public:
        TraceScope();
        ~TraceScope();
        TraceScope(const TraceScope&) = delete;
        TraceScope& operator=(const TraceScope&) = delete;
    };
};
