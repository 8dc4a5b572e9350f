// The main routine's globals (see viewer_state.h).
#include "viewer/viewer_state.h"

// Defines the state shared with the main routine; the constant initialisers are in place before
// any static constructor runs.
double IndicatedAltitude = 0.0;
double CameraHeight = 0.0;
int32_t CameraIndex = 0;

double HalfExtentX = 0.0;
double HalfExtentZ = 0.0;
double OrbitRadius = 0.0;

double LastFrameTime = 0.0;
double FramesPerSecond = 0.0;

int32_t TerrainObject = 0;
int32_t ClearanceRampImage = 0;

// Zero does not mean "no image" to BindObjectTextures: that is -1, while 0 is an id inside the
// sprite table.
int32_t CameraSymbolImage = 0;
int32_t ArrowLeftImage = 0;
int32_t ArrowRightImage = 0;
int32_t ArrowUpImage = 0;
int32_t AltUpImage = 0;
int32_t ArrowDownImage = 0;
int32_t AltDownImage = 0;
int32_t PressedDownImage = 0;
int32_t AltPressedDownImage = 0;
int32_t PressedUpImage = 0;
int32_t AltPressedUpImage = 0;
int32_t PressedLeftImage = 0;
int32_t PressedRightImage = 0;
int32_t SpareTextureImage = 0;
