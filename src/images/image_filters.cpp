// Pixel passes over decoded images: bleeding colour into fully transparent
// pixels (so linear filtering does not pull in black at the edges of keyed
// areas) and turning an image into a normal map.
#include "images/image_decoders.h"

#include "platform/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void BleedTransparentPixels(RgbaImage& image) {
    const int32_t w = image.Width, h = image.Height;
    if (w <= 0 || h <= 0 || !image.Pixels)
        return;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = PixelAt(image, x, y);
            if (p[3] != 0)
                continue;
            // Sources have alpha and every changed pixel keeps alpha 0, so
            // the order of the pixels does not matter.
            // Counted neighbours lie in columns 1..w-2 and rows 1..h-2.
            const int32_t x0 = std::max(x - 1, 1), x1 = std::min(x + 1, w - 2);
            const int32_t y0 = std::max(y - 1, 1), y1 = std::min(y + 1, h - 2);
            int32_t sum[3] = {0, 0, 0}, n = 0;
            for (int32_t ny = y0; ny <= y1; ++ny) {
                for (int32_t nx = x0; nx <= x1; ++nx) {
                    const uint8_t* q = PixelAt(image, nx, ny);
                    if (q[3] == 0) // the pixel itself among them: alpha 0
                        continue;
                    sum[0] += q[0], sum[1] += q[1], sum[2] += q[2];
                    ++n;
                }
            }
            for (int c = 0; c < 3; ++c)
                p[c] = n > 0 ? static_cast<uint8_t>(sum[c] / n) : 0;
        }
    }
}

bool MakeNormalMap(RgbaImage& image) {
    const int32_t w = image.Width, h = image.Height;
    if (w <= 0 || h <= 0 || !image.Pixels)
        return true;
    int64_t bytes = int64_t(w) * h * 4;
    auto* heights = static_cast<uint8_t*>(AllocateZeroed(bytes, 1));
    if (!heights)
        return false;
    std::memcpy(heights, image.Pixels, static_cast<std::size_t>(bytes));
    auto height = [&](int32_t x, int32_t y) {
        const uint8_t* p = heights + ((int64_t((y + h) % h) * w + (x + w) % w) * 4);
        return (p[0] + p[1] + p[2]) / (3.0 * 255.0);
    };
    constexpr double Strength = 2.0;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            double nx = -(height(x + 1, y) - height(x - 1, y)) * Strength;
            double ny = -(height(x, y + 1) - height(x, y - 1)) * Strength;
            double length = std::sqrt(nx * nx + ny * ny + 1.0);
            uint8_t* p = PixelAt(image, x, y);
            p[0] = static_cast<uint8_t>(std::lround(128.0 + 127.0 * nx / length));
            p[1] = static_cast<uint8_t>(std::lround(128.0 + 127.0 * ny / length));
            p[2] = static_cast<uint8_t>(std::lround(128.0 + 127.0 / length));
        }
    }
    ReleaseBlock(heights);
    return true;
}
