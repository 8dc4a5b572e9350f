// The viewer's code around the platform's start and end: the process entry
// RunProgram, the settings routine, the static set-up and release of the two
// globals that own storage, the end hooks, the build information the
// platform may ask for, and the (empty) table of named callbacks.
#pragma once
#include "platform/engine_string.h"

#include <cstdint>
#include <string>

// The whole command line as the process got it (program name included).
// RunProgram stores it; nothing in the viewer reads it.
EngineString& CommandLineText();
// What main hands over: the process's arguments, joined with blanks.
void SetProcessArguments(int argc, const char* const* argv);
// The arguments from index first on, joined with blanks (a null one as empty).
std::string JoinArguments(int argc, const char* const* argv, int first);
const char* ProcessCommandLine();

// The process entry. Starts the platform with the viewer's settings and runs
// the main routine; it does not return in practice, since the process ends
// inside EndProgram. The previous instance and the command-line text are not
// used.
int32_t RunProgram(void* instance, void* previousInstance, const char* commandLine,
                   int32_t showState);

// The seven EngineSettings values and the project name "SKERRY".
void ApplyProgramSettings();

// Starts the platform without the main routine; 1. Nothing calls it.
int32_t InitEngineOnly(void* instance);

// Static set-up (initialise 1) and release (0) of TerrainGrid and
// CameraPositions; acts only for priority 0xFFFF.
void InitProgramGlobals(int32_t initialise, int32_t priority);
void ConstructProgramGlobals();
void DestroyProgramGlobals();

// The end hook the platform's shut-down calls: closes the 8 file channels,
// then ProgramEndHook (which does nothing).
void CloseFilesAndEndHook();
void ProgramEndHook();

// "Mmm dd yyyy-hh:mm:ss" of this build (20 characters), 8 lower-case
// hexadecimal digits naming the build host, and "000.001".
EngineString GetBuildStamp();
EngineString GetBuildHostId();
EngineString GetProgramVersion();

// 0.0. Nothing calls it.
double ReturnZeroFunction();

// Callbacks the platform looks up by name ("VZ_ON_QUIT", ...): the viewer
// defines none, so the table holds only its end entry.
struct NamedCallback {
    void (*Function)();
    const char* Name;
};
extern const NamedCallback NamedCallbackTable[];
// The function of that name in the table, or null.
void (*FindNamedCallback(const char* name))();
