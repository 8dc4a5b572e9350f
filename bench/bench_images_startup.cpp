// The viewer's start-up image work: 14 RGB images of 32 x 32 (with key
// colour areas, as the buttons have) loaded as sprites, and two RGBA font
// images (256 x 128 and 512 x 256) loaded as fonts, against the floor:
// libpng's plain decode of the same files plus one glTexImage2D each, in
// the same run. Rounds alternate between the two; the medians of the times
// and of the per-round ratios are printed (the ratio of neighbouring rounds
// stands up best to other load on the machine).
// Needs a display: run it through scripts/with-display.sh.
#include "image_writers.h"
#include "images/context_2d.h"
#include "images/fonts.h"
#include "images/sprites.h"
#include "platform/files.h"
#include "platform/gl_window.h"

#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <png.h>
#include <string>
#include <vector>

namespace {
constexpr int Rounds = 400;
constexpr int ButtonCount = 14;

// Pixels outside a circle round the centre take the key colour (255, 0, 128). The squared radius
// is 200 + seed * 5, so it grows from 200 for seed 0 to 265 for seed 13, while the corner (0, 0),
// at distance 512, is keyed in all of them.
std::vector<uint8_t> ButtonImage(int seed) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool key = (x - 16) * (x - 16) + (y - 16) * (y - 16) > 200 + seed * 5;
            // The other pixels can't match the key by chance: red peaks at 40 + 31 * 5 + 13 = 208,
            // below 255, so nothing overflows a byte either.
            rgb.insert(rgb.end(), {uint8_t(key ? 255 : 40 + x * 5 + seed),
                                   uint8_t(key ? 0 : 60 + y * 4), uint8_t(key ? 128 : 200 - x)});
        }
    return rgb;
}

// The sheet is a grid of 16 x 8 glyph cells: 16 x 16 pixels each at 256 x 128, and 32 x 32 at 512
// x 256. Pixels that aren't drawn stay zero, alpha included.
std::vector<uint8_t> FontImage(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    const int cw = w / 16, ch = h / 8;
    // Left edge and width depend on g, so the glyphs differ. With 16 x 16 cells, glyph 0 covers x
    // 1 to 13 and glyph 7 covers x 2 to 10, both in rows 4 to 11.
    for (int g = 0; g < 128; ++g)
        for (int y = ch / 4; y < ch - ch / 4; ++y)
            for (int x = 1 + g % 3; x < cw - 2 - g % 4; ++x)
                if ((x + y + g) % 3 != 0) {
                    uint8_t* p =
                        &rgba[(size_t((g / 16) * ch + y) * size_t(w) + size_t((g % 16) * cw + x)) *
                              4];
                    // The alpha runs from 128 to 240 in steps of 16, so no drawn pixel is fully
                    // opaque.
                    p[0] = p[1] = p[2] = 255, p[3] = uint8_t(128 + (x * 16) % 128);
                }
    return rgba;
}

