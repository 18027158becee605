#pragma once
// Whether an output node can drive a channel: the pixel clock of the
// channel's video timing, computed with reduced blanking, must lie above the
// slowest clock the nodes generate.

#include <cstdint>

// True when the reduced-blanking pixel clock of a width x height output at
// frameRate frames per second is at most 24999 kHz, that is, too slow for an
// output node. Every step runs in single precision, as the nodes compute it,
// so that the borderline sizes come out exactly as the nodes judge them.
bool GetVoTimingIsOver(int width, int height, float frameRate);

// The pixel clock in kHz behind GetVoTimingIsOver, cut toward zero; a clock
// that is not a number or beyond 64 bits comes back as INT64_MAX.
std::int64_t VoTimingClockKHz(int width, int height, float frameRate);
