// The PNG glue over libpng and ReadPngImage, which turns its rows into an
// RgbaImage with the colour key applied to RGB pixels.
#include "images/png_glue.h"

#include "images/image_decoders.h"
#include "platform/file_stream.h"
#include "platform/memory.h"

#include <png.h>

namespace {
struct PngReader {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    FileStream Stream;
    int32_t Height = 0;
    int32_t RowBytes = 0;
};
PngReader Reader;

// Deflate turns one bit into at most 258 bytes.
constexpr int64_t DeflateMaxExpansion = 1032;
constexpr png_uint_32 ChunkCacheMax = 128;
constexpr png_alloc_size_t ChunkBytesMax = 8 << 20;

void ReadFromStream(png_structp png, png_bytep data, size_t length) {
    auto* stream = static_cast<FileStream*>(png_get_io_ptr(png));
    if (length > static_cast<size_t>(INT32_MAX) ||
        ReadStreamAvailable(*stream, data, static_cast<int32_t>(length)) !=
            static_cast<int32_t>(length))
        png_error(png, "read past the end of the input");
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// The header part of OpenPngFile; libpng's errors come back here as false.
bool ReadPngHeader(PngFileInfo* out) {
    if (setjmp(png_jmpbuf(Reader.Png)))
        return false;
    png_set_read_fn(Reader.Png, &Reader.Stream, ReadFromStream);
    png_set_sig_bytes(Reader.Png, 4);
    png_set_user_limits(Reader.Png, MaxImageSide, MaxImageSide);
    png_set_chunk_cache_max(Reader.Png, ChunkCacheMax);
    png_set_chunk_malloc_max(Reader.Png, ChunkBytesMax);
    png_read_info(Reader.Png, Reader.Info);

    png_uint_32 width = png_get_image_width(Reader.Png, Reader.Info);
    png_uint_32 height = png_get_image_height(Reader.Png, Reader.Info);
    int bitDepth = png_get_bit_depth(Reader.Png, Reader.Info);
    int colorType = png_get_color_type(Reader.Png, Reader.Info);
    // The filtered rows must fit in what deflate can make of the input.
    int64_t rawBytes = static_cast<int64_t>(height) *
                       (static_cast<int64_t>(png_get_rowbytes(Reader.Png, Reader.Info)) + 1);
    if (!IsAcceptableImageSize(width, height) ||
        rawBytes > DeflateMaxExpansion * static_cast<int64_t>(Reader.Stream.Size))
        return false;

    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(Reader.Png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(Reader.Png);
    if (png_get_valid(Reader.Png, Reader.Info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(Reader.Png);
    if (bitDepth == 16)
        png_set_strip_16(Reader.Png);
    if (bitDepth < 8)
        png_set_packing(Reader.Png);
    png_set_interlace_handling(Reader.Png);
    png_read_update_info(Reader.Png, Reader.Info);

    int channels = png_get_channels(Reader.Png, Reader.Info);
    size_t rowBytes = png_get_rowbytes(Reader.Png, Reader.Info);
    if (png_get_bit_depth(Reader.Png, Reader.Info) != 8 ||
        (channels != 1 && channels != 3 && channels != 4) ||
        rowBytes != static_cast<size_t>(width) * static_cast<size_t>(channels))
        return false;
    out->Width = static_cast<int32_t>(width);
    out->Height = static_cast<int32_t>(height);
    out->RowBytes = static_cast<int32_t>(rowBytes);
    out->Channels = channels;
    return true;
}

bool ReadPngImageRows(uint8_t** rowPointers) {
    if (setjmp(png_jmpbuf(Reader.Png)))
        return false;
    png_read_image(Reader.Png, rowPointers);
    return true;
}

// Widens rows decoded packed at the start of the image's own block (1 or 3
// bytes a pixel) to 4 bytes a pixel, from the last pixel back, so that no
// pixel is overwritten before it is read.
void WidenInPlace(RgbaImage& image, int32_t channels, int32_t key) {
    uint8_t* p = image.Pixels;
    for (int64_t i = int64_t(image.Width) * image.Height - 1; i >= 0; --i) {
        uint8_t* out = p + i * 4;
        if (channels == 3) {
            const uint8_t r = p[i * 3], g = p[i * 3 + 1], b = p[i * 3 + 2];
            if (ColorKeyMatches(key, r, g, b)) {
                out[0] = out[1] = out[2] = out[3] = 0;
            } else {
                out[0] = r, out[1] = g, out[2] = b, out[3] = 255;
            }
        } else {
            out[0] = out[1] = out[2] = p[i];
            out[3] = 255;
        }
    }
}
} // namespace

bool OpenPngFile(const char* fileName, PngFileInfo* info) {
    EndPngRead();
    if (!OpenStreamForRead(Reader.Stream, fileName))
        return false;
    uint8_t signature[4];
    if (ReadStreamAvailable(Reader.Stream, signature, 4) != 4 || signature[1] != 'P' ||
        signature[2] != 'N' || signature[3] != 'G') {
        CloseStream(Reader.Stream);
        return false;
    }
    Reader.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (Reader.Png)
        Reader.Info = png_create_info_struct(Reader.Png);
    PngFileInfo f;
    if (!Reader.Info || !ReadPngHeader(&f)) {
        EndPngRead();
        return false;
    }
    Reader.Height = f.Height;
    Reader.RowBytes = f.RowBytes;
    *info = f;
    return true;
}

bool ReadPngRows(uint8_t* buffer, uint8_t** rowPointers) {
    if (!Reader.Png)
        return false;
    for (int32_t i = 0; i < Reader.Height; ++i)
        rowPointers[i] = buffer + static_cast<int64_t>(i) * Reader.RowBytes;
    return ReadPngImageRows(rowPointers);
}

void EndPngRead() {
    if (Reader.Png)
        png_destroy_read_struct(&Reader.Png, Reader.Info ? &Reader.Info : nullptr, nullptr);
    Reader.Png = nullptr;
    Reader.Info = nullptr;
    Reader.Height = Reader.RowBytes = 0;
    CloseStream(Reader.Stream);
}

bool ReadPngImage(RgbaImage& image, const char* fileName, int32_t key) {
    PngFileInfo f;
    if (!OpenPngFile(fileName, &f))
        return false;
    // The rows are read packed into the image's own block (row bytes are
    // width x channels, never more than 4 x width) and widened there.
    auto** rows = static_cast<uint8_t**>(int64_t(f.RowBytes) * f.Height <= INT32_MAX
                                             ? AllocateZeroed(f.Height, sizeof(uint8_t*))
                                             : nullptr);
    bool ok = rows && ResizeRgbaImage(image, f.Width, f.Height) && ReadPngRows(image.Pixels, rows);
    if (ok && f.Channels != 4) {
        image.HasOwnAlpha = 0;
        WidenInPlace(image, f.Channels, key);
    }
    if (!ok)
        ReleaseRgbaImage(image);
    ReleaseBlock(rows);
    EndPngRead();
    return ok;
}