// libpng's plain decode: 8-bit RGB or RGBA rows as the file has them.
bool PlainDecode(const std::string& path, std::vector<uint8_t>& pixels, int& w, int& h,
                 int& channels) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    // libpng reports a read error by jumping back here with a nonzero value, so the structs and
    // the file are released in this branch as well as at the normal end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    w = int(png_get_image_width(png, info));
    h = int(png_get_image_height(png, info));
    channels = png_get_channels(png, info);
    // No conversions are requested, so this is the width times the file's own channels: 96 bytes
    // for a 32 x 32 RGB button, 2048 for the 512 x 256 RGBA font.
    size_t rowBytes = png_get_rowbytes(png, info);
    pixels.resize(rowBytes * size_t(h));
    rows.resize(size_t(h));
    // The row pointers point into pixels, so they are set only after its resize, which may move
    // the storage.
    for (int y = 0; y < h; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * rowBytes;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

// The vector is taken by value, so sorting leaves the caller's round order alone. It must not be
// empty; for 400 rounds the result is element 200, the upper of the two middle ones.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Now() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

int main() {
    GlWindowSettings settings;
    settings.Title = "SKERRY image start-up benchmark";
    settings.Visible = false;
    if (!CreateGlWindow(settings) || !CreateContext2D()) {
        std::fprintf(stderr, "bench_images_startup: no GL context: %s\n", GlWindowError().c_str());
        return 1;
    }
    // mkdtemp replaces the six X's in place, so from then on the string holds the real folder
    // name.
    std::string folder = TempFolder() + "skerry-bench-images-XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "bench_images_startup: no temporary folder\n");
        return 1;
    }
    std::vector<std::string> buttons, fonts;
    for (int i = 0; i < ButtonCount; ++i) {
        buttons.push_back(folder + "/button" + std::to_string(i) + ".png");
        WriteBytesToFile(buttons.back(), EncodePngPixels(32, 32, 3, ButtonImage(i)));
    }
    fonts.push_back(folder + "/font256.png");
    WriteBytesToFile(fonts.back(), EncodePngPixels(256, 128, 4, FontImage(256, 128)));
    fonts.push_back(folder + "/font512.png");
    WriteBytesToFile(fonts.back(), EncodePngPixels(512, 256, 4, FontImage(512, 256)));

    DuzaVEVazodure& context = *Context2D;
    // Kept outside the lambda so that each floor round can delete the textures of the round
    // before.
    std::vector<GLuint> floorNames;
    auto ours = [&] {
        bool ok = true;
        // Every round loads into the same sprite numbers, 65503 down to 65490. The &= lets the
        // remaining loads run after a failure.
        for (int i = 0; i < ButtonCount; ++i)
            ok &= SpriteFromImageFile(context, 65503 - i, buttons[size_t(i)].c_str(),
                                      context.SpriteColorKey, 0);
        ok &= BuildFontFromImage(context, 0, fonts[0].c_str());
        ok &= BuildFontFromImage(context, 7, fonts[1].c_str());
        // Waits until GL has carried out the uploads, so that their cost falls in this round and
        // not in the floor's.
        glFinish();
        return ok;
    };
    auto floor = [&] {
        bool ok = true;
        if (!floorNames.empty())
            glDeleteTextures(GLsizei(floorNames.size()), floorNames.data());
        floorNames.assign(buttons.size() + fonts.size(), 0);
        glGenTextures(GLsizei(floorNames.size()), floorNames.data());
        std::vector<uint8_t> pixels;
        // Runs on across both lists: names 0 to 13 go to the buttons, 14 and 15 to the fonts.
        size_t n = 0;
        for (const auto* list : {&buttons, &fonts})
            for (const std::string& path : *list) {
                int w = 0, h = 0, channels = 0;
                ok &= PlainDecode(path, pixels, w, h, channels);
                glBindTexture(GL_TEXTURE_2D, floorNames[n++]);
                // PlainDecode packs its rows without padding, which the default alignment of 4
                // would not accept for every RGB width.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, channels == 4 ? GL_RGBA : GL_RGB,
                             GL_UNSIGNED_BYTE, pixels.data());
            }
        glFinish();
        return ok;
    };

    // A few rounds to warm up the driver and the file cache.
    for (int i = 0; i < 5; ++i)
        if (!ours() || !floor()) {
            std::fprintf(stderr, "bench_images_startup: a load failed\n");
            return 1;
        }
    std::vector<double> oursMs, floorMs, ratios;
    for (int i = 0; i < Rounds; ++i) {
        double t0 = Now();
        ours();
        // One reading ends our time and starts the floor's, so the two halves of a round are
        // direct neighbours.
        double t1 = Now();
        floor();
        double t2 = Now();
        oursMs.push_back(t1 - t0);
        floorMs.push_back(t2 - t1);
        // For example, 3 ms against 2 ms in one round gives 1.5, whatever the other rounds took.
        ratios.push_back((t1 - t0) / (t2 - t1));
    }
    double o = Median(oursMs), f = Median(floorMs);
    std::printf("images start-up (14 sprites 32x32 RGB + fonts 256x128, 512x256 RGBA), "
                "median of %d rounds:\n",
                Rounds);
    std::printf("  SKERRY decode, key, bleed, pad, upload, mip copies: %8.3f ms\n", o);
    std::printf("  libpng plain decode + one upload each (floor):      %8.3f ms\n", f);
    std::printf("  ratio of the medians %.2f x, median of the round ratios %.2f x "
                "(target at most 1.5 x)\n",
                o / f, Median(ratios));

    // The last floor round leaves its textures behind; deleting them needs the GL context, so it
    // comes before the window is destroyed.
    if (!floorNames.empty())
        glDeleteTextures(GLsizei(floorNames.size()), floorNames.data());
    DestroyContext2D();
    DestroyGlWindow();
    RemovePathNoFollow(folder);
    return 0;
}
