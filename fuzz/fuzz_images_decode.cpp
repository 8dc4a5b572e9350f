// Fuzzes the decoders a sprite load tries, in its order (BMP, PNG, JPEG),
// on one registered memory block, then bleeds an image without alpha.
#include "images/image_decoders.h"
#include "platform/memory_file_name.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX)
        return 0;
    static const uint8_t none = 0; // an empty input still needs an address
    const void* block = size ? static_cast<const void*>(data) : &none;
    char name[64];
    if (!RegisterMemoryBlock(block, uint32_t(size)))
        return 0;
    FormatMemoryFileName(name, sizeof name, block, uint32_t(size));
    constexpr int32_t Key = 0x8000FF;
    RgbaImage image;
    if (ReadBmpImage(image, name, Key) || ReadPngImage(image, name, Key) ||
        ReadJpegImage(image, name)) {
        if (image.HasOwnAlpha == 0)
            BleedTransparentPixels(image);
    }
    ReleaseRgbaImage(image);
    UnregisterMemoryBlock(block);
    return 0;
}
