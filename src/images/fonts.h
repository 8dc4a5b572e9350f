// Bitmap fonts: 32 font slots, each a row of 256 glyph records in the font
// table and a font image in sprite FontSpriteBase + n. A font image holds
// 128 glyphs (8 rows of 16 cells, when it is at least as wide as high) or
// 256 (16 rows); each glyph is measured by its ink (alpha not 0) into a
// proportional advance and a strip of the texture. The built-in font
// stands in for any font image that cannot be had.
#pragma once
#include "images/context_2d.h"
#include "images/rgba_image.h"
#include "platform/engine_string.h"

#include <cstdint>

constexpr int32_t BuiltinFontWidth = 128;
constexpr int32_t BuiltinFontHeight = 64;

// 5 x 6 bitmaps of codes 32 to 127: bit r x 5 + c is column c of row r.
extern const uint32_t BuiltinGlyphBits[96];

// Measures the glyphs of a decoded font image into row. False, row
// untouched, when the cells are wider than an advance holds (images of
// 4096 pixels or more across).
bool MeasureFontGlyphs(const RgbaImage& image, FontSlot& row);

// Decodes the font image (BMP, then PNG, with the font colour key),
// measures it into row n and stores it as the slot's sprite. Decoding (or
// measuring) fails: the sprite is freed, the row stays, false. The store
// fails: the row keeps the new records, the sprite is free, false.
bool BuildFontFromImage(DuzaVEVazodure& context, int32_t n, const char* fileName);

// Draws the built-in font's 128 x 64 image: white glyphs with a dark
// outline, codes 32 to 127 in cell rows 2 to 7. False, image empty, when
// its block cannot be had.
bool RasterizeBuiltinFont(RgbaImage& image);

// Puts the built-in font into slot n: its image into the slot's sprite
// (the texture name kept when there is one) and all 256 records with a
// fixed advance of 8. False when its image cannot be made.
bool InstallBuiltinFont(DuzaVEVazodure& context, int32_t n);

// Cell width and height of slot n's image (0, 0 without one).
void GetFontCellSize(const DuzaVEVazodure& context, int32_t n, int32_t& width, int32_t& height);

// Loads a font image into slot n and makes n the current font; a name
// found nowhere or an image that cannot be used leaves the built-in font
// in the slot and status 3. An empty name frees the slot's image and
// changes nothing else. A slot outside 0 to 31: status 7, nothing changes.
void FontFromImageCommand(const EngineString& name, int32_t n);
// CurrentFont = n for n in 0 to 31; otherwise status 7.
void SelectFontCommand(int32_t n);
void FontCellSizeCommand(int32_t& width, int32_t& height);
void FontCellSizeRealCommand(double& width, double& height);

// The platform's start-up fonts on its context: the built-in font in slot
// 0, then the first of "Media/smalfont.png", "Media/smalfont.bmp",
// "smalfont.png" and "smalfont.bmp" that resolves, loaded into slot 0;
// slot 0 selected.
void InstallStartupFonts();
