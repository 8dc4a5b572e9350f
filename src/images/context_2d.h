// The 2D context (DuzaVEVazodure): the sprite table with the GL textures
// its records name, the font table, the text vertex buffer, the colour
// keys, the smoothing flag, the current font, the polygon batch being built
// and the off-screen render targets. The platform makes one at start-up
// (Context2D) and the commands work on it.
//  [X] tables and state, colour keys, smoothing, make and destroy
//  [ ] one context: the commands reach it through Context2D
#pragma once
#include "platform/grow_array.h"

#include <cstdint>

constexpr int32_t SpriteTableSize = 65537; // ids 0..65535 and one unused record
constexpr int32_t LastSpriteId = 65535;
constexpr int32_t LastUserSpriteId = 0xFFDF;
constexpr int32_t FontSpriteBase = 0xFFE0; // font slot n has its image in FontSpriteBase + n
constexpr int32_t FontSlotCount = 32;
constexpr int32_t GlyphsPerFont = 256;
constexpr int32_t RenderTargetCount = 32;
constexpr int32_t DefaultSpriteColorKey = 0x8000FF;
constexpr int32_t DefaultFontColorKey = 0;

// A sprite's texture record. Width 0 means free. The texture holds the image
// bottom row first: image row y lies in texture row Height - 1 - y, so the
// image's top edge is at v = VMax and its right edge at u = UMax.
struct SpriteRecord {
    int32_t TextureName = 0;
    int32_t MipTextureName = 0;
    float UMax = 0.0f;
    float VMax = 0.0f;
    int16_t TextureWidth = 0;
    int16_t TextureHeight = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    int16_t CellWidth = 0;
    int16_t CellHeight = 0;
};

struct GlyphRecord {
    uint8_t InkLeft = 0; // first inked column in the cell (not used to draw)
    uint8_t Advance = 0; // pen advance in proportional text
    float U0 = 0.0f;     // left and right edges of the glyph's strip
    float U1 = 0.0f;
};

// One row of the font table: the glyph records of font slot n.
struct FontSlot {
    GlyphRecord Glyphs[GlyphsPerFont];
};

// Position and texture coordinates, 20 bytes, as DrawVertexBuffer hands
// them to GL.
struct QuadVertex {
    float X, Y, Z, U, V;
};
static_assert(sizeof(QuadVertex) == 20);

struct BatchVertex {
    float X, Y, U, V;
    uint8_t Color[4];
};

struct RenderTarget {
    int32_t SpriteId = -1; // -1: not made
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Framebuffer = 0;
};

struct DuzaVEVazodure {
    SpriteRecord SpriteTable[SpriteTableSize];
    FontSlot FontTable[FontSlotCount];
    GrowArray<QuadVertex> TextVertices{128, 512};
    int32_t SpriteColorKey = DefaultSpriteColorKey;
    int32_t FontColorKey = DefaultFontColorKey;
    uint8_t SmoothingFlag = 0; // linear filtering of sprite draws when set
    int32_t CurrentFont = 0;   // font slot of the text and cell-size commands
    int32_t BoundSprite = -1;  // texture unit 0's sprite since BindSpriteTextures

    // The polygon batch between BeginPolygonBatch and FlushPolygonBatch.
    bool BatchOpen = false;
    int32_t BatchSprite = -1;
    int32_t BatchMode = 0;
    GrowArray<BatchVertex> BatchVertices{128, 512};
    GrowArray<int32_t> BatchSplits{16, 16}; // vertex counts where a primitive ends

    RenderTarget RenderTargets[RenderTargetCount];
    int32_t ActiveRenderTarget = -1;
};

// The platform's 2D context; null before CreateContext2D.
extern DuzaVEVazodure* Context2D;

// Makes the context (every record zero, keys at their defaults); false when
// it cannot be had. A context already made is kept.
bool CreateContext2D();
// Deletes its textures and render targets (when a GL context is current)
// and the context.
void DestroyContext2D();

// Both colour keys take the colour (-1 switches them off); 2D drawing turns
// the same colour transparent.
void SetTransparentColor(DuzaVEVazodure& context, int32_t colour);
void SetTransparentColorCommand(int32_t colour);

// Linear (non-zero) or nearest filtering of sprite quads, polygon batches
// and 3D textures, set at every draw.
void SetTextureSmoothing(DuzaVEVazodure& context, int32_t on);
void SetTextureSmoothing(int32_t on);

// True when id names a record of the table (0 to 65535).
inline bool IsSpriteId(int32_t id) {
    return id >= 0 && id <= LastSpriteId;
}

// True when n names a font slot (0 to 31).
inline bool IsFontSlot(int32_t n) {
    return n >= 0 && n < FontSlotCount;
}
