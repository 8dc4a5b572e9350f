// The upload every image takes on its way to the graphics card: a padded
// power-of-two texture (at least 16 x 16) holding the image bottom row
// first, repeat wrapping, nearest or linear filtering, and on request a
// mipmapped copy built level by level in the padded block.
#pragma once
#include "images/rgba_image.h"

#include <cstdint>

// The texture side for an image side: 8 doubled at least once and until it
// is not below n (16, 32, 64, ...). n at most 1 << 30.
int32_t TextureSideFor(int32_t n);

// Copies the region (x0, y0, width, height) of image (width or height 0:
// up to the image's right or bottom edge) into a texture of the next
// power-of-two size, at most GL_MAX_TEXTURE_SIZE, region row r in texture
// row height - 1 - r; pixels outside the image stay (0, 0, 0, 0). A name
// in *nameSlot is deleted and bound again (the name stays); otherwise a new
// one is made. With mipNameSlot, a mipmapped copy goes into a new name
// there. False for an empty region, with no GL context, and when the
// padded block cannot be had or its size does not fit an int32.
bool UploadTexture(const RgbaImage& image, int32_t x0, int32_t y0, int32_t width, int32_t height,
                   int32_t* nameSlot, int32_t* mipNameSlot, uint8_t normalMap, uint8_t nearest);

// Deletes a texture name (0 is ignored) through the GL entry table.
void DeleteTextureName(int32_t name);
