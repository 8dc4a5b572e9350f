// Text in bitmap fonts: one textured quad per byte, fixed pitch (every
// glyph one cell of a 16-column grid) or proportional (each glyph its
// measured advance and strip), all quads of a text in one triangle strip
// drawn with one bind and one draw call; and the width a text takes.
#pragma once
#include "images/context_2d.h"
#include "platform/engine_string.h"

#include <cstdint>

// Lays the text out into the context's TextVertices, its first quad's
// top-left corner at (ceil x, ceil y): 4 vertices per byte up to the NUL.
// False (nothing laid out) for an empty text or when the vertex buffer
// cannot grow to hold it.
bool LayOutBitmapText(DuzaVEVazodure& context, int32_t font, const char* text, float x, float y,
                      float z, int32_t proportional);

// Lays the text out and draws it in font (0 to 31) in the current 2D
// state; an empty text binds and draws nothing. Returns 0.
int32_t RenderBitmapText(DuzaVEVazodure& context, int32_t font, const char* text, float x, float y,
                         float z, int32_t proportional);

// Proportional: the sum of the records' advances, each byte its own record
// (bytes 128 to 255 too); fixed pitch: bytes x cell width.
int32_t MeasureTextWidth(const DuzaVEVazodure& context, int32_t font, const char* text,
                         int32_t proportional);

// The same in the current font at z = 0; the status does not change.
int32_t RenderTextCommand(const EngineString& text, double x, double y, int32_t proportional);
int32_t TextWidthCommand(const EngineString& text, int32_t proportional);
