// Sprites: making a sprite's textures and record from an image, an image
// file or a named image, freeing a record, handing out free ids, and
// drawing with sprites (the unscaled quad, texture binding, the text
// vertex buffer).
#pragma once
#include "images/context_2d.h"
#include "images/rgba_image.h"
#include "platform/engine_string.h"

#include <cstdint>

// Deletes the record's textures (both texture units unbound first) and puts
// it into the freed state: names 0, texture sizes -1, sizes 0, UMax = VMax
// = 1; the cell sizes stay. A render target drawing into the sprite is
// dropped with it. Ids outside 0 to 65535 are ignored.
void FreeSpriteSlot(DuzaVEVazodure& context, int32_t id);

// The highest id from LastUserSpriteId down to 0 whose record is free, or -1.
int32_t FindFreeSpriteId(const DuzaVEVazodure& context);
int32_t NextFreeSpriteId();

// Makes sprite id from the whole image: font images (ids above
// LastUserSpriteId) nearest-filtered without a mipmapped copy, other
// sprites linear with one. False, the id free, for an image without pixels
// (or wider or higher than MaxImageSide, beyond what a record holds) and
// when the upload fails.
bool StoreSpriteTexture(DuzaVEVazodure& context, int32_t id, const RgbaImage& image,
                        uint8_t normalMap);

// Decodes the file with the first decoder that takes it (BMP, PNG, JPEG),
// bleeds an image without alpha of its own and stores it as sprite id.
// False, the id free, for no name or when no decoder takes the file.
bool SpriteFromImageFile(DuzaVEVazodure& context, int32_t id, const char* fileName, int32_t key,
                         uint8_t normalMap);

// Loads the named image (resolved through the media resolver: a file on
// disk, else the media pack's entry) into sprite id with the sprite colour
// key. Status 0 on success and for an empty name (the id then stays free);
// 3 when the name is found nowhere or no decoder takes it (the id stays
// free); 7 for an id outside 0 to 65535 (nothing changes).
void SpriteFromImageCommand(const EngineString& name, int32_t id);

// Draws the sprite unscaled with its top-left corner at (x, y), filtered by
// the smoothing flag.
void DrawSpriteQuad(DuzaVEVazodure& context, int32_t id, float x, float y);
void DrawSpriteImage(int32_t id, double x, double y);

// Binds id0's texture (its mipmapped copy when useMip is set and it has
// one) to texture unit 0 with 2D texturing on and repeat wrapping, and
// id1's to unit 1 (-1: unit off). Filters are not touched. An id without a
// texture switches its unit's texturing off.
void BindSpriteTextures(DuzaVEVazodure& context, int32_t id0, int32_t id1, uint8_t useMip);

// Sets both filters of the texture bound to unit 0 from the smoothing flag,
// as every sprite, batch and 3D texture draw does.
void ApplySmoothingFilters(const DuzaVEVazodure& context);

// Draws the TextVertices as one primitive of the mode (a GL primitive,
// e.g. GL_TRIANGLE_STRIP), with texture coordinates when a sprite is bound.
// Nothing for no vertices. Sets no colour, blending or matrix.
void DrawVertexBuffer(DuzaVEVazodure& context, uint32_t mode);
