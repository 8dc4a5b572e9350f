// The frame: presenting it (input polled, the end on Escape, Alt+F4 or a
// closed window, buffers swapped, the next frame cleared, the frame deadline
// kept), frame timing from the performance counter, the pointer and mouse.
//  [X] PresentFrame, frame-rate limit, guarded frame duration, mouse, pointer
//  [X] pause while the window has lost the focus (when asked for)
//  [ ] the mouse is sampled when PresentFrame polls, once a frame
#pragma once
#include "platform/input_events.h"

#include <cstdint>

// Starts the frame clock: the first frame is measured from here.
void StartFrameClock();

// Polls input, ends the program (exit code 0) when asked to, swaps, clears
// with the frame clear colour and waits for the frame deadline.
void PresentFrame();

// Non-zero: Escape held down ends the program at the next PresentFrame.
void SetEscapeEndsProgram(double on);
// Non-zero: PresentFrame waits while the window has lost the focus.
void SetPauseOnFocusLoss(int32_t on);
// Minimum frame period 1000 / rate ms; a rate of 0 or less gives 2 ms.
void SetFrameRateLimit(double rate);
double FramePeriodMs(double rate);

// Milliseconds between the last two PresentFrame calls; 1.0 when that is not
// positive (a counter that stood still or ran back), at most 60000.
double GetLastFrameDuration();
double FrameDurationMs(uint64_t earlier, uint64_t later, uint64_t frequency);

void WaitMilliseconds(int32_t ms);

// The 0x00BBGGRR colour the frame is cleared to; setting it clears now.
void SetFrameClearColor(int32_t color);
int32_t FrameClearColor();
// Clears colour and depth of the window's frame with the clear colour.
void ClearFrame();

// x in 0..800 and y in 0..480 (the screen of the settings), buttons 0 or 1.
void ReadMouseInput(int32_t& x, int32_t& y, int32_t& left, int32_t& right);

// Shows the system pointer and frees the mouse, or hides it and holds the
// mouse in the window.
void SetPointerVisible(double visible);

// The state PresentFrame keeps; tests feed it events.
InputState& FrameInput();
// Options and input back to their start state (the clock runs on).
void ResetFrameState();
