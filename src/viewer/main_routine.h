// The viewer's main routine RunViewer: its set-up (options, fonts, loading
// line, panel images, clearance ramp target, terrain model, bounds, camera
// circle) and its frame loop, which never ends by itself: the process ends
// inside PresentFrame (Escape, Alt+F4, the window closed) or on a failed
// bounds test. The pieces are exposed for the tests.
#pragma once
#include "platform/engine_string.h"

#include <cstdint>

// The credit line at the bottom of the screen.
constexpr const char* CreditLineText = "SKERRY terrain-clearance viewer - the SKERRY project";
constexpr const char* HelpLineText = "Red areas are at or above your indicated altitude. Green "
                                     "areas provide at least 1000' ground clearance...";

// The viewer's start hook: does nothing; the main routine calls it first.
void ProgramStartHook();

// Never returns.
[[noreturn]] void RunViewer();

// The set-up steps in order, then one frame of the loop (the scene, the
// panel, PresentFrame and the 14 ms wait).
void SetUpViewer();
void RunFrame();

// Two steps of the set-up: the 14 panel images into the next free sprite ids,
// in the order they are loaded (an image that fails leaves its id free
// for the next one), then the clearance ramp's sprite and render target.
void LoadPanelImages();
void MakeClearanceRampTarget();
// The set-up's last steps: the terrain model, its bounds, the camera height,
// the camera circle, the start index and altitude.
void LoadTerrainAndCamera();

void DrawTerrainScene();
void DrawPanel();

// Panel texts: label + the value truncated toward zero to int32 (outside
// that range -2147483648) + unit.
EngineString StatisticText(const char* label, double value, const char* unit);
// 10 x trunc(height x 1.852 / 0.3045), height in nautical miles.
int32_t FlightLevel(double cameraHeight);
// (1000 / frame time + previous rate) x 0.5.
double SmoothedFrameRate(double previousRate, double frameMilliseconds);
