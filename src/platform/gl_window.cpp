// SDL2 window and GL context creation.
#include "platform/gl_window.h"

#include "platform/gl_entries.h"
#include "platform/quiet_stderr.h"

#include <SDL.h>
#include <cstdlib>

namespace {
// Owns the single SDL window and its GL context, and keeps the text of the last failure.
// CreateGlWindow brings up a video driver, sets the GL attributes, creates window and context,
// then loads the GL entry table. DestroyGlWindow undoes this except for the video subsystem, which
// stays up, so a later create skips the driver search.
SDL_Window* Window = nullptr;
SDL_GLContext Context = nullptr;
std::string LastError;

// A real windowing driver, or the user's choice through SDL_VIDEODRIVER.
bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen) {
        // A driver chosen by the user is the only one tried; its failure does not fall through to
        // the list below.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        LastError = SDL_GetError();
        return false;
    }
    // The loop joins one reason per driver, in the form "x11: reason; wayland: reason", so text
    // from an earlier attempt has to go first.
    LastError.clear();
    for (const char* driver : {"x11", "wayland"}) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        // A driver that cannot connect may print its own line (libwayland
        // does); SDL_GetError carries the reason.
        bool ok = WithStandardErrorQuiet([] { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; });
        // The hint is dropped after each try, whether it worked or not, so it does not steer a
        // later initialisation.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (ok)
            return true;
        if (!LastError.empty())
            LastError += "; ";
        LastError += std::string(driver) + ": " + SDL_GetError();
    }
    return false;
}
} // namespace

bool CreateGlWindow(const GlWindowSettings& settings) {
    // An open window is kept as it is and the new settings are ignored; destroy it first to change
    // them.
    if (Window)
        return true;
    if (!InitVideo())
        return false;
    // SDL picks the window's pixel format from these attributes, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, settings.Multisample > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings.Multisample > 0 ? settings.Multisample : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | (settings.Visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (settings.Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    Window = SDL_CreateWindow(settings.Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.Width, settings.Height, flags);
    if (!Window) {
        LastError = SDL_GetError();
        return false;
    }
    Context = SDL_GL_CreateContext(Window);
    if (!Context) {
        LastError = SDL_GetError();
        // The window goes too, so HasGlWindow does not report one without a context and a later
        // call can start afresh.
        SDL_DestroyWindow(Window);
        Window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(Window, Context);
    // Swaps do not wait for the display's refresh; pacing is left to the caller.
    SDL_GL_SetSwapInterval(0);
    // Entries are looked up in the current context, so this follows SDL_GL_MakeCurrent.
    LoadGlEntries();
    return true;
}

void DestroyGlWindow() {
    // The entries go first, so HasGlContext is already false when the context is deleted.
    ResetGlEntries();
    if (Context)
        SDL_GL_DeleteContext(Context);
    if (Window)
        SDL_DestroyWindow(Window);
    Context = nullptr;
    Window = nullptr;
}

SDL_Window* GlWindow() { return Window; }
bool HasGlWindow() { return Window != nullptr; }
void SwapGlWindow() {
    if (Window)
        SDL_GL_SwapWindow(Window);
}
const std::string& GlWindowError() { return LastError; }
