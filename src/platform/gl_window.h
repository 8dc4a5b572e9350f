// The one window with its OpenGL compatibility-profile context, over SDL2.
// Tests open it hidden; the viewer opens it shown. With no display the open
// fails with SDL's reason: SDL's invisible offscreen driver is not accepted,
// so unless SDL_VIDEODRIVER chooses a driver, x11 then wayland is asked for.
//  [X] create, swap, destroy; GL entry table loaded on create
//  [ ] one window only; no resizing, no fullscreen switch
#pragma once
#include <string>

struct SDL_Window;

struct GlWindowSettings {
    const char* Title = "";
    int Width = 800;
    int Height = 480;
    bool Visible = true;
    bool Fullscreen = false;
    int Multisample = 0; // samples per pixel, 0 for none
};

// Opens the window and makes its context current; false with the reason in
// GlWindowError() when there is no display or no context.
bool CreateGlWindow(const GlWindowSettings& settings);
void DestroyGlWindow();
SDL_Window* GlWindow();
bool HasGlWindow();
void SwapGlWindow();
const std::string& GlWindowError();
