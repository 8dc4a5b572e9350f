// The textures of the following 3D object draws, named by sprite ids.
#pragma once
#include <cstdint>

// Sprite id for texture unit 0 and for unit 1 (-1: none); filtered by the
// 2D context's smoothing flag. A sprite without an image draws untextured;
// an id outside 0 to 65535 (other than -1) sets status 7 and changes
// nothing.
void BindObjectTextures(int32_t sprite0, int32_t sprite1);
