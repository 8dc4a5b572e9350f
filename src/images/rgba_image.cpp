// RgbaImage sizing and release over the platform's guarded allocation.
#include "images/rgba_image.h"

#include "platform/memory.h"

#include <cstring>

// Keeps one pixel block per image and reuses it while it is large enough, with Capacity recording
// the bytes held apart from the current sizes. The destructor and a refused size share one
// release, which leaves an empty image that can be resized again.
RgbaImage::~RgbaImage() {
    ReleaseRgbaImage(*this);
}

bool IsAcceptableImageSize(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide)
        return false;
    return width * height * 4 <= INT32_MAX;
}

bool ResizeRgbaImage(RgbaImage& image, int32_t width, int32_t height) {
    int64_t n = static_cast<int64_t>(width) * height * 4;
    if (width < 0 || height < 0 || n > INT32_MAX) {
        ReleaseRgbaImage(image);
        return false;
    }
    // The old block goes before the new one is requested, so the two are not held together. The
    // fields are emptied in between, so a failed allocation leaves no pointer to the released
    // block.
    if (image.Capacity < n) {
        ReleaseBlock(image.Pixels);
        image.Pixels = nullptr;
        image.Capacity = 0;
        image.Width = image.Height = 0;
        image.HasOwnAlpha = 1;
        auto* block = static_cast<uint8_t*>(AllocateZeroed(n, 1));
        if (!block)
            return false;
        image.Pixels = block; // zeroed already
        image.Capacity = static_cast<int32_t>(n);
    } else if (n > 0) {
        std::memset(image.Pixels, 0, static_cast<std::size_t>(n));
    }
    image.Width = width;
    image.Height = height;
    return true;
}

void ReleaseRgbaImage(RgbaImage& image) {
    ReleaseBlock(image.Pixels);
    image.Pixels = nullptr;
    image.Capacity = image.Width = image.Height = 0;
    image.HasOwnAlpha = 1;
}
