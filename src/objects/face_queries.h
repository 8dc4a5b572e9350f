// Read-only queries over the object table: an object's face count (frame 0)
// and the three corners of one face, with position, texture coordinates,
// colour and normal of each corner, as a 3 x 9 array of reals.
#pragma once

#include "platform/dim_array.h"

#include <cstdint>

// The number of faces of frame 0 over the slot's surfaces; 0 for a slot
// outside the table or one without faces.
int32_t CountObjectFaces(int32_t slot);

// Dimensions corners 3 x 9 (all zero), then fills [j][0..8] with corner j of
// face number face of frame number frame: x, y, z, u, v, the colour as an
// unsigned integer, nx, ny, nz. Leaves it all zero when there is no such face.
void GetObjectFace(int32_t slot, int32_t frame, int32_t face, RealArray& corners);
