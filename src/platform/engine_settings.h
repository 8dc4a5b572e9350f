// The settings the program writes before the platform starts, the project
// name (the window title) and the handlers that run at process exit.
//  [X] settings record with defaults, project name, exit handlers
//  [ ] no configuration file: the program sets every value in code
#pragma once
#include "platform/engine_string.h"

#include <cstdint>

struct EngineSettingsRecord {
    int32_t WindowWidth = 800; // drawing area, the screen of all 2D drawing
    int32_t WindowHeight = 480;
    int32_t FullScreen = 0;
    int32_t HidePointerAtStart = 1; // hidden and held by the window at start
    int32_t FrameRateSetting = -1;  // -1: minimum frame period 2 ms
    int32_t DebugSwitch = 0;        // 1: the end writes the status to the run log
    int32_t MultisampleCount = 0;
};

extern EngineSettingsRecord EngineSettings;

// The project-name string, made empty on first use (its release is then
// registered as an exit handler).
EngineString& GetProjectName();

// Runs the function at process exit, the last registered first. Null is
// ignored.
void RegisterExitHandler(void (*handler)());
