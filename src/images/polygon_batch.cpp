// Polygon batches in immediate-mode GL, textured with a sprite or not.
#include "images/polygon_batch.h"

#include "images/sprites.h"
#include "platform/draw_2d.h"
#include "platform/gl_entries.h"

#include <GL/gl.h>

namespace {
// The sprite's record when it has an image to texture with, else null.
const SpriteRecord* TexturedRecord(const DuzaVEVazodure& context, int32_t id) {
    // Checked before the lookup, since the id indexes SpriteTable directly.
    if (!IsSpriteId(id))
        return nullptr;
    const SpriteRecord& r = context.SpriteTable[id];
    // The texture sides are divisors in AddBatchVertex, so a record with a zero side must not get
    // through.
    if (r.Width <= 0 || r.TextureName == 0 || r.TextureWidth <= 0 || r.TextureHeight <= 0)
        return nullptr;
    return &r;
}

// Any mode other than fan or triangles becomes a strip; BeginPolygonBatch has already kept modes
// outside 0 to 2 from opening a batch.
GLenum PrimitiveOf(int32_t mode) {
    return mode == BatchModeFan         ? GL_TRIANGLE_FAN
           : mode == BatchModeTriangles ? GL_TRIANGLES
                                        : GL_TRIANGLE_STRIP;
}

// Draws the vertices from begin up to but not including end as one GL primitive. An empty range is
// normal: it occurs when the last split lies at the end of the list.
void DrawPrimitive(const DuzaVEVazodure& context, int32_t begin, int32_t end, bool textured) {
    if (end <= begin)
        return;
    glBegin(PrimitiveOf(context.BatchMode));
    for (int32_t i = begin; i < end; ++i) {
        const BatchVertex& v = context.BatchVertices[i];
        glColor4ubv(v.Color);
        if (textured)
            glTexCoord2f(v.U, v.V);
        glVertex2f(v.X, v.Y);
    }
    glEnd();
}
} // namespace

void BeginPolygonBatch(DuzaVEVazodure& context, int32_t spriteId, int32_t mode) {
    context.BatchVertices.Empty();
    context.BatchSplits.Empty();
    context.BatchSprite = spriteId;
    context.BatchMode = mode;
    // With an unknown mode the batch stays closed, and adding, splitting and flushing then draw
    // and store nothing.
    context.BatchOpen = mode >= BatchModeFan && mode <= BatchModeStrip;
}

void AddBatchVertex(DuzaVEVazodure& context, double x, double y, double u, double v,
                    int32_t colour) {
    if (!context.BatchOpen)
        return;
    BatchVertex vertex{float(x), float(y), 0.0f, 0.0f, {}};
    // The texture coordinates are worked out here, not at the flush, so the sprite needs its image
    // and final size before its vertices are added. Without an image they stay 0.
    if (const SpriteRecord* r = TexturedRecord(context, context.BatchSprite)) {
        vertex.U = float(u / r->TextureWidth);
        // Texture row 0 holds the image's bottom row, hence the flip: with Height 48 and
        // TextureHeight 64, v = 0 gives 0.75, v = 12 gives 0.5625 and v = 48 gives 0.
        vertex.V = float((r->Height - v) / r->TextureHeight);
    }
    vertex.Color[0] = uint8_t(colour & 0xFF);
    vertex.Color[1] = uint8_t((colour >> 8) & 0xFF);
    vertex.Color[2] = uint8_t((colour >> 16) & 0xFF);
    // The whole 32-bit colour is compared, so bits 24 to 31 count here although they are not
    // stored in the vertex.
    vertex.Color[3] = colour == context.SpriteColorKey ? 0 : 255;
    // A growth that fails leaves the vertex list empty: the splits counted
    // in it go with it, so that none points past the vertices that follow.
    if (!context.BatchVertices.Append(vertex))
        context.BatchSplits.Empty();
}

void SplitPolygonBatch(DuzaVEVazodure& context) {
    if (!context.BatchOpen)
        return;
    int32_t count = context.BatchVertices.Count;
    int32_t last =
        context.BatchSplits.Count ? context.BatchSplits[context.BatchSplits.Count - 1] : 0;
    // A split before the first vertex, or a second one at the same place, would only make an empty
    // primitive and is not recorded.
    if (count > last)
        context.BatchSplits.Append(count);
}

void FlushPolygonBatch(DuzaVEVazodure& context) {
    if (context.BatchOpen && HasGlContext() && context.BatchVertices.Count > 0) {
        const SpriteRecord* r = TexturedRecord(context, context.BatchSprite);
        if (r) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, GLuint(r->TextureName));
            ApplySmoothingFilters(context);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        int32_t begin = 0;
        // Each split is the index of the first vertex of the next primitive: 7 vertices with a
        // split at 4 draw 0 to 3, then 4 to 6 after the loop.
        for (int32_t split : context.BatchSplits) {
            DrawPrimitive(context, begin, split, r != nullptr);
            begin = split;
        }
        DrawPrimitive(context, begin, context.BatchVertices.Count, r != nullptr);
        glDisable(GL_TEXTURE_2D);
        WhiteDrawingColor();
    }
    // Emptied and closed even when nothing could be drawn, so the next batch needs its own
    // BeginPolygonBatch.
    context.BatchVertices.Empty();
    context.BatchSplits.Empty();
    context.BatchOpen = false;
}

void BeginPolygonBatch(int32_t spriteId, int32_t mode) {
    if (Context2D)
        BeginPolygonBatch(*Context2D, spriteId, mode);
}
void AddBatchVertex(double x, double y, double u, double v, int32_t colour) {
    if (Context2D)
        AddBatchVertex(*Context2D, x, y, u, v, colour);
}
void SplitPolygonBatch() {
    if (Context2D)
        SplitPolygonBatch(*Context2D);
}
void FlushPolygonBatch() {
    if (Context2D)
        FlushPolygonBatch(*Context2D);
}
