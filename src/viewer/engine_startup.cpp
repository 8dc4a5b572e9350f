// InitEngine and ShutDownPlatform: the platform's start-up and shut-down
// over the subsystems.
#include "viewer/engine_startup.h"

#include "images/context_2d.h"
#include "images/fonts.h"
#include "objects/object_table.h"
#include "packs/media_pack.h"
#include "platform/debug_output.h"
#include "platform/draw_2d.h"
#include "platform/engine_settings.h"
#include "platform/error_log.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/gl_window.h"
#include "platform/program_end.h"
#include "platform/scene3d.h"
#include "platform/sound_device.h"
#include "viewer/file_channels.h"

#include <unistd.h>

void (*PlatformEndHook)() = nullptr;

namespace {
bool Started = false;
bool ShutDown = false;
std::string StartError;

void MakeExecutableFolderCurrent() {
    std::string folder = ExecutableFolder();
    if (!folder.empty() && chdir(folder.c_str()) != 0)
        AppendErrorLogFormat("Start-up: cannot make %s the current folder\n", folder.c_str());
}

bool FailStart(const std::string& reason) {
    StartError = reason;
    WriteStandardError(("SKERRY: cannot start: " + reason + "\n").c_str());
    MarkProgramFailed();
    return false;
}
} // namespace

const std::string& EngineStartError() {
    return StartError;
}

bool InitEngine(void* /*instance*/, int32_t /*showState*/, const char* projectName) {
    // A second call answers as the first did: a failed start stays failed.
    if (Started)
        return StartError.empty();
    Started = true;
    ShutDown = false;
    StartError.clear();
    ProgramShutdownHook = ShutDownPlatform;

    RestartErrorLog();
    StartFrameClock();
    if (!CreateContext2D())
        return FailStart("no storage for the 2D context");

    GlWindowSettings window;
    window.Title = projectName ? projectName : "";
    window.Width = EngineSettings.WindowWidth;
    window.Height = EngineSettings.WindowHeight;
    window.Fullscreen = EngineSettings.FullScreen != 0;
    window.Multisample = EngineSettings.MultisampleCount;
    window.Visible = true;
    if (!CreateGlWindow(window))
        return FailStart("no window: " + GlWindowError());

    if (!ConstructRenderer())
        return FailStart("no storage for the object table");
    ResetFrameState(); // input: no key or button down, the pointer at 0, 0
    SetFrameRateLimit(EngineSettings.FrameRateSetting);

    MakeExecutableFolderCurrent();
    CreateMediaResolvers(ExecutablePath().c_str());
    InstallStartupFonts();

    if (EngineSettings.HidePointerAtStart)
        SetPointerVisible(0.0);
    OpenSoundDevice();
    ClearFrame();
    BeginDrawing2D(); // what the program draws before its first 3D pass is 2D
    return true;
}

void ShutDownPlatform() {
    if (ShutDown)
        return;
    ShutDown = true;
    MakeExecutableFolderCurrent();
    if (PlatformEndHook)
        PlatformEndHook();
    CloseAllFileChannels();
    SetPointerVisible(1.0);
    ResetFrameState();
    CloseSoundDevice();
    DestroyRenderer();
    DestroyContext2D();
    DestroyMediaResolvers();
    DestroyGlWindow();
    // SDL's video stays initialised: quitting it unloads the GL driver, whose
    // own leftovers would then show as leaks nobody can name; the process is
    // ending and the system closes the display connection.
    Started = false;
}
