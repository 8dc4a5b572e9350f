// UploadTexture and its mipmapped copy. The copy is squared by averaging
// pixel pairs, then each smaller level is computed in place from the one
// before it with fixed integer weights, so one block serves every level.
#include "images/texture_upload.h"

#include "images/image_decoders.h"
#include "platform/gl_entries.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstring>

namespace {
void SetUnpackState() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

uint8_t* At(uint8_t* block, int32_t w, int32_t c, int32_t r) {
    return block + (int64_t(r) * w + c) * 4;
}

// Halves the width (pairs along a row) or the height (pairs down a column)
// of a w x h block in place, rows packed at the new width.
void HalveWidth(uint8_t* block, int32_t w, int32_t h) {
    const int32_t half = w / 2;
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < half; ++c) {
            const uint8_t* a = At(block, w, 2 * c, r);
            const uint8_t* b = At(block, w, 2 * c + 1, r);
            uint8_t out[4];
            for (int k = 0; k < 4; ++k)
                out[k] = uint8_t((a[k] + b[k]) / 2);
            std::memcpy(At(block, half, c, r), out, 4);
        }
}

void HalveHeight(uint8_t* block, int32_t w, int32_t h) {
    for (int32_t r = 0; r < h / 2; ++r)
        for (int32_t c = 0; c < w; ++c) {
            const uint8_t* a = At(block, w, c, 2 * r);
            const uint8_t* b = At(block, w, c, 2 * r + 1);
            uint8_t out[4];
            for (int k = 0; k < 4; ++k)
                out[k] = uint8_t((a[k] + b[k]) / 2);
            std::memcpy(At(block, w, c, r), out, 4);
        }
}

// The next level (size s) from the previous one (2s x 2s) in place. With A
// at (2c, 2r): (4A + 2B + 2C + D) / 9 inside, (2A + E) / 3 on the last
// column or row, A at the last pixel. Every sample lies at or after the
// pixel written, so reading ahead of the writes is safe.
void NextLevel(uint8_t* block, int32_t s) {
    const int32_t p = 2 * s; // the previous level's side
    for (int32_t r = 0; r < s; ++r)
        for (int32_t c = 0; c < s; ++c) {
            const bool lastColumn = c == s - 1, lastRow = r == s - 1;
            const uint8_t* a = At(block, p, 2 * c, 2 * r);
            uint8_t out[4];
            if (!lastColumn && !lastRow) {
                const uint8_t* b = At(block, p, 2 * c + 1, 2 * r);
                const uint8_t* cc = At(block, p, 2 * c + 1, 2 * r + 2);
                const uint8_t* d = At(block, p, 2 * c, 2 * r + 2);
                for (int k = 0; k < 4; ++k)
                    out[k] = uint8_t((4 * a[k] + 2 * b[k] + 2 * cc[k] + d[k]) / 9);
            } else if (lastColumn != lastRow) {
                const uint8_t* e =
                    lastColumn ? At(block, p, 2 * c, 2 * r + 2) : At(block, p, 2 * c + 1, 2 * r);
                for (int k = 0; k < 4; ++k)
                    out[k] = uint8_t((2 * a[k] + e[k]) / 3);
            } else {
                std::memcpy(out, a, 4);
            }
            std::memcpy(At(block, s, c, r), out, 4);
        }
}

void MakeMipmappedCopy(uint8_t* block, int32_t tw, int32_t th, int32_t* mipNameSlot) {
    SetUnpackState();
    DeleteTextureName(*mipNameSlot);
    GLuint name = 0;
    glGenTextures(1, &name);
    *mipNameSlot = static_cast<int32_t>(name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    int32_t w = tw, h = th;
    for (; w > h; w /= 2)
        HalveWidth(block, w, h);
    for (; h > w; h /= 2)
        HalveHeight(block, w, h);
    for (int32_t level = 0; w > 0; ++level, w /= 2) {
        if (level > 0)
            NextLevel(block, w);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, w, 0, GL_RGBA, GL_UNSIGNED_BYTE, block);
    }
}
} // namespace

int32_t TextureSideFor(int32_t n) {
    int32_t side = 16;
    while (side < n && side < (1 << 30))
        side *= 2;
    return side;
}

void DeleteTextureName(int32_t name) {
    if (name == 0 || !GlEntries.DeleteTextures)
        return;
    uint32_t n = static_cast<uint32_t>(name);
    GlEntries.DeleteTextures(1, &n);
}

bool UploadTexture(const RgbaImage& image, int32_t x0, int32_t y0, int32_t width, int32_t height,
                   int32_t* nameSlot, int32_t* mipNameSlot, uint8_t normalMap, uint8_t nearest) {
    if (!HasGlContext() || !nameSlot)
        return false;
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    int64_t w = width == 0 ? int64_t(image.Width) - x0 : width;
    int64_t h = height == 0 ? int64_t(image.Height) - y0 : height;
    if (w <= 0 || h <= 0 || maximum <= 0)
        return false;
    w = std::min<int64_t>(w, maximum);
    h = std::min<int64_t>(h, maximum);
    const int32_t tw = TextureSideFor(int32_t(w)), th = TextureSideFor(int32_t(h));
    RgbaImage padded;
    if (int64_t(tw) * th * 4 > INT32_MAX || !ResizeRgbaImage(padded, tw, th))
        return false;
    // Region row r goes to texture row h - 1 - r; only what lies inside the image is copied.
    const int64_t c0 = std::max<int64_t>(0, -int64_t(x0));
    const int64_t c1 = std::min<int64_t>(w, int64_t(image.Width) - x0);
    for (int64_t r = 0; r < h && c1 > c0; ++r) {
        int64_t sy = int64_t(y0) + r;
        if (sy < 0 || sy >= image.Height)
            continue;
        std::memcpy(PixelAt(padded, int32_t(c0), int32_t(h - 1 - r)),
                    PixelAt(image, int32_t(x0 + c0), int32_t(sy)), size_t(c1 - c0) * 4);
    }
    if (normalMap && !MakeNormalMap(padded))
        return false;

    SetUnpackState();
    GLuint name = static_cast<GLuint>(*nameSlot);
    if (name != 0)
        DeleteTextureName(*nameSlot); // the same name is bound again below
    else
        glGenTextures(1, &name);
    *nameSlot = static_cast<int32_t>(name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, padded.Pixels);
    if (mipNameSlot)
        MakeMipmappedCopy(padded.Pixels, tw, th, mipNameSlot);
    return true;
}
