// The input state the frame keeps, and the one plain function that turns an
// SDL event into it: pointer position and buttons, Escape held, Alt+F4
// (with no window manager it arrives as F4 with Alt held), the window closed,
// the focus. PresentFrame feeds it every event it polls; tests feed it
// hand-built events and need no window.
//  [X] mouse motion and buttons, Escape, Alt+F4, close, focus
//  [ ] no keyboard text, no wheel, no joystick
#pragma once
#include <cstdint>

union SDL_Event;

struct InputState {
    int32_t MouseX = 0; // window pixels, as SDL reports them
    int32_t MouseY = 0;
    bool LeftButton = false;
    bool RightButton = false;
    bool EscapeDown = false;
    bool AltF4Pressed = false;   // latched until the frame ends the program
    bool CloseRequested = false; // the window was closed (or the session quit)
    bool HasFocus = true;
};

// Applies one event to the state.
void ApplyInputEvent(InputState& state, const SDL_Event& event);

enum class FrameEnd { None, Escape, AltF4, WindowClosed };

// Whether the state ends the program, and why; Escape counts only when
// escapeEndsProgram is set.
FrameEnd FrameEndRequest(const InputState& state, bool escapeEndsProgram);

// The mouse as the 2D screen sees it: x clamped to 0..width, y to 0..height,
// the buttons as 0 or 1.
struct MouseReading {
    int32_t X, Y, Left, Right;
};
MouseReading ReadMouseState(const InputState& state, int32_t width, int32_t height);
