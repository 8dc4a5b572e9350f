// Fuzzes the font loader's path without GL: the input decoded as a font
// image (BMP, then PNG, with the black font key), its glyphs measured, and
// the input's first bytes laid out and measured as text in both modes over
// the measured records and the image's sizes.
#include "images/fonts.h"
#include "images/image_decoders.h"
#include "images/text.h"
#include "platform/memory_file_name.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX)
        return 0;
    static DuzaVEVazodure* context = new DuzaVEVazodure;
    static const uint8_t none = 0;
    const void* block = size ? static_cast<const void*>(data) : &none;
    if (!RegisterMemoryBlock(block, uint32_t(size)))
        return 0;
    char name[64];
    FormatMemoryFileName(name, sizeof name, block, uint32_t(size));
    RgbaImage image;
    if (ReadBmpImage(image, name, DefaultFontColorKey) ||
        ReadPngImage(image, name, DefaultFontColorKey)) {
        FontSlot& row = context->FontTable[1];
        if (MeasureFontGlyphs(image, row)) {
            SpriteRecord& sprite = context->SpriteTable[FontSpriteBase + 1];
            sprite.Width = int16_t(image.Width);
            sprite.Height = int16_t(image.Height);
            sprite.UMax = sprite.VMax = 1.0f;
            std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
            for (int32_t proportional : {0, 1}) {
                LayOutBitmapText(*context, 1, text.c_str(), 0.5f, 0.5f, 0.0f, proportional);
                MeasureTextWidth(*context, 1, text.c_str(), proportional);
            }
        }
    }
    ReleaseRgbaImage(image);
    UnregisterMemoryBlock(block);
    return 0;
}
