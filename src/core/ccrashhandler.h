#pragma once
// Crash dump: on SIGSEGV, SIGABRT, SIGBUS, SIGFPE or SIGILL the handler writes
// "Dump_yyyy_MM_dd_hh_mm_ss.dmp" (local time) in the working directory with
// the signal, the faulting address and a backtrace, readable by the owner
// only, and then lets the process end as the signal would. No memory image
// is written: the memory holds passwords.

class CCrashHandler
{
public:
    // Installs the handlers, with an alternate stack for the calling thread
    // so that a stack overflow there can still be reported.
    static void install();
};
