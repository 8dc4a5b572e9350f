// The sprite table's records: freeing, free ids, making a sprite from an
// image, an image file or a name resolved through the media resolver.
#include "images/sprites.h"

#include "images/image_decoders.h"
#include "images/render_targets.h"
#include "images/texture_upload.h"
#include "packs/media_pack.h"
#include "platform/gl_entries.h"
#include "platform/run_status.h"

#include <GL/gl.h>

// Fills and empties the records of the sprite table. Each way of making a sprite frees the record
// first, so a failure leaves the id free rather than showing the old picture. A named image is
// resolved to a file, decoded, bled if it has no alpha of its own, uploaded and only then given
// its sizes. Width 0 marks a free record for the search, and only the command form reports through
// the run status.
void FreeSpriteSlot(DuzaVEVazodure& context, int32_t id) {
    if (!IsSpriteId(id))
        return;
    SpriteRecord& record = context.SpriteTable[id];
    // Targets go first, while the texture they draw into still exists.
    DropRenderTargetsOf(context, id);
    if (HasGlContext()) {
        if (GlEntries.ActiveTexture) {
            GlEntries.ActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, 0);
            GlEntries.ActiveTexture(GL_TEXTURE0);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    DeleteTextureName(record.TextureName);
    DeleteTextureName(record.MipTextureName);
    record.TextureName = record.MipTextureName = 0;
    record.TextureWidth = record.TextureHeight = -1;
    record.Width = record.Height = 0;
    record.UMax = record.VMax = 1.0f;
}

int32_t FindFreeSpriteId(const DuzaVEVazodure& context) {
    for (int32_t id = LastUserSpriteId; id >= 0; --id)
        if (context.SpriteTable[id].Width == 0)
            return id;
    return -1;
}

int32_t NextFreeSpriteId() {
    return Context2D ? FindFreeSpriteId(*Context2D) : -1;
}

bool StoreSpriteTexture(DuzaVEVazodure& context, int32_t id, const RgbaImage& image,
                        uint8_t normalMap) {
    // An id outside the table is ignored by this call, so it may come before the check below.
    FreeSpriteSlot(context, id);
    // Sizes and texture sizes must fit the record's int16 fields.
    if (!IsSpriteId(id) || image.Width <= 0 || image.Height <= 0 || image.Width > MaxImageSide ||
        image.Height > MaxImageSide)
        return false;
    SpriteRecord& record = context.SpriteTable[id];
    const int32_t tw = TextureSideFor(image.Width), th = TextureSideFor(image.Height);
    bool ok = id > LastUserSpriteId
                  ? UploadTexture(image, 0, 0, 0, 0, &record.TextureName, nullptr, 0, 1)
                  : UploadTexture(image, 0, 0, 0, 0, &record.TextureName, &record.MipTextureName,
                                  normalMap, 0);
    record.TextureWidth = int16_t(tw);
    record.TextureHeight = int16_t(th);
    record.Width = int16_t(image.Width);
    record.Height = int16_t(image.Height);
    // A 300 x 200 image sits in a 512 x 256 texture, giving UMax 0.5859375 and VMax 0.78125.
    record.UMax = float(record.Width) / float(record.TextureWidth);
    record.VMax = float(record.Height) / float(record.TextureHeight);
    // The record was filled in whatever the upload returned, so freeing it is what undoes the
    // sizes and any texture name already made.
    if (!ok) {
        FreeSpriteSlot(context, id);
        return false;
    }
    return true;
}

bool SpriteFromImageFile(DuzaVEVazodure& context, int32_t id, const char* fileName, int32_t key,
                         uint8_t normalMap) {
    FreeSpriteSlot(context, id);
    if (!fileName || !*fileName)
        return false;
    RgbaImage image;
    // The chain stops at the first decoder that succeeds. The colour key reaches the BMP and PNG
    // decoders only.
    if (!ReadBmpImage(image, fileName, key) && !ReadPngImage(image, fileName, key) &&
        !ReadJpegImage(image, fileName)) {
        ReleaseRgbaImage(image);
        return false;
    }
    // Has to come before the upload, since the texture and its mipmapped copy are both built from
    // these pixels.
    if (image.HasOwnAlpha == 0)
        BleedTransparentPixels(image);
    bool ok = StoreSpriteTexture(context, id, image, normalMap);
    ReleaseRgbaImage(image);
    return ok;
}

void SpriteFromImageCommand(const EngineString& name, int32_t id) {
    RunStatus.ErrorCode = StatusSuccess;
    if (!IsSpriteId(id)) {
        SetRunTimeError(StatusOutOfMemory);
        return;
    }
    if (!Context2D) {
        SetRunTimeError(StatusNoSuchFile);
        return;
    }
    // Freed before the name is looked at, so an empty name serves to unload a sprite.
    FreeSpriteSlot(*Context2D, id);
    if (name.Length == 0)
        return;
    char resolved[PackNameCapacity];
    // The resolved name is read only when the resolver returned 1; otherwise the second test is
    // skipped.
    if (ResolveMediaFile(MediaResolver, name.c_str(), resolved, 1) != 1 ||
        !SpriteFromImageFile(*Context2D, id, resolved, Context2D->SpriteColorKey, 0))
        SetRunTimeError(StatusNoSuchFile);
}
