// Drawing with sprites: the unscaled sprite quad, binding sprite textures
// to the two texture units, the smoothing filters and the text vertex
// buffer.
#include "images/sprites.h"

#include "platform/draw_2d.h"
#include "platform/gl_entries.h"

#include <GL/gl.h>

namespace {
// The texture name to bind for id, 0 for none.
GLuint TextureOf(const DuzaVEVazodure& context, int32_t id, uint8_t useMip) {
    if (!IsSpriteId(id))
        return 0;
    const SpriteRecord& r = context.SpriteTable[id];
    // A sprite without a mipmapped copy, such as a font image, falls back to its plain texture
    // even when useMip is set.
    return GLuint(useMip && r.MipTextureName ? r.MipTextureName : r.TextureName);
}

void BindUnit(GLuint name) {
    if (name == 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    // Wrapping belongs to the texture object, so it can be set only after the bind.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}
} // namespace

void ApplySmoothingFilters(const DuzaVEVazodure& context) {
    // Acts on the texture bound to the active unit, so the caller binds first. Neither filter
    // reads smaller levels, so a mipmapped copy is then sampled from level 0 only.
    const GLint filter = context.SmoothingFlag ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void DrawSpriteQuad(DuzaVEVazodure& context, int32_t id, float x, float y) {
    if (!HasGlContext() || !IsSpriteId(id))
        return;
    const SpriteRecord& r = context.SpriteTable[id];
    if (r.Width <= 0 || r.Height <= 0 || r.TextureName == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(r.TextureName));
    ApplySmoothingFilters(context);
    WhiteDrawingColor();
    const float w = float(r.Width), h = float(r.Height);
    glBegin(GL_QUADS);
    // The texture holds the bottom image row first, so VMax goes with the top edge y and 0 with y
    // + h. A 100 x 50 sprite in a 128 x 64 texture has UMax = VMax = 0.78125, which keeps the
    // padding out of the quad.
    glTexCoord2f(r.UMax, r.VMax);
    glVertex2f(x + w, y);
    glTexCoord2f(0.0f, r.VMax);
    glVertex2f(x, y);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y + h);
    glTexCoord2f(r.UMax, 0.0f);
    glVertex2f(x + w, y + h);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void DrawSpriteImage(int32_t id, double x, double y) {
    if (Context2D)
        DrawSpriteQuad(*Context2D, id, float(x), float(y));
}

void BindSpriteTextures(DuzaVEVazodure& context, int32_t id0, int32_t id1, uint8_t useMip) {
    // Recorded even without a GL context. DrawVertexBuffer reads it to decide whether to send
    // texture coordinates.
    context.BoundSprite = id0 >= 0 ? id0 : -1;
    if (!HasGlContext())
        return;
    // Unit 1 is handled first so that unit 0 is the active one on return, where later binds and
    // filter calls expect it.
    if (GlEntries.ActiveTexture) {
        GlEntries.ActiveTexture(GL_TEXTURE1);
        BindUnit(id1 >= 0 ? TextureOf(context, id1, useMip) : 0);
        GlEntries.ActiveTexture(GL_TEXTURE0);
    }
    BindUnit(TextureOf(context, id0, useMip));
}

void DrawVertexBuffer(DuzaVEVazodure& context, uint32_t mode) {
    const GrowArray<QuadVertex>& v = context.TextVertices;
    if (v.Count == 0 || !v.Items || !HasGlContext())
        return;
    const bool textured = context.BoundSprite >= 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    // GL reads straight from TextVertices during glDrawArrays, so the buffer must not grow or move
    // between here and that call.
    glVertexPointer(3, GL_FLOAT, sizeof(QuadVertex), &v.Items[0].X);
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(QuadVertex), &v.Items[0].U);
    }
    glDrawArrays(GLenum(mode), 0, v.Count);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
