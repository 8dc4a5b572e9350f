// The clearance ramp: render target 0, a 16 x 1024 image whose row r stands
// for the altitudes from r x 9500 / 1024 - 512 m upward, repainted every
// frame for the indicated altitude: red from the altitude's row down the
// image, a yellow band of 32 rows above that, green above the band. The
// terrain's texture coordinates pick a row per vertex.
#pragma once
#include <cstdint>

// RampColors, set at the start of every BuildClearanceRamp (0x00BBGGRR).
extern int32_t RampBandRows;  // 32
extern int32_t RampBandColor; // 0x00FFFF yellow
extern int32_t RampLowColor;  // 0x00B200 green
extern int32_t RampHighColor; // 0x0000D2 red

// The row that holds the altitude: trunc((altitude + 512) / 9500 x 1024).
int32_t ClearanceRampRow(double altitude);

// Paints render target 0 for the altitude (metres); returns 0.0.
double BuildClearanceRamp(double altitude);
