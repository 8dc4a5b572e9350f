// The built-in font: 96 glyph bitmaps of 5 x 6 pixels drawn into a 128 x 64
// image of 8 x 8 cells, white with a one-pixel dark outline, and installed
// into a font slot with a fixed advance of 8.
#include "images/fonts.h"

#include "images/texture_upload.h"

// clang-format off
const uint32_t BuiltinGlyphBits[96] = {
    0x00000000, 0x08021080, 0x00002940, 0x15F57D40, 0x08E619C4, 0x14222140, 0x0ED114E0, 0x00001080,
    0x08210880, 0x04421040, 0x09575480, 0x08471080, 0x04400000, 0x00070000, 0x08000000, 0x04222100,
    0x00E5294E, 0x004210C4, 0x00E1390E, 0x00E4390E, 0x0084394A, 0x00E4384E, 0x00E5384E, 0x0042210E,
    0x00E5394E, 0x00E4394E, 0x00020080, 0x00220080, 0x00820888, 0x000701C0, 0x00222082, 0x0040310E,
    0x00E0B526, 0x00A5394E, 0x00E5194E, 0x00E5094E, 0x00E52946, 0x00E1384E, 0x0021384E, 0x00E5284E,
    0x00A5394A, 0x00E2108E, 0x00E5210C, 0x00A5194A, 0x00E10842, 0x015AD6BF, 0x00A5294E, 0x00E5294E,
    0x0021394E, 0x00F294A7, 0x00A5194E, 0x00E4384E, 0x0042108E, 0x00E5294A, 0x0045294A, 0x01FAD6B5,
    0x00A5114A, 0x0042394A, 0x00E1110E, 0x00610846, 0x01041041, 0x00621086, 0x00000144, 0x00E00000,
    0x00000082, 0x00E53000, 0x00E53842, 0x00E13800, 0x00E53908, 0x08273800, 0x00423888, 0x08873800,
    0x00A51842, 0x00421004, 0x04421004, 0x00A32842, 0x00421084, 0x015ABC00, 0x00A51800, 0x00E53800,
    0x04E51800, 0x10E53000, 0x00253800, 0x00E409C0, 0x00C23884, 0x00C52800, 0x00452800, 0x00EAD400,
    0x00A22800, 0x1C872800, 0x00E121C0, 0x00821888, 0x00421084, 0x00223082, 0x0002A800, 0x3F18C63F,
};
// clang-format on

namespace {
constexpr int32_t Cell = 8;

// Whether cell pixel (cx, cy) of glyph bits is ink: the 5 x 6 bitmap sits
// one pixel right of and below the cell's corner.
bool Ink(uint32_t bits, int cx, int cy) {
    // The outline test probes neighbours outside the bitmap, such as cx = -1 at the cell's left
    // edge. They must count as blank here, before they can form a negative shift.
    if (cx < 1 || cx > 5 || cy < 1 || cy > 6)
        return false;
    // Cell pixel (3, 2) is bit 1 * 5 + 2 = 7, which is set in 0x08021080, the glyph of code 33.
    // The highest bit used is 5 * 5 + 4 = 29.
    return (bits >> ((cy - 1) * 5 + (cx - 1))) & 1u;
}
} // namespace

bool RasterizeBuiltinFont(RgbaImage& image) {
    if (!ResizeRgbaImage(image, BuiltinFontWidth, BuiltinFontHeight))
        return false;
    // Code 65 lands in cell column 1 and cell row 4, so its corner is at (8, 32). Cell rows 0 and
    // 1 are never drawn.
    for (int code = 32; code < 128; ++code) {
        const uint32_t bits = BuiltinGlyphBits[code - 32];
        const int x0 = Cell * (code % 16), y0 = Cell * (code / 16);
        // Ink covers columns 1 to 5 and rows 1 to 6, so its outline reaches columns 0 to 6 and
        // rows 0 to 7 and never enters a neighbouring cell.
        for (int cy = 0; cy < Cell; ++cy)
            for (int cx = 0; cx < Cell - 1; ++cx) { // column 7 stays clear
                uint8_t* p = PixelAt(image, x0 + cx, y0 + cy);
                if (Ink(bits, cx, cy)) {
                    // Ink is tested first so that the outline cannot overwrite a glyph. Only the
                    // four direct neighbours make an outline; pixels touching ink just at a corner
                    // are left unwritten.
                    p[0] = p[1] = p[2] = p[3] = 255;
                } else if (Ink(bits, cx + 1, cy) || Ink(bits, cx - 1, cy) ||
                           Ink(bits, cx, cy - 1) || Ink(bits, cx, cy + 1)) {
                    p[0] = p[1] = p[2] = 8;
                    p[3] = 255;
                }
            }
    }
    return true;
}

// The image is made before the slot is touched, so when that fails the sprite and glyph records
// keep their former values.
bool InstallBuiltinFont(DuzaVEVazodure& context, int32_t n) {
    if (!IsFontSlot(n))
        return false;
    RgbaImage image;
    if (!RasterizeBuiltinFont(image))
        return false;
    SpriteRecord& r = context.SpriteTable[FontSpriteBase + n];
    UploadTexture(image, 0, 0, 0, 0, &r.TextureName, nullptr, 0, 1);
    r.TextureWidth = r.Width = int16_t(BuiltinFontWidth);
    r.TextureHeight = r.Height = int16_t(BuiltinFontHeight);
    r.UMax = r.VMax = 1.0f;
    const int32_t advance = BuiltinFontWidth / 16;
    for (int32_t g = 0; g < GlyphsPerFont; ++g) {
        GlyphRecord& glyph = context.FontTable[n].Glyphs[g];
        glyph.InkLeft = 0;
        glyph.Advance = uint8_t(advance);
        // Only the horizontal strip is stored, so it depends on the column alone: glyph 65 spans 8
        // / 128 = 0.0625 to 0.125, the same as glyph 81 one row below.
        glyph.U0 = float((g % 16) * advance) / float(BuiltinFontWidth);
        glyph.U1 = float((g % 16) * advance + advance) / float(BuiltinFontWidth);
    }
    ReleaseRgbaImage(image);
    return true;
}
