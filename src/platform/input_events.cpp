// SDL event translation into the frame's input state.
#include "platform/input_events.h"

#include <SDL.h>

namespace {
// Reduces SDL events to a small state record and answers two questions from it: should the program
// end, and where is the mouse. ApplyInputEvent changes the caller's record one event at a time;
// FrameEndRequest and ReadMouseState only read it. Buttons, Escape and focus follow their latest
// event, while the close and Alt+F4 flags are set here and not cleared. Buttons other than left
// and right are ignored.
void SetButton(InputState& state, uint8_t button, bool down) {
    if (button == SDL_BUTTON_LEFT)
        state.LeftButton = down;
    else if (button == SDL_BUTTON_RIGHT)
        state.RightButton = down;
}
} // namespace

void ApplyInputEvent(InputState& state, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        state.CloseRequested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            state.CloseRequested = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            state.HasFocus = false;
            // Keys and buttons released elsewhere never reach us.
            state.EscapeDown = false;
            state.LeftButton = false;
            state.RightButton = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            state.HasFocus = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE)
            state.EscapeDown = true;
        else if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT))
            state.AltF4Pressed = true;
        break;
    case SDL_KEYUP:
        // Escape is a held state: if its press and release are both applied before the state is
        // read, no end request remains.
        if (event.key.keysym.sym == SDLK_ESCAPE)
            state.EscapeDown = false;
        break;
    case SDL_MOUSEMOTION:
        state.MouseX = event.motion.x;
        state.MouseY = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Button events carry their own position, so a click lands correctly even without a motion
        // event before it.
        state.MouseX = event.button.x;
        state.MouseY = event.button.y;
        SetButton(state, event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    default:
        break;
    }
}

FrameEnd FrameEndRequest(const InputState& state, bool escapeEndsProgram) {
    // When several requests are present, a closed window is reported before Alt+F4, and Alt+F4
    // before Escape.
    if (state.CloseRequested)
        return FrameEnd::WindowClosed;
    if (state.AltF4Pressed)
        return FrameEnd::AltF4;
    if (escapeEndsProgram && state.EscapeDown)
        return FrameEnd::Escape;
    return FrameEnd::None;
}

MouseReading ReadMouseState(const InputState& state, int32_t width, int32_t height) {
    // The upper bound is included: with a width of 800, -5 becomes 0, 803 becomes 800, and 800
    // stays. An index into a row of that width must allow for this.
    auto clamp = [](int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    return MouseReading{clamp(state.MouseX, width), clamp(state.MouseY, height),
                        state.LeftButton ? 1 : 0, state.RightButton ? 1 : 0};
}
