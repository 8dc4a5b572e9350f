// Font images cut into cells and measured glyph by glyph, the font slots'
// cell sizes, and the font commands with their fallback to the built-in
// font.
#include "images/fonts.h"

#include "images/image_decoders.h"
#include "images/sprites.h"
#include "images/texture_upload.h"
#include "packs/media_pack.h"
#include "platform/run_status.h"

namespace {
constexpr int32_t GlyphSpace = 32;
constexpr int32_t GlyphJ = 106;

// The first (step 1) or last (step -1) cell column from `from` towards `to`
// holding a pixel with alpha, or -1.
int32_t InkedColumn(const RgbaImage& image, int32_t x0, int32_t y0, int32_t ch, int32_t from,
                    int32_t to, int32_t step) {
    // The result is relative to the cell, not to the image. One pixel with alpha anywhere in the
    // cell's height is enough to make a column count.
    for (int32_t i = from; step > 0 ? i <= to : i >= to; i += step)
        for (int32_t k = 0; k < ch; ++k)
            if (PixelAt(image, x0 + i, y0 + k)[3] != 0)
                return i;
    return -1;
}
} // namespace

bool MeasureFontGlyphs(const RgbaImage& image, FontSlot& row) {
    const int32_t w = image.Width, h = image.Height;
    // The shape of the image picks the grid: 128 x 64 gives 128 glyphs in 8 x 8 cells, 128 x 256
    // gives 256 in 8 x 16 cells. Pixels left over by the divisions belong to no cell.
    const int32_t count = w >= h ? 128 : 256;
    const int32_t cw = w >> 4, ch = count == 128 ? h >> 3 : h >> 4;
    // An advance is one byte, so a width of 4095 (cells of 255) passes and 4096 (cells of 256)
    // does not.
    if (cw > 255 || w <= 0 || h <= 0 || !image.Pixels)
        return false;
    // Strip edges are fractions of the texture's side, which need not equal the image's width.
    const float texW = float(TextureSideFor(w));
    FontSlot out; // every record is written below
    for (int32_t g = 0; g < count; ++g) {
        const int32_t col = g % 16, x0 = col * cw, y0 = (g / 16) * ch;
        GlyphRecord& r = out.Glyphs[g];
        r.InkLeft = 0;
        r.Advance = 0;
        // A cell without ink gives -1 and becomes a blank with the full cell advance and a strip
        // of no width.
        const int32_t left = InkedColumn(image, x0, y0, ch, 0, cw - 1, 1);
        if (left < 0) {
            r.Advance = uint8_t(cw);
            r.U0 = r.U1 = float(x0) / texW;
        } else {
            const int32_t right = InkedColumn(image, x0, y0, ch, cw - 1, left, -1);
            int32_t width = right - left + 1;
            // In a cell 8 wide, ink in columns 1 to 5 is 5 wide and grows to 6; ink reaching
            // column 7 gets no spacing, since the strip would take in the next cell.
            if (left + width < cw)
                ++width; // one spacing column where the cell has room
            r.InkLeft = uint8_t(left);
            r.Advance = uint8_t(width);
            r.U0 = float(x0 + left) / texW;
            r.U1 = float(x0 + left + width) / texW;
        }
        // Record 32 has already been measured when g reaches 106, so this overwrites it. With 128
        // glyphs its copy in record 160 was made earlier and keeps the measured width.
        if (g == GlyphJ) { // the space takes the width of the j
            GlyphRecord& space = out.Glyphs[GlyphSpace];
            space.Advance = r.Advance;
            space.U0 = 0.0f;
            space.U1 = r.U1 - r.U0;
        }
        if (count == 128)
            out.Glyphs[g + 128] = r;
    }
    row = out;
    return true;
}

bool BuildFontFromImage(DuzaVEVazodure& context, int32_t n, const char* fileName) {
    if (!IsFontSlot(n))
        return false;
    const int32_t id = FontSpriteBase + n;
    RgbaImage image;
    // Pixels matching the font key come out of the BMP reader with alpha 0, so the measuring
    // treats them as background. The PNG reader is tried only after the BMP reader fails.
    bool decoded = fileName && (ReadBmpImage(image, fileName, context.FontColorKey) ||
                                ReadPngImage(image, fileName, context.FontColorKey));
    if (!decoded || !MeasureFontGlyphs(image, context.FontTable[n])) {
        FreeSpriteSlot(context, id);
        ReleaseRgbaImage(image);
        return false;
    }
    bool ok = StoreSpriteTexture(context, id, image, 0);
    ReleaseRgbaImage(image);
    return ok;
}

void GetFontCellSize(const DuzaVEVazodure& context, int32_t n, int32_t& width, int32_t& height) {
    width = height = 0;
    if (!IsFontSlot(n))
        return;
    const SpriteRecord& r = context.SpriteTable[FontSpriteBase + n];
    width = r.Width / 16;
    // Must choose the rows as MeasureFontGlyphs does: a square image counts as 8 rows, so 128 x
    // 128 gives cells 16 high.
    height = r.Width < r.Height ? r.Height / 16 : r.Height / 8;
}

void FontFromImageCommand(const EngineString& name, int32_t n) {
    RunStatus.ErrorCode = StatusSuccess;
    if (!IsFontSlot(n)) {
        SetRunTimeError(StatusOutOfMemory);
        return;
    }
    if (!Context2D)
        return;
    DuzaVEVazodure& context = *Context2D;
    if (name.Length == 0) {
        BuildFontFromImage(context, n, name.c_str()); // frees the slot's image
        return;
    }
    // Set before loading, so n stays current even when the built-in font has to take its place.
    context.CurrentFont = n;
    char resolved[PackNameCapacity];
    // A failed build may already have replaced the glyph records, so the fallback installs both
    // image and records.
    if (ResolveMediaFile(MediaResolver, name.c_str(), resolved, 1) != 1 ||
        !BuildFontFromImage(context, n, resolved)) {
        SetRunTimeError(StatusNoSuchFile);
        InstallBuiltinFont(context, n);
    }
}

// Unlike FontFromImageCommand, a valid call leaves an earlier error status standing.
void SelectFontCommand(int32_t n) {
    if (!IsFontSlot(n)) {
        SetRunTimeError(StatusOutOfMemory);
        return;
    }
    if (Context2D)
        Context2D->CurrentFont = n;
}

void FontCellSizeCommand(int32_t& width, int32_t& height) {
    width = height = 0;
    if (Context2D)
        GetFontCellSize(*Context2D, Context2D->CurrentFont, width, height);
}

void FontCellSizeRealCommand(double& width, double& height) {
    int32_t w = 0, h = 0;
    FontCellSizeCommand(w, h);
    width = w;
    height = h;
}

void InstallStartupFonts() {
    if (!Context2D)
        return;
    // Installed first so that slot 0 has a font even when none of the names resolves.
    InstallBuiltinFont(*Context2D, 0);
    for (const char* name :
         {"Media/smalfont.png", "Media/smalfont.bmp", "smalfont.png", "smalfont.bmp"}) {
        char resolved[PackNameCapacity];
        if (ResolveMediaFile(MediaResolver, name, resolved, 1) == 1) {
            // The plain name is passed and resolved again inside. The search ends here even if the
            // image proves unusable; slot 0 then gets the built-in font again.
            FontFromImageCommand(EngineString(name), 0);
            break;
        }
    }
    SelectFontCommand(0);
}
