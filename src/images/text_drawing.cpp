// Text layout into the context's vertex buffer and its one strip draw.
// Within a quad the strip's two triangles are its first and last three
// vertices; the triangles joining two quads have no area, since the next
// quad's first two vertices lie on this quad's last two.
#include "images/text.h"

#include "images/sprites.h"

#include <GL/gl.h>
#include <cmath>
#include <cstring>

// Turns text into quads in the context's shared TextVertices and draws them with the font's sprite
// texture. Each successful layout overwrites the previous one, so a text must be drawn before the
// next is laid out. The bind comes before the draw because the draw looks at the bound sprite to
// decide on texture coordinates. Measuring reads the same font data but leaves the buffer alone.
bool LayOutBitmapText(DuzaVEVazodure& context, int32_t font, const char* text, float x, float y,
                      float z, int32_t proportional) {
    // A null text or a bad font number counts as length 0 and takes the same exit as an empty
    // text.
    const size_t length = text && IsFontSlot(font) ? std::strlen(text) : 0;
    const int64_t vertices = int64_t(length) * 4;
    GrowArray<QuadVertex>& out = context.TextVertices;
    if (length == 0 || vertices > INT32_MAX || !out.Reserve(vertices))
        return false;
    out.Count = int32_t(vertices);

    const SpriteRecord& image = context.SpriteTable[FontSpriteBase + font];
    const GlyphRecord* glyphs = context.FontTable[font].Glyphs;
    // An image taller than wide holds 16 rows, one glyph per byte value. Any other holds 8 rows of
    // 16, and the upper bytes repeat the lower ones: byte 200 shows glyph 72.
    const bool all256 = image.Width < image.Height;
    const int32_t lastRow = all256 ? 15 : 7;
    const float h = float(all256 ? image.Height >> 4 : image.Height >> 3);
    const float vStep = image.VMax * (all256 ? 0.0625f : 0.125f);
    const float cw = float(image.Width >> 4);
    const float uStep = image.UMax * 0.0625f;

    // Only the start is rounded up, so x = 10.2 starts at 11 and later quads follow by whole glyph
    // widths.
    float penX = std::ceil(x);
    const float top = std::ceil(y);
    QuadVertex* v = out.Items;
    for (size_t i = 0; i < length; ++i, v += 4) {
        const int32_t b = static_cast<uint8_t>(text[i]);
        const int32_t g = all256 ? b : b % 128;
        // Rows count from the top of the image but v grows from its bottom row. In a 16-row font
        // with VMax 1, byte 65 is in row 4, so vb = 11 x 0.0625 = 0.6875 and vt = 0.75.
        const float vb = float(lastRow - g / 16) * vStep, vt = vb + vStep;
        float w, u0, u1;
        if (proportional) {
            w = float(glyphs[g].Advance);
            u0 = glyphs[g].U0;
            u1 = glyphs[g].U1;
        } else {
            w = cw;
            u0 = float(g % 16) * uStep;
            u1 = u0 + uStep;
        }
        v[0] = {penX, top + h, z, u0, vb};
        v[1] = {penX, top, z, u0, vt};
        v[2] = {penX + w, top + h, z, u1, vb};
        v[3] = {penX + w, top, z, u1, vt};
        penX += w;
    }
    return true;
}

int32_t RenderBitmapText(DuzaVEVazodure& context, int32_t font, const char* text, float x, float y,
                         float z, int32_t proportional) {
    if (!LayOutBitmapText(context, font, text, x, y, z, proportional))
        return 0;
    BindSpriteTextures(context, FontSpriteBase + font, -1, 0);
    DrawVertexBuffer(context, GL_TRIANGLE_STRIP);
    return 0;
}

int32_t MeasureTextWidth(const DuzaVEVazodure& context, int32_t font, const char* text,
                         int32_t proportional) {
    if (!text || !IsFontSlot(font))
        return 0;
    int64_t width = 0;
    if (proportional) {
        const GlyphRecord* glyphs = context.FontTable[font].Glyphs;
        // Stops once the sum has passed INT32_MAX, because the return clamps it to that value
        // anyway.
        for (const char* p = text; *p && width <= INT32_MAX; ++p)
            width += glyphs[static_cast<uint8_t>(*p)].Advance;
    } else {
        width =
            int64_t(std::strlen(text)) * (context.SpriteTable[FontSpriteBase + font].Width >> 4);
    }
    return width > INT32_MAX ? INT32_MAX : int32_t(width);
}

int32_t RenderTextCommand(const EngineString& text, double x, double y, int32_t proportional) {
    if (Context2D)
        RenderBitmapText(*Context2D, Context2D->CurrentFont, text.c_str(), float(x), float(y), 0.0f,
                         proportional);
    return 0;
}

int32_t TextWidthCommand(const EngineString& text, int32_t proportional) {
    return Context2D
               ? MeasureTextWidth(*Context2D, Context2D->CurrentFont, text.c_str(), proportional)
               : 0;
}
