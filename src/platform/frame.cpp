// PresentFrame over SDL2 and GL, the frame clock and the frame options.
#include "platform/frame.h"

#include "platform/draw_2d.h"
#include "platform/engine_settings.h"
#include "platform/gl_window.h"
#include "platform/program_end.h"

#include <GL/gl.h>
#include <SDL.h>
#include <chrono>
#include <thread>

namespace {
// Carries the program from one frame to the next. PresentFrame folds pending SDL events into
// Input, acts on end requests, waits out a lost focus, swaps, clears, and sleeps until the period
// is over. It then moves the two time stamps on, and GetLastFrameDuration reads their distance.
// StartFrameClock comes before the first PresentFrame, otherwise that frame has no starting stamp
// and is not held to the deadline.
struct FrameOptions {
    bool EscapeEnds = false;
    bool PauseOnFocusLoss = true;
    double PeriodMs = 2.0;
    int32_t ClearColor = 0;
};

FrameOptions Options;
InputState Input;
uint64_t PreviousStamp = 0;
uint64_t CurrentStamp = 0;

constexpr double LongestFrameMs = 60000.0;

void PollInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        ApplyInputEvent(Input, event);
}

void EndWhenAsked() {
    if (FrameEndRequest(Input, Options.EscapeEnds) != FrameEnd::None)
        EndProgram();
}

// With pausing on, the frame waits here until the focus comes back; the
// end requests still count while it waits.
void WaitForFocus() {
    while (Options.PauseOnFocusLoss && !Input.HasFocus && !IsProgramEnding()) {
        SDL_Event event;
        // The 100 ms timeout lets the loop test IsProgramEnding again even when no event arrives.
        if (SDL_WaitEventTimeout(&event, 100))
            ApplyInputEvent(Input, event);
        EndWhenAsked();
    }
}

void WaitForDeadline() {
    uint64_t frequency = SDL_GetPerformanceFrequency();
    // CurrentStamp was taken at the end of the previous PresentFrame, so the work done since then
    // counts toward the period: with 20 ms asked and 14 ms used, 6 ms are slept.
    double elapsed = FrameDurationMs(CurrentStamp, SDL_GetPerformanceCounter(), frequency);
    double remaining = Options.PeriodMs - elapsed;
    if (CurrentStamp != 0 && remaining > 0)
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(remaining));
}
} // namespace

void StartFrameClock() {
    // With both stamps equal, GetLastFrameDuration returns 1.0 until a frame has been presented.
    PreviousStamp = CurrentStamp = SDL_GetPerformanceCounter();
}

double FrameDurationMs(uint64_t earlier, uint64_t later, uint64_t frequency) {
    // The stamps are unsigned, so subtracting a later one from an earlier one would wrap to a huge
    // duration; a zero frequency would divide by zero.
    if (later <= earlier || frequency == 0)
        return 1.0;
    // For example, 48000 ticks at 1000000 ticks per second give 48 ms.
    double ms = double(later - earlier) * 1000.0 / double(frequency);
    if (!(ms > 0))
        return 1.0;
    return ms > LongestFrameMs ? LongestFrameMs : ms;
}

double GetLastFrameDuration() {
    return FrameDurationMs(PreviousStamp, CurrentStamp, SDL_GetPerformanceFrequency());
}

void PresentFrame() {
    PollInput();
    EndWhenAsked();
    WaitForFocus();
    SwapGlWindow();
    ClearFrame();
    WaitForDeadline();
    // The stamps move after the wait, so the reported duration includes the sleep and the swap.
    PreviousStamp = CurrentStamp;
    CurrentStamp = SDL_GetPerformanceCounter();
}

void SetEscapeEndsProgram(double on) {
    Options.EscapeEnds = on != 0.0;
}
void SetPauseOnFocusLoss(int32_t on) {
    Options.PauseOnFocusLoss = on != 0;
}

double FramePeriodMs(double rate) {
    // A rate of 50 gives 20 ms. NaN fails the comparison too and gets the 2 ms default.
    return rate > 0 ? 1000.0 / rate : 2.0;
}
void SetFrameRateLimit(double rate) {
    Options.PeriodMs = FramePeriodMs(rate);
}

void WaitMilliseconds(int32_t ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetFrameClearColor(int32_t color) {
    Options.ClearColor = color;
    ClearFrame();
}

int32_t FrameClearColor() {
    return Options.ClearColor;
}

void ClearFrame() {
    if (!HasGlWindow())
        return;
    float rgba[4];
    ColourToRgba(Options.ClearColor, rgba);
    // glClear obeys the scissor test and the write masks, so state left by earlier drawing could
    // keep part of the frame from being cleared. These settings are not put back afterwards.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ReadMouseInput(int32_t& x, int32_t& y, int32_t& left, int32_t& right) {
    MouseReading m = ReadMouseState(Input, EngineSettings.WindowWidth, EngineSettings.WindowHeight);
    x = m.X;
    y = m.Y;
    left = m.Left;
    right = m.Right;
}

void SetPointerVisible(double visible) {
    bool show = visible != 0.0;
    // Before SDL video is up the request is dropped, not remembered, so it has to be made again
    // once the window exists.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    if (SDL_Window* window = GlWindow())
        SDL_SetWindowGrab(window, show ? SDL_FALSE : SDL_TRUE);
}

InputState& FrameInput() {
    return Input;
}

void ResetFrameState() {
    // The time stamps are left alone, so the next frame is still measured from the last one.
    Options = FrameOptions{};
    Input = InputState{};
}
