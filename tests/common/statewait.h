#pragma once
// Ceiling of a wait for a state a test expects (a ready line, a reply, a
// signal, a picture): only a real hang reaches it, never a busy machine. Such
// a wait ends as soon as the state is there, so the ceiling costs nothing.
constexpr int kStateWaitMs = 60000;
