// The main routine's globals: the state the buttons change (indicated
// altitude, camera height, camera index), the camera circle's geometry, the
// frame timing, the terrain's object slot and the sprite ids of the panel's
// images. All live for the whole process and are zero before the main
// routine sets them.
#pragma once
#include <cstdint>

extern double IndicatedAltitude; // metres; the altitude the clearance ramp shows
extern double CameraHeight;      // nautical miles; the camera's eye height
extern int32_t CameraIndex;      // 0 to 359: the entry of CameraPositions in use

extern double HalfExtentX;
extern double HalfExtentZ;
extern double OrbitRadius; // radius of the camera circle

extern double LastFrameTime;   // milliseconds between the last two frames
extern double FramesPerSecond; // smoothed frame rate

extern int32_t TerrainObject;      // object slot of the terrain model
extern int32_t ClearanceRampImage; // sprite behind render target 0

// Sprite ids of the panel's images, in the order they are loaded.
extern int32_t CameraSymbolImage;
extern int32_t ArrowLeftImage;
extern int32_t ArrowRightImage;
extern int32_t ArrowUpImage;
extern int32_t AltUpImage;
extern int32_t ArrowDownImage;
extern int32_t AltDownImage;
extern int32_t PressedDownImage;
extern int32_t AltPressedDownImage;
extern int32_t PressedUpImage;
extern int32_t AltPressedUpImage;
extern int32_t PressedLeftImage;
extern int32_t PressedRightImage;
extern int32_t SpareTextureImage;
