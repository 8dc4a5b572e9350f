// The platform's start-up and shut-down. They compose every subsystem (run
// log, clock, 2D context, window and GL context, renderer with its object
// table, input, media resolvers, fonts, pointer, sound), so they live above
// them all, here, rather than in the platform library that knows none.
//  [X] start in the documented order, a failed start told to the caller
//  [X] shut-down once, in the documented order, as EndProgram's hook
//  [ ] one start per process (a second InitEngine does nothing and returns the
//      first one's result)
#pragma once
#include <cstdint>
#include <string>

// Starts the platform from EngineSettings: restarts the run log, starts the
// clock, makes the 2D context, opens the window titled projectName with its
// GL context, makes the renderer with its 4096 object slots and the input,
// makes the executable's folder current, points both media resolvers at the
// executable, puts the built-in font in font slot 0 and then the first
// default font image found, hides the pointer when HidePointerAtStart is
// set, and opens the sound device last. When the window or the GL context
// cannot be made it stops there, writes why on the standard error and
// returns false; the coming EndProgram then exits with code 1. instance and
// showState are accepted for the program's entry and not used.
bool InitEngine(void* instance, int32_t showState, const char* projectName);

// The reason of a failed start ("" after a successful one).
const std::string& EngineStartError();

// Runs once (EndProgram calls it): the executable's folder current again,
// the program's end hook (then every file channel still open is closed),
// then input, sound, renderer, 2D context, media resolvers and window
// released.
void ShutDownPlatform();

// The program's end hook, called by ShutDownPlatform; null for none.
extern void (*PlatformEndHook)();
