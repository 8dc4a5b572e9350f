// Program entry, settings and lifecycle hooks of the viewer: RunProgram runs
// the settings routine, starts the platform, clears the status and hands over
// to the main routine; the end hook closes the file channels. The build
// stamp comes from the compiler, the host id from the build's configuration.
#include "viewer/program_entry.h"

#include "platform/engine_settings.h"
#include "platform/program_end.h"
#include "platform/run_status.h"
#include "viewer/elevation_grid.h"
#include "viewer/engine_startup.h"
#include "viewer/file_channels.h"
#include "viewer/main_routine.h"
#include "viewer/viewer_arrays.h"

#include <cstring>
#include <string>
#include <utility>

#ifndef SKERRY_BUILD_HOST_ID
#define SKERRY_BUILD_HOST_ID "00000000"
#endif

namespace {

EngineString* CommandLine = nullptr;
std::string ProcessArguments;

void ReleaseCommandLineString() {
    delete CommandLine;
    CommandLine = nullptr;
}

// Gives s the text: a new string is built and exchanged with s's contents,
// and the old contents are released with the temporary.
void ExchangeText(EngineString& s, const char* text) {
    EngineString fresh(text);
    std::swap(s.Text, fresh.Text);
    std::swap(s.Capacity, fresh.Capacity);
    std::swap(s.Length, fresh.Length);
}

// Runs ConstructProgramGlobals among the static constructors and
// DestroyProgramGlobals among the static destructors.
struct ProgramGlobalsLifetime {
    ProgramGlobalsLifetime() { ConstructProgramGlobals(); }
    ~ProgramGlobalsLifetime() { DestroyProgramGlobals(); }
} ProgramGlobals;

// What both entries do to start the platform: the end hook, the settings
// (which make the project name), InitEngine.
bool StartPlatform(void* instance, int32_t showState) {
    PlatformEndHook = CloseFilesAndEndHook;
    ApplyProgramSettings();
    return InitEngine(instance, showState, GetProjectName().c_str());
}

// ErrorCode, CurrentLine and ErrorLine back to 0.
void ClearRunStatus() {
    RunStatus.ErrorCode = 0;
    RunStatus.CurrentLine = 0;
    RunStatus.ErrorLine = 0;
}

} // namespace

EngineString& CommandLineText() {
    if (!CommandLine) {
        CommandLine = new EngineString();
        RegisterExitHandler(ReleaseCommandLineString);
    }
    return *CommandLine;
}

std::string JoinArguments(int argc, const char* const* argv, int first) {
    std::string joined;
    for (int i = first; i < argc; ++i) {
        if (i > first)
            joined += ' ';
        joined += argv[i] ? argv[i] : "";
    }
    return joined;
}

void SetProcessArguments(int argc, const char* const* argv) {
    ProcessArguments = JoinArguments(argc, argv, 0);
}

const char* ProcessCommandLine() {
    return ProcessArguments.c_str();
}

void ApplyProgramSettings() {
    EngineSettings.WindowWidth = 800;
    EngineSettings.WindowHeight = 480;
    EngineSettings.FullScreen = 0;
    EngineSettings.HidePointerAtStart = 1;
    EngineSettings.FrameRateSetting = -1;
    EngineSettings.DebugSwitch = 0;
    EngineSettings.MultisampleCount = 0;
    ExchangeText(GetProjectName(), "SKERRY");
}

int32_t RunProgram(void* instance, void* previousInstance, const char* commandLine,
                   int32_t showState) {
    (void)previousInstance;
    (void)commandLine;
    ExchangeText(CommandLineText(), ProcessCommandLine());
    if (!StartPlatform(instance, showState)) {
        EndProgram();
        return 0;
    }
    ClearRunStatus();
    RunViewer();
    EndProgram();
    return 0;
}

int32_t InitEngineOnly(void* instance) {
    StartPlatform(instance, 1);
    ClearRunStatus();
    return 1;
}

void InitProgramGlobals(int32_t initialise, int32_t priority) {
    if (priority != 0xFFFF)
        return;
    if (initialise == 1) {
        TerrainGrid.IsSetUp = 0;
        TerrainGrid.Size = 0;
        TerrainGrid.MinElevation = 0;
        TerrainGrid.MaxElevation = 0;
        TerrainGrid.CenterZ = 0.0;
        TerrainGrid.CenterX = 0.0;
        TerrainGrid.CenterY = 0.0;
        ReleaseDimStorage(TerrainGrid.Cells);
        ReleaseDimStorage(CameraPositions);
    } else if (initialise == 0) {
        ReleaseDimStorage(CameraPositions);
        ReleaseDimStorage(TerrainGrid.Cells);
    }
}

void ConstructProgramGlobals() {
    InitProgramGlobals(1, 0xFFFF);
}

void DestroyProgramGlobals() {
    InitProgramGlobals(0, 0xFFFF);
}

void CloseFilesAndEndHook() {
    CloseAllFileChannels();
    ProgramEndHook();
}

void ProgramEndHook() {}

EngineString GetBuildStamp() {
    return EngineString(__DATE__ "-" __TIME__);
}

EngineString GetBuildHostId() {
    return EngineString(SKERRY_BUILD_HOST_ID);
}

EngineString GetProgramVersion() {
    return EngineString("000.001");
}

double ReturnZeroFunction() {
    return 0.0;
}

const NamedCallback NamedCallbackTable[] = {{nullptr, nullptr}};

void (*FindNamedCallback(const char* name))() {
    if (!name)
        return nullptr;
    for (const NamedCallback* c = NamedCallbackTable; c->Function; ++c) {
        if (c->Name && std::strcmp(c->Name, name) == 0)
            return c->Function;
    }
    return nullptr;
}
