// The platform's 2D context: making and destroying it, the colour keys and
// the smoothing flag.
#include "images/context_2d.h"

#include "images/render_targets.h"
#include "images/sprites.h"
#include "platform/draw_2d.h"

#include <new>

// Holds the one context the command forms act on; they do nothing while it is null. Creation and
// key changes also copy its sprite key into DrawingColorKey, so that 2D drawing agrees with it.
DuzaVEVazodure* Context2D = nullptr;

bool CreateContext2D() {
    if (!Context2D)
        Context2D = new (std::nothrow) DuzaVEVazodure;
    // Runs for an existing context too, so a repeated call copies the key again.
    if (Context2D)
        DrawingColorKey = Context2D->SpriteColorKey;
    return Context2D != nullptr;
}

void DestroyContext2D() {
    if (!Context2D)
        return;
    // Targets and textures are released through the context's own records, so the delete must come
    // last.
    DropRenderTargets(*Context2D);
    for (int32_t id = 0; id <= LastSpriteId; ++id) {
        const SpriteRecord& r = Context2D->SpriteTable[id];
        if (r.TextureName || r.MipTextureName)
            FreeSpriteSlot(*Context2D, id);
    }
    delete Context2D;
    Context2D = nullptr;
}

void SetTransparentColor(DuzaVEVazodure& context, int32_t colour) {
    context.SpriteColorKey = colour;
    context.FontColorKey = colour;
    if (&context == Context2D)
        DrawingColorKey = colour;
}

void SetTransparentColorCommand(int32_t colour) {
    if (Context2D)
        SetTransparentColor(*Context2D, colour);
}

void SetTextureSmoothing(DuzaVEVazodure& context, int32_t on) {
    // Reduced to 0 or 1 because the flag is one byte: 256 stored directly would become 0.
    context.SmoothingFlag = on != 0 ? 1 : 0;
}

void SetTextureSmoothing(int32_t on) {
    if (Context2D)
        SetTextureSmoothing(*Context2D, on);
}
