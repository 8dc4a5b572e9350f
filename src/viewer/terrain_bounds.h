// The terrain model's extent and centre from the corners of every face of
// its frame 0: the face count and the six bounds for the panel and the
// boundary lines, the centre (in TerrainGrid) for the camera and its circle.
#pragma once
#include <cstdint>

extern int32_t FaceCount;
// TerrainBounds, in the model's units (nautical miles; Y is the height).
extern double TerrainMinX;
extern double TerrainMaxX;
extern double TerrainMinY;
extern double TerrainMaxY;
extern double TerrainMinZ;
extern double TerrainMaxZ;

// The start value of the maxima; the minima start at its negation.
constexpr double TerrainBoundStart = -99999999999.0;

// Sets FaceCount, the bounds (strict comparisons: a corner that is not a
// number changes nothing) and TerrainGrid's centre; with no faces the bounds
// keep their start values and the centre is (0, 0, 0). Returns 0.0.
double ComputeTerrainBounds(int32_t slot);
