// BindObjectTextures: sprite records to the 3D pass's texture names.
#include "viewer/object_textures.h"

#include "images/context_2d.h"
#include "platform/run_status.h"
#include "platform/scene3d.h"

namespace {
// The GL texture of the sprite (0 for none); false for an id outside the
// table.
bool TextureOf(int32_t sprite, uint32_t& texture) {
    texture = 0;
    if (sprite == -1)
        return true;
    if (!IsSpriteId(sprite))
        return false;
    if (Context2D)
        texture = static_cast<uint32_t>(Context2D->SpriteTable[sprite].TextureName);
    return true;
}
} // namespace

void BindObjectTextures(int32_t sprite0, int32_t sprite1) {
    uint32_t texture0, texture1;
    if (!TextureOf(sprite0, texture0) || !TextureOf(sprite1, texture1)) {
        SetRunTimeError(StatusOutOfMemory);
        return;
    }
    bool smooth = Context2D && Context2D->SmoothingFlag != 0;
    SetObjectTextures(texture0, smooth, texture1, smooth, smooth);
}
