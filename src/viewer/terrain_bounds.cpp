// ComputeTerrainBounds over the face queries of the object store.
#include "viewer/terrain_bounds.h"

#include "objects/face_queries.h"
#include "viewer/elevation_grid.h"

// Walks the corners of every face once, widening six global bounds, then stores their midpoints in
// TerrainGrid. The results stay in globals, so they describe the slot of the latest call.
int32_t FaceCount = 0;
double TerrainMinX = 0.0;
double TerrainMaxX = 0.0;
double TerrainMinY = 0.0;
double TerrainMaxY = 0.0;
double TerrainMinZ = 0.0;
double TerrainMaxZ = 0.0;

namespace {
// Two separate tests, since the first corner has to replace both inverted start values.
void Widen(double v, double& low, double& high) {
    if (v > high)
        high = v;
    if (v < low)
        low = v;
}
} // namespace

double ComputeTerrainBounds(int32_t slot) {
    TerrainMaxX = TerrainMaxY = TerrainMaxZ = TerrainBoundStart;
    TerrainMinX = TerrainMinY = TerrainMinZ = -TerrainBoundStart;
    FaceCount = CountObjectFaces(slot);
    RealArray corners;
    // In 64 bits FaceCount - 1 cannot overflow; a count of 0 or less makes no pass.
    for (int64_t i = 0; i <= int64_t(FaceCount) - 1; ++i) {
        GetObjectFace(slot, 0, int32_t(i), corners);
        for (int32_t j = 0; j < 3; ++j) {
            double x = GetDimElement(corners, j, 0);
            double y = GetDimElement(corners, j, 1);
            double z = GetDimElement(corners, j, 2);
            Widen(x, TerrainMinX, TerrainMaxX);
            Widen(y, TerrainMinY, TerrainMaxY);
            Widen(z, TerrainMinZ, TerrainMaxZ);
        }
    }
    // Midpoint of each axis: bounds of -2 and 6 give 2.
    TerrainGrid.CenterZ = (TerrainMinZ + TerrainMaxZ) * 0.5;
    TerrainGrid.CenterX = (TerrainMinX + TerrainMaxX) * 0.5;
    TerrainGrid.CenterY = (TerrainMinY + TerrainMaxY) * 0.5;
    ReleaseDimStorage(corners);
    return 0.0;
}
