// skerry-font-image: renders a TrueType font with FreeType into a font image
// of the viewer's convention: 128 glyphs in 16 columns x 8 rows of equal
// cells, white glyphs with real alpha on a transparent background, written as
// an RGBA PNG. Options:
//   --font <ttf> --size <pixels> --cell <w>x<h> --out <png>
//   [--baseline <row>] [--shadow] [--measure <text>]...
// --shadow puts a dark copy of each glyph one pixel below it.
// --measure prints the width that a text takes in proportional layout (each
// glyph's ink width plus one spacing column, the space as wide as the j).
#include "png_file_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string Font;
    std::string Out;
    int Size = 0;
    int CellWidth = 0;
    int CellHeight = 0;
    int Baseline = -1;
    bool Shadow = false;
    std::vector<std::string> Measure;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--shadow") {
            o.Shadow = true;
        } else if (a == "--font" && hasValue) {
            o.Font = argv[++i];
        } else if (a == "--out" && hasValue) {
            o.Out = argv[++i];
        } else if (a == "--size" && hasValue) {
            o.Size = std::atoi(argv[++i]);
        } else if (a == "--baseline" && hasValue) {
            o.Baseline = std::atoi(argv[++i]);
        } else if (a == "--measure" && hasValue) {
            o.Measure.push_back(argv[++i]);
        } else if (a == "--cell" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &o.CellWidth, &o.CellHeight) != 2) {
                return false;
            }
        } else {
            return false;
        }
    }
    return !o.Font.empty() && !o.Out.empty() && o.Size > 0 && o.CellWidth > 0 &&
           o.CellWidth <= 255 && o.CellHeight > 0;
}

// Coverage of one glyph cell, 0..255, cell-sized.
using Coverage = std::vector<uint8_t>;

// Renders code into its cell: the pen at the cell's left edge, the baseline
// at the given row. Ink that falls outside the cell is cut off and reported.
bool RenderGlyph(FT_Face face, int code, const Options& o, int baseline, Coverage& cell) {
    cell.assign(static_cast<size_t>(o.CellWidth) * o.CellHeight, 0);
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
        std::fprintf(stderr, "font: no glyph for code %d\n", code);
        return false;
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    int left = std::max(0, face->glyph->bitmap_left);
    int top = baseline - face->glyph->bitmap_top;
    bool clipped = false;
    for (unsigned r = 0; r < bm.rows; ++r) {
        for (unsigned c = 0; c < bm.width; ++c) {
            uint8_t v = bm.buffer[static_cast<long>(r) * bm.pitch + c];
            if (v == 0) {
                continue;
            }
            int x = left + static_cast<int>(c);
            int y = top + static_cast<int>(r);
            if (x < 0 || y < 0 || x >= o.CellWidth || y >= o.CellHeight) {
                clipped = true;
                continue;
            }
            cell[static_cast<size_t>(y) * o.CellWidth + x] = v;
        }
    }
    if (clipped) {
        std::fprintf(stderr, "font: glyph %d ('%c') does not fit its %dx%d cell\n", code, code,
                     o.CellWidth, o.CellHeight);
    }
    return true;
}

// Writes a cell into the image at (x0, y0): white glyph over an optional dark
// shadow one pixel below it (below, not beside, so that the shadow adds
// nothing to the ink width that spaces proportional text), straight (not
// premultiplied) alpha.
void PutCell(ToolImage& image, int x0, int y0, const Coverage& cell, const Options& o) {
    for (int y = 0; y < o.CellHeight; ++y) {
        for (int x = 0; x < o.CellWidth; ++x) {
            double g = cell[static_cast<size_t>(y) * o.CellWidth + x] / 255.0;
            double s = 0.0;
            if (o.Shadow && y > 0) {
                s = 0.8 * cell[static_cast<size_t>(y - 1) * o.CellWidth + x] / 255.0;
            }
            double a = g + s * (1.0 - g);
            uint8_t* p = image.At(x0 + x, y0 + y);
            if (a <= 0.0) {
                continue; // (0, 0, 0, 0)
            }
            uint8_t level = static_cast<uint8_t>(255.0 * g / a + 0.5);
            p[0] = p[1] = p[2] = level;
            p[3] = static_cast<uint8_t>(std::clamp(a * 255.0 + 0.5, 1.0, 255.0));
        }
    }
}

// The advance that the viewer measures for a cell: ink width plus one
// spacing column where the cell has room, the cell width for an empty cell.
int MeasuredAdvance(const ToolImage& image, int x0, int y0, const Options& o) {
    int left = -1;
    int right = -1;
    for (int x = 0; x < o.CellWidth; ++x) {
        for (int y = 0; y < o.CellHeight; ++y) {
            if (image.At(x0 + x, y0 + y)[3] != 0) {
                if (left < 0) {
                    left = x;
                }
                right = x;
            }
        }
    }
    if (left < 0) {
        return o.CellWidth;
    }
    int width = right - left + 1;
    return left + width < o.CellWidth ? width + 1 : width;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s --font <ttf> --size <px> --cell <w>x<h> --out <png> "
                     "[--baseline <row>] [--shadow] [--measure <text>]...\n",
                     argv[0]);
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, o.Font.c_str(), 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(o.Size))) {
        std::fprintf(stderr, "font: cannot open %s at %d px\n", o.Font.c_str(), o.Size);
        return 1;
    }
    int baseline =
        o.Baseline >= 0 ? o.Baseline : static_cast<int>((face->size->metrics.ascender + 63) / 64);
    ToolImage image(16 * o.CellWidth, 8 * o.CellHeight, 4);
    Coverage cell;
    bool ok = true;
    for (int code = 33; code < 127; ++code) {
        if (!RenderGlyph(face, code, o, baseline, cell)) {
            ok = false;
            continue;
        }
        PutCell(image, (code % 16) * o.CellWidth, (code / 16) * o.CellHeight, cell, o);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok || !WritePngFile(o.Out, image)) {
        return 1;
    }
    auto advance = [&](int code) {
        if (code == ' ') {
            code = 'j';
        }
        return MeasuredAdvance(image, (code % 16) * o.CellWidth, (code / 16) * o.CellHeight, o);
    };
    for (const std::string& text : o.Measure) {
        int width = 0;
        for (unsigned char c : text) {
            width += advance(c % 128);
        }
        std::printf("%4d px proportional, %4zu px fixed: %s\n", width,
                    text.size() * static_cast<size_t>(o.CellWidth), text.c_str());
    }
    return 0;
}
