// Render targets over framebuffer objects. The target's texture is the
// sprite's own, so drawing into it needs no copy; the 2D state while it is
// selected maps target row y to framebuffer row Height - 1 - y, which is
// texture row Height - 1 - y: image row y.
#include "images/render_targets.h"

#include "images/images_log.h"
#include "images/sprites.h"
#include "images/texture_upload.h"
#include "platform/draw_2d.h"
#include "platform/error_log.h"
#include "platform/gl_entries.h"
#include "platform/run_status.h"

#include <GL/gl.h>

namespace {
constexpr uint32_t GlFramebuffer = 0x8D40;      // GL_FRAMEBUFFER
constexpr uint32_t GlColorAttachment0 = 0x8CE0; // GL_COLOR_ATTACHMENT0
constexpr uint32_t GlFramebufferComplete = 0x8CD5;

bool IsTargetNumber(int32_t target) {
    return target >= 0 && target < RenderTargetCount;
}

// Deletes the target's framebuffer, if it has one, and resets its record. The sprite and its
// texture are left alone. Dropping the active target also leaves no target active, so that
// ActiveRenderTarget never points at a reset record.
void Drop(DuzaVEVazodure& context, int32_t target) {
    RenderTarget& t = context.RenderTargets[target];
    if (t.Framebuffer && GlEntries.DeleteFramebuffers) {
        if (context.ActiveRenderTarget == target && GlEntries.BindFramebuffer)
            GlEntries.BindFramebuffer(GlFramebuffer, 0);
        GlEntries.DeleteFramebuffers(1, &t.Framebuffer);
    }
    if (context.ActiveRenderTarget == target)
        context.ActiveRenderTarget = -1;
    t = RenderTarget{};
}

// Binds the framebuffer that 2D drawing should go to now.
void BindCurrentFramebuffer(const DuzaVEVazodure& context) {
    // Framebuffer 0 is the window's own. BindFramebuffer is called without a null test, so callers
    // check HasFramebufferObjects first.
    int32_t active = context.ActiveRenderTarget;
    GlEntries.BindFramebuffer(GlFramebuffer,
                              active >= 0 ? context.RenderTargets[active].Framebuffer : 0);
}
} // namespace

bool MakeRenderTargetSprite(DuzaVEVazodure& context, int32_t id, int32_t width, int32_t height) {
    // The slot is freed before the size is checked, so a refused size still costs the sprite its
    // old image.
    FreeSpriteSlot(context, id);
    if (!IsSpriteId(id) || width <= 0 || height <= 0 || width > MaxImageSide ||
        height > MaxImageSide)
        return false;
    const int32_t tw = TextureSideFor(width), th = TextureSideFor(height);
    RgbaImage zeroed;
    SpriteRecord& r = context.SpriteTable[id];
    if (!ResizeRgbaImage(zeroed, tw, th) ||
        !UploadTexture(zeroed, 0, 0, 0, 0, &r.TextureName, nullptr, 0, 0)) {
        FreeSpriteSlot(context, id);
        return false;
    }
    // The size fields are filled in only once the texture exists. The texture may be larger than
    // the image, and UMax and VMax give the part in use: a width of 100 in a texture 128 wide
    // gives 0.78125.
    r.TextureWidth = int16_t(tw);
    r.TextureHeight = int16_t(th);
    r.Width = int16_t(width);
    r.Height = int16_t(height);
    r.UMax = float(width) / float(tw);
    r.VMax = float(height) / float(th);
    return true;
}

bool CreateRenderTarget(DuzaVEVazodure& context, int32_t target, int32_t spriteId, int32_t width,
                        int32_t height) {
    if (!IsTargetNumber(target) || !IsSpriteId(spriteId)) {
        SetRunTimeError(StatusOutOfMemory);
        return false;
    }
    // Bad numbers were refused above with the old target intact; from here on it is gone, even if
    // a later step fails.
    Drop(context, target);
    if (!MakeRenderTargetSprite(context, spriteId, width, height))
        return false;
    // The sprite just made stays in its slot even though no target can be built on it.
    if (!HasFramebufferObjects()) {
        // Shared by all calls, so the line is logged once per run however many targets are asked
        // for.
        static bool logged = false;
        if (!logged)
            AppendErrorLog(LogNoFramebufferObjects);
        logged = true;
        return false;
    }
    RenderTarget& t = context.RenderTargets[target];
    GlEntries.GenFramebuffers(1, &t.Framebuffer);
    GlEntries.BindFramebuffer(GlFramebuffer, t.Framebuffer);
    GlEntries.FramebufferTexture2D(GlFramebuffer, GlColorAttachment0, GL_TEXTURE_2D,
                                   uint32_t(context.SpriteTable[spriteId].TextureName), 0);
    const bool complete = GlEntries.CheckFramebufferStatus(GlFramebuffer) == GlFramebufferComplete;
    // The new framebuffer was bound only to set it up. Drawing goes back to the target that was
    // active, or to the window if the active one was the target being replaced, since Drop cleared
    // it.
    BindCurrentFramebuffer(context);
    // The framebuffer name is already in the record, so Drop can delete it; the sprite remains.
    if (!complete) {
        Drop(context, target);
        return false;
    }
    // Recorded only for a complete framebuffer, because SelectRenderTarget takes a SpriteId of 0
    // or more to mean the target can be drawn to.
    t.SpriteId = spriteId;
    t.Width = width;
    t.Height = height;
    return true;
}

bool SelectRenderTarget(DuzaVEVazodure& context, int32_t target) {
    if (target == -1) {
        // Selecting -1 with no target active changes nothing and still succeeds.
        if (context.ActiveRenderTarget >= 0) {
            context.ActiveRenderTarget = -1;
            BeginDrawing2D();
        }
        return true;
    }
    if (!IsTargetNumber(target)) {
        SetRunTimeError(StatusOutOfMemory);
        return false;
    }
    const RenderTarget& t = context.RenderTargets[target];
    // Returns before ActiveRenderTarget is touched, so a refused selection leaves the former
    // target in place.
    if (t.SpriteId < 0 || !HasFramebufferObjects())
        return false;
    context.ActiveRenderTarget = target;
    BindCurrentFramebuffer(context);
    // The target's own size is passed, not the sides of its texture, which may be larger.
    ApplyDrawing2DState(t.Width, t.Height, t.Width, t.Height);
    return true;
}

// Goes through every target and does not stop at the first match.
void DropRenderTargetsOf(DuzaVEVazodure& context, int32_t spriteId) {
    for (int32_t i = 0; i < RenderTargetCount; ++i)
        if (context.RenderTargets[i].SpriteId == spriteId)
            Drop(context, i);
}

// Entries without a framebuffer are simply reset, so this may be called at any time, also twice.
void DropRenderTargets(DuzaVEVazodure& context) {
    for (int32_t i = 0; i < RenderTargetCount; ++i)
        Drop(context, i);
}

// Without a platform context the command forms return false and set no run-time error.
bool CreateRenderTarget(int32_t target, int32_t spriteId, int32_t width, int32_t height) {
    return Context2D && CreateRenderTarget(*Context2D, target, spriteId, width, height);
}

bool SelectRenderTarget(int32_t target) {
    return Context2D && SelectRenderTarget(*Context2D, target);
}
